// Exact comparison of 320 x 200 frames for tests. An expected frame is built
// independently of the code under test (by a rule or a small picture drawn
// in characters) and compared byte for byte; a failure names the first
// differing pixel, top to bottom, left to right.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <sstream>
#include <string_view>

namespace frame_compare {

inline constexpr uint16_t kWidth = 320;
inline constexpr uint16_t kHeight = 200;
inline constexpr uint32_t kPixels = 64000;

using Frame = std::array<uint8_t, kPixels>;

// A frame of one colour.
inline Frame FilledFrame(uint8_t colour) {
  Frame frame;
  frame.fill(colour);
  return frame;
}

// The first 64,000 bytes of a segment, e.g. platform::VideoSegment().
inline Frame CopyFrame(const uint8_t* segment) {
  Frame frame;
  std::memcpy(frame.data(), segment, kPixels);
  return frame;
}

inline uint8_t& PixelAt(Frame& frame, uint16_t x, uint16_t y) { return frame[x + kWidth * y]; }
inline uint8_t PixelAt(const Frame& frame, uint16_t x, uint16_t y) {
  return frame[x + kWidth * y];
}

// Every pixel from (x1, y1) to (x2, y2) inclusive, written one at a time.
inline void FillArea(Frame& frame, uint16_t x1, uint16_t y1, uint16_t x2, uint16_t y2,
                     uint8_t colour) {
  for (uint32_t y = y1; y <= y2; ++y) {
    for (uint32_t x = x1; x <= x2; ++x) frame[x + kWidth * y] = colour;
  }
}

// Draws a small picture given in characters with its top-left at (x, y):
// each character is looked up in `legend`; a character not in it (say '.')
// leaves the pixel as it is.
inline void PaintPattern(Frame& frame, uint16_t x, uint16_t y,
                         std::initializer_list<std::string_view> rows,
                         const std::map<char, uint8_t>& legend) {
  uint16_t row = y;
  for (std::string_view text : rows) {
    for (size_t column = 0; column < text.size(); ++column) {
      const auto found = legend.find(text[column]);
      if (found != legend.end()) PixelAt(frame, static_cast<uint16_t>(x + column), row) = found->second;
    }
    ++row;
  }
}

namespace detail {

// Compares `count` bytes and names the first that differs, as a pixel when
// it lies in the frame and as an offset behind it otherwise.
inline ::testing::AssertionResult BytesEqual(const uint8_t* expected, const uint8_t* actual,
                                             uint32_t count) {
  uint32_t differing = 0;
  uint32_t first = 0;
  for (uint32_t offset = 0; offset < count; ++offset) {
    if (expected[offset] != actual[offset]) {
      if (differing == 0) first = offset;
      ++differing;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  std::ostringstream message;
  if (first < kPixels) {
    message << "first differing pixel (" << first % kWidth << ", " << first / kWidth << ")";
  } else {
    message << "first differing byte at offset " << first << ", behind the frame";
  }
  message << ": expected " << int{expected[first]} << ", actual " << int{actual[first]} << "; "
          << differing << (differing == 1 ? " byte differs" : " bytes differ");
  return ::testing::AssertionFailure() << message.str();
}

}  // namespace detail

// Compares the first 64,000 bytes of two frames (or segments).
inline ::testing::AssertionResult FramesEqual(const uint8_t* expected, const uint8_t* actual) {
  return detail::BytesEqual(expected, actual, kPixels);
}

inline ::testing::AssertionResult FramesEqual(const Frame& expected, const uint8_t* actual) {
  return FramesEqual(expected.data(), actual);
}

inline ::testing::AssertionResult FramesEqual(const Frame& expected, const Frame& actual) {
  return FramesEqual(expected.data(), actual.data());
}

// A whole 65,536-byte segment: the frame and the bytes behind it.
inline constexpr uint32_t kSegmentBytes = 65536;
using Segment = std::array<uint8_t, kSegmentBytes>;

inline Segment CopySegment(const uint8_t* segment) {
  Segment copy;
  std::memcpy(copy.data(), segment, kSegmentBytes);
  return copy;
}

// Compares all 65,536 bytes, for drawing that wraps at the segment's end.
inline ::testing::AssertionResult SegmentsEqual(const Segment& expected, const uint8_t* actual) {
  return detail::BytesEqual(expected.data(), actual, kSegmentBytes);
}

// Compares a frame with a rule that gives the expected colour of each pixel.
inline ::testing::AssertionResult FrameFollows(
    const std::function<uint8_t(uint16_t x, uint16_t y)>& rule, const uint8_t* actual) {
  Frame expected;
  for (uint16_t y = 0; y < kHeight; ++y) {
    for (uint16_t x = 0; x < kWidth; ++x) PixelAt(expected, x, y) = rule(x, y);
  }
  return FramesEqual(expected, actual);
}

}  // namespace frame_compare
