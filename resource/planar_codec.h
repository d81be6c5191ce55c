// Conversions between the four-plane picture of a record and a byte-per-pixel
// picture. A planar row is 56 bytes: planes 3, 2, 1, 0 of 14 bytes each, bit 7
// of a byte the leftmost of its eight pixels. The base moves the 16 picture
// colours to the colour-table entries where a program shows them.
#pragma once

#include <cstdint>
#include <span>

#include "resource/image_pixels.h"
#include "resource/image_record.h"

namespace resource {

inline constexpr uint16_t kPlanarRowBytes = 56;
inline constexpr uint16_t kPlaneBytes = 14;

// Colour 0 stays pixel 0; colour v from 1 to 15 becomes (v + base) mod 256.
void DecodePlanar(std::span<const uint8_t, kPlanesSize> planes, ImagePixels& pixels, uint8_t base);

// Every colour v becomes v + base, colour 0 included. Bases up to 240 keep
// every result within a byte.
void DecodePlanarOffset(std::span<const uint8_t, kPlanesSize> planes, ImagePixels& pixels,
                        uint8_t base);

// Stores the low four bits of (p - base) mod 256 for every pixel p. Writes all
// of the planes and nothing else; the spare row is not read.
void EncodePlanar(const ImagePixels& pixels, std::span<uint8_t, kPlanesSize> planes, uint8_t base);

}  // namespace resource
