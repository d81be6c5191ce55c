/*
 * Gives typed access to fields at fixed offsets in the record's one block of bytes. Words are
 * built and split byte by byte, low byte first, so the host's byte order and alignment do not
 * matter. The colour accessors share ColourWordOffset, while larger areas are handed out as spans
 * into the record itself, so a write through a span shows at once in the other accessors.
 */
#include "resource/image_record.h"

namespace resource {
namespace {

uint16_t ReadWord(const uint8_t* at) {
  // The bytes 0x34, 0x12 give 0x1234.
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void WriteWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value & 0xFF);
  at[1] = static_cast<uint8_t>(value >> 8);
}

uint16_t ColourWordOffset(uint8_t entry, ColourWord word) {
  // The remainder keeps the entry below kCustomColourCount: too large a number wraps round to the
  // table's start instead of reaching past it.
  const uint16_t wrapped = entry % kCustomColourCount;
  // The enumerator's value is the word's index within the entry, so value 1 lies two bytes in.
  // Renumbering ColourWord would move the fields.
  return static_cast<uint16_t>(kCustomColoursOffset + wrapped * kCustomColourEntrySize +
                               2 * static_cast<uint16_t>(word));
}

}  // namespace

uint16_t ImageRecord::pictureType() const { return ReadWord(bytes.data() + kPictureTypeOffset); }

void ImageRecord::setPictureType(uint16_t type) {
  WriteWord(bytes.data() + kPictureTypeOffset, type);
}

std::span<uint8_t, kPlanesSize> ImageRecord::planes() {
  // A view, not a copy: it must not outlive the record.
  return std::span<uint8_t, kPlanesSize>(bytes.data() + kPlanesOffset, kPlanesSize);
}

std::span<const uint8_t, kPlanesSize> ImageRecord::planes() const {
  return std::span<const uint8_t, kPlanesSize>(bytes.data() + kPlanesOffset, kPlanesSize);
}

std::span<uint8_t, kCustomColoursSize> ImageRecord::customColours() {
  // The whole table, raw: nothing wraps here, and words written through it must keep the low byte
  // first.
  return std::span<uint8_t, kCustomColoursSize>(bytes.data() + kCustomColoursOffset,
                                                kCustomColoursSize);
}

std::span<const uint8_t, kCustomColoursSize> ImageRecord::customColours() const {
  return std::span<const uint8_t, kCustomColoursSize>(bytes.data() + kCustomColoursOffset,
                                                      kCustomColoursSize);
}

uint16_t ImageRecord::customColourWord(uint8_t entry, ColourWord word) const {
  return ReadWord(bytes.data() + ColourWordOffset(entry, word));
}

void ImageRecord::setCustomColourWord(uint8_t entry, ColourWord word, uint16_t value) {
  WriteWord(bytes.data() + ColourWordOffset(entry, word), value);
}

uint8_t ImageRecord::customColourLevel(uint8_t entry, ColourWord word) const {
  // Reads just the word's low byte: 0x1234 gives 0x34.
  return bytes[ColourWordOffset(entry, word)];
}

void ImageRecord::setCustomColourLevel(uint8_t entry, ColourWord word, uint8_t level) {
  // The high byte stays as it was: setting level 0x56 in 0x1234 leaves 0x1256.
  bytes[ColourWordOffset(entry, word)] = level;
}

std::span<uint8_t, kReservedAfterTypeSize> ImageRecord::reservedAfterType() {
  // The reserved areas are handed out as plain bytes, with no meaning given to them here.
  return std::span<uint8_t, kReservedAfterTypeSize>(bytes.data() + kReservedAfterTypeOffset,
                                                    kReservedAfterTypeSize);
}

std::span<const uint8_t, kReservedAfterTypeSize> ImageRecord::reservedAfterType() const {
  return std::span<const uint8_t, kReservedAfterTypeSize>(
      bytes.data() + kReservedAfterTypeOffset, kReservedAfterTypeSize);
}

std::span<uint8_t, kReservedAfterPlanesSize> ImageRecord::reservedAfterPlanes() {
  return std::span<uint8_t, kReservedAfterPlanesSize>(bytes.data() + kReservedAfterPlanesOffset,
                                                      kReservedAfterPlanesSize);
}

std::span<const uint8_t, kReservedAfterPlanesSize> ImageRecord::reservedAfterPlanes() const {
  return std::span<const uint8_t, kReservedAfterPlanesSize>(
      bytes.data() + kReservedAfterPlanesOffset, kReservedAfterPlanesSize);
}

std::span<uint8_t, kReservedTailSize> ImageRecord::reservedTail() {
  // The fixed extent is not checked against the record: offset plus size must stay within bytes.
  return std::span<uint8_t, kReservedTailSize>(bytes.data() + kReservedTailOffset,
                                               kReservedTailSize);
}

std::span<const uint8_t, kReservedTailSize> ImageRecord::reservedTail() const {
  return std::span<const uint8_t, kReservedTailSize>(bytes.data() + kReservedTailOffset,
                                                     kReservedTailSize);
}

}  // namespace resource
