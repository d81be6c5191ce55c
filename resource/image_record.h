// One record of the resource file: a picture type, a 112 x 93 picture in four
// bit planes and five custom colours. The record is kept as its raw bytes so
// that whatever a read brought in goes back out unchanged; the accessors name
// the fields inside it. Multi-byte numbers are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace resource {

inline constexpr uint16_t kImageRecordSize = 5537;

inline constexpr uint16_t kPictureTypeOffset = 0;
inline constexpr uint16_t kReservedAfterTypeOffset = 2;
inline constexpr uint16_t kReservedAfterTypeSize = 2;
inline constexpr uint16_t kPlanesOffset = 4;
inline constexpr uint16_t kPlanesSize = 5208;
inline constexpr uint16_t kReservedAfterPlanesOffset = 5212;
inline constexpr uint16_t kReservedAfterPlanesSize = 88;
inline constexpr uint16_t kCustomColoursOffset = 5300;
inline constexpr uint16_t kCustomColourCount = 5;
inline constexpr uint16_t kCustomColourEntrySize = 6;
inline constexpr uint16_t kCustomColoursSize = kCustomColourCount * kCustomColourEntrySize;
inline constexpr uint16_t kReservedTailOffset = 5330;
inline constexpr uint16_t kReservedTailSize = 207;

// Picture types the editor knows; any other value shows as an overlay.
inline constexpr uint16_t kNormalPicture = 105;   // 'i'
inline constexpr uint16_t kOverlayPicture = 112;  // 'p'

// The three 16-bit words of a stored colour entry, in the order they lie in
// the entry: red, then blue, then green. The value is the word's index.
enum class ColourWord : uint8_t { Red = 0, Blue = 1, Green = 2 };

class ImageRecord {
 public:
  std::array<uint8_t, kImageRecordSize> bytes{};

  uint16_t pictureType() const;
  void setPictureType(uint16_t type);

  std::span<uint8_t, kPlanesSize> planes();
  std::span<const uint8_t, kPlanesSize> planes() const;

  std::span<uint8_t, kCustomColoursSize> customColours();
  std::span<const uint8_t, kCustomColoursSize> customColours() const;

  // Entry numbers wrap at kCustomColourCount, so no entry leaves the field.
  uint16_t customColourWord(uint8_t entry, ColourWord word) const;
  void setCustomColourWord(uint8_t entry, ColourWord word, uint16_t value);
  // The low byte of a colour word: the colour level the entry holds.
  uint8_t customColourLevel(uint8_t entry, ColourWord word) const;
  // Replaces the low byte only; the high byte stays as it was.
  void setCustomColourLevel(uint8_t entry, ColourWord word, uint8_t level);

  std::span<uint8_t, kReservedAfterTypeSize> reservedAfterType();
  std::span<const uint8_t, kReservedAfterTypeSize> reservedAfterType() const;
  std::span<uint8_t, kReservedAfterPlanesSize> reservedAfterPlanes();
  std::span<const uint8_t, kReservedAfterPlanesSize> reservedAfterPlanes() const;
  std::span<uint8_t, kReservedTailSize> reservedTail();
  std::span<const uint8_t, kReservedTailSize> reservedTail() const;
};

}  // namespace resource
