/*
 * Records a looping GIF of changed rectangles to a descriptor it owns and closes. giflib's bytes
 * gather in unwritten_ through Collect until WriteOut sends them on. How long a frame shows is
 * known only when the picture next changes or the recording ends, so AddFrame encodes it with
 * delay 0 and holds it; the next differing frame, or Finish, patches the delay in and writes the
 * batch. shown_ keeps the last recorded picture for comparison. Once a failure sets cut_, AddFrame
 * and Finish return false.
 */
#include "platform/recording/gif_recording.h"

#include <gif_lib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/core/stop_signal.h"
#include "platform/pc/display.h"

namespace platform::detail {

namespace {

// A GIF delay is 16 bits of hundredths of a second, so one frame lasts 655.35 seconds at most.
constexpr uint16_t kLongestDelay = UINT16_MAX;
constexpr GifByteType kTrailer = 0x3B;
// A graphic control extension as giflib writes it: introducer, label, size,
// flags, the delay's two bytes, transparent index, terminator.
constexpr size_t kControlBytes = 8;
// Behind the delay's first byte come its second, the transparent index and the terminator, so it
// starts 4 bytes before the end.
constexpr size_t kDelayFromControlEnd = 4;

GifColorType ColourOf(uint32_t pixel) {
  return {static_cast<GifByteType>(pixel >> 16), static_cast<GifByteType>(pixel >> 8),
          static_cast<GifByteType>(pixel)};
}

// The smallest GIF table size (a power of two, at least 2) that holds count.
int TableSize(uint16_t count) {
  // 1 gives 2, 5 gives 8, 256 gives 256.
  int size = 2;
  while (size < count) size *= 2;
  return size;
}

// The entry nearest the colour, for the one case no table can hold every
// colour of a rectangle: more than 256 different ones.
uint8_t Nearest(const std::array<uint32_t, kGifColours>& colours, uint32_t pixel) {
  // Compares squared distances over all 256 entries, so the table must be full. On a tie the lower
  // index stays.
  const GifColorType wanted = ColourOf(pixel);
  uint32_t best = UINT32_MAX;
  uint8_t found = 0;
  for (uint16_t i = 0; i < kGifColours; ++i) {
    const GifColorType entry = ColourOf(colours[i]);
    const int32_t r = entry.Red - wanted.Red;
    const int32_t g = entry.Green - wanted.Green;
    const int32_t b = entry.Blue - wanted.Blue;
    const uint32_t distance = static_cast<uint32_t>(r * r + g * g + b * b);
    if (distance < best) {
      best = distance;
      found = static_cast<uint8_t>(i);
    }
  }
  return found;
}

// Writes the index of every pixel of the rectangle, row by row, asking
// indexOf once for each run of one colour; false, and stopped, at the first
// colour it finds no index for.
template <typename Rect, typename IndexOf>
bool IndexRuns(const uint32_t* pixels, Rect rect, GifPixelType* indices, IndexOf indexOf) {
  uint32_t last = 0;
  int16_t lastIndex = ColourSlots::kAbsent;
  uint32_t k = 0;
  for (uint32_t y = rect.top; y < uint32_t{rect.top} + rect.height; ++y) {
    const uint32_t* row = pixels + y * kFrameWidth + rect.left;
    for (uint16_t x = 0; x < rect.width; ++x) {
      // The kAbsent test forces a lookup at the first pixel, which may equal the 0 that last
      // starts with.
      if (row[x] != last || lastIndex == ColourSlots::kAbsent) {
        last = row[x];
        lastIndex = indexOf(last);
        if (lastIndex == ColourSlots::kAbsent) return false;
      }
      indices[k++] = static_cast<GifPixelType>(lastIndex);
    }
  }
  return true;
}

std::string GifProblem(int error) {
  const char* text = GifErrorString(error);
  return text != nullptr ? text : "giflib error " + std::to_string(error);
}

bool RowsEqual(const uint32_t* a, const uint32_t* b) {
  return std::memcmp(a, b, kFrameWidth * sizeof(uint32_t)) == 0;
}

}  // namespace

// 100 hundredths for 70 retraces, rounded: 1 gives 1, 2 gives 3, 3 gives 4, 7 gives 10. Callers
// convert times since the first frame and subtract the results, so rounding errors do not add up
// over many frames.
uint64_t RetraceHundredths(uint64_t retraces) { return (retraces * 20 + 7) / 14; }

GifRecording::GifRecording(int descriptor, const uint32_t* globalColours)
    : descriptor_(descriptor), shown_(kFrameSize), indices_(kFrameSize) {
  std::array<GifColorType, kGifColours> table;
  for (uint16_t i = 0; i < kGifColours; ++i) {
    table[i] = ColourOf(globalColours[i]);
    // Where the table repeats a colour, its first index stays.
    globalSlots_.Put(globalColours[i], static_cast<uint8_t>(i));
  }
  int error = 0;
  gif_ = EGifOpen(this, Collect, &error);
  if (gif_ == nullptr) {
    Failed(GifProblem(error));
    return;
  }
  // Has to precede the screen descriptor, since giflib writes the version stamp along with it.
  EGifSetGifVersion(gif_, true);
  ColorMapObject* map = GifMakeMapObject(kGifColours, table.data());
  static const GifByteType kLoopName[] = "NETSCAPE2.0";
  static const GifByteType kLoopForever[] = {1, 0, 0};
  const bool encoded =
      map != nullptr && EGifPutScreenDesc(gif_, kFrameWidth, kFrameHeight, 8, 0, map) == GIF_OK &&
      EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
      EGifPutExtensionBlock(gif_, 11, kLoopName) == GIF_OK &&
      EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever) == GIF_OK &&
      EGifPutExtensionTrailer(gif_) == GIF_OK;
  GifFreeMapObject(map);
  if (!encoded) {
    Failed(GifProblem(gif_->Error));
    return;
  }
  // Commits the header before any frame, so a later cut can fall back to a GIF that is complete up
  // to there.
  WriteOut();
}

GifRecording::~GifRecording() {
  if (!finished_ && !cut_) {
    // Ended without its time: the frame still waiting is left out.
    unwritten_.clear();
    unwritten_.push_back(kTrailer);
    WriteOut();
  }
  CloseDescriptor();
}

// Returning the full length tells giflib that the write succeeded. Errors of the descriptor show
// up only in WriteOut.
int GifRecording::Collect(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* self = static_cast<GifRecording*>(gif->UserData);
  self->unwritten_.insert(self->unwritten_.end(), bytes, bytes + length);
  return length;
}

// Narrows from the top and bottom rows, then from both sides. Width 0 means nothing changed. The
// upward scan needs no bound, because row top is known to differ. A change in column 319 alone
// gives left 319, right 319, width 1.
GifRecording::Rect GifRecording::ChangedRect(const uint32_t* pixels) const {
  uint16_t top = 0;
  while (top < kFrameHeight && RowsEqual(pixels + top * kFrameWidth, &shown_[top * kFrameWidth])) {
    ++top;
  }
  if (top == kFrameHeight) return {};
  uint16_t bottom = kFrameHeight - 1;
  while (RowsEqual(pixels + bottom * kFrameWidth, &shown_[bottom * kFrameWidth])) --bottom;
  uint16_t left = kFrameWidth - 1;
  uint16_t right = 0;
  for (uint32_t y = top; y <= bottom; ++y) {
    const uint32_t* now = pixels + y * kFrameWidth;
    const uint32_t* before = &shown_[y * kFrameWidth];
    for (uint16_t x = 0; x < left; ++x) {
      if (now[x] != before[x]) {
        left = x;
        break;
      }
    }
    for (uint16_t x = kFrameWidth - 1; x > right; --x) {
      if (now[x] != before[x]) {
        right = x;
        break;
      }
    }
  }
  return {left, top, static_cast<uint16_t>(right - left + 1),
          static_cast<uint16_t>(bottom - top + 1)};
}

bool GifRecording::AddFrame(const uint32_t* pixels, uint32_t retrace) {
  // After Finish a frame is ignored, and the result still tells whether the recording is whole.
  if (cut_ || finished_) return !cut_;
  Rect rect{0, 0, kFrameWidth, kFrameHeight};
  if (started_) {
    rect = ChangedRect(pixels);
    // An unchanged picture writes nothing; the held frame simply lasts longer.
    if (rect.width == 0) return true;
  } else {
    started_ = true;
    firstRetrace_ = retrace;
  }
  // Unsigned subtraction stays right when the retrace counter wraps between the two.
  const uint32_t since = retrace - firstRetrace_;
  // Comes before the new frame is encoded and copied: heldDelayAt_ and shown_ must still belong to
  // the held frame.
  if (holding_ && !CloseHeldFrame(RetraceHundredths(since))) return false;
  if (!EncodeFrame(pixels, rect, 0)) return false;
  holding_ = true;
  heldRetrace_ = since;
  // Outside the rectangle shown_ already equals the new picture.
  for (uint32_t y = rect.top; y < uint32_t{rect.top} + rect.height; ++y) {
    const uint32_t from = y * kFrameWidth + rect.left;
    std::copy_n(pixels + from, rect.width, &shown_[from]);
  }
  return true;
}

bool GifRecording::Finish(uint32_t retrace) {
  if (finished_) return !cut_;
  finished_ = true;
  if (cut_) return false;
  if (holding_) {
    // The last frame lasts at least one retrace: held and finished at 70, it is closed at 71, a
    // delay of 101 - 100 = 1.
    const uint32_t since = std::max(retrace - firstRetrace_, heldRetrace_ + 1);
    if (!CloseHeldFrame(RetraceHundredths(since))) return false;
  }
  int error = 0;
  // Closing adds the trailer to unwritten_, so one more WriteOut must follow.
  const bool closed = EGifCloseFile(gif_, &error) == GIF_OK;
  gif_ = nullptr;
  if (!closed) return Failed(GifProblem(error));
  if (!WriteOut()) return false;
  const int descriptor = descriptor_;
  // Cleared first, so that the destructor does not close the same number again.
  descriptor_ = -1;
  if (::close(descriptor) != 0) {
    cut_ = true;
    problem_ = std::strerror(errno);
    return false;
  }
  return true;
}

bool GifRecording::IndexByGlobalTable(const uint32_t* pixels, Rect rect) {
  return IndexRuns(pixels, rect, indices_.data(),
                   [this](uint32_t colour) { return globalSlots_.Find(colour); });
}

// Numbers colours in order of first appearance. From the 257th on, a new colour borrows the
// nearest entry, so no lookup fails and every index is rewritten, including those a failed global
// attempt left.
uint16_t GifRecording::IndexByOwnTable(const uint32_t* pixels, Rect rect) {
  frameSlots_.Clear();
  uint16_t colours = 0;
  IndexRuns(pixels, rect, indices_.data(), [&](uint32_t colour) -> int16_t {
    const int16_t index = frameSlots_.Find(colour);
    if (index != ColourSlots::kAbsent) return index;
    if (colours == kGifColours) return Nearest(frameColours_, colour);
    frameSlots_.Put(colour, static_cast<uint8_t>(colours));
    frameColours_[colours] = colour;
    return static_cast<int16_t>(colours++);
  });
  return colours;
}

bool GifRecording::EncodeFrame(const uint32_t* pixels, Rect rect, uint16_t delay) {
  const uint32_t count = uint32_t{rect.width} * rect.height;
  ColorMapObject* local = nullptr;
  if (!IndexByGlobalTable(pixels, rect)) {
    const uint16_t colours = IndexByOwnTable(pixels, rect);
    const int size = TableSize(colours);
    std::array<GifColorType, kGifColours> table{};
    std::transform(frameColours_.begin(), frameColours_.begin() + colours, table.begin(), ColourOf);
    local = GifMakeMapObject(size, table.data());
    if (local == nullptr) return Failed(GifProblem(D_GIF_ERR_NOT_ENOUGH_MEM));
  }

  GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  EGifGCBToExtension(&control, extension);
  bool encoded = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension) ==
                 GIF_OK;
  // In an empty buffer the block fills bytes 0 to 7 and the delay sits at 8 - 4 = 4. The position
  // holds only until WriteOut clears the buffer.
  heldDelayAt_ = unwritten_.size() - kDelayFromControlEnd;
  encoded = encoded && unwritten_.size() >= kControlBytes &&
            EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false, local) ==
                GIF_OK &&
            EGifPutLine(gif_, indices_.data(), static_cast<int>(count)) == GIF_OK;
  GifFreeMapObject(local);
  // giflib keeps its copy of a frame's own table until the next frame and
  // loses it when that frame has none: it goes now.
  GifFreeMapObject(gif_->Image.ColorMap);
  gif_->Image.ColorMap = nullptr;
  if (!encoded) return Failed(GifProblem(gif_->Error));
  return true;
}

void GifRecording::SetHeldDelay(uint16_t delay) {
  // Low byte first: 300 is stored as 44, 1.
  unwritten_[heldDelayAt_] = static_cast<uint8_t>(delay);
  unwritten_[heldDelayAt_ + 1] = static_cast<uint8_t>(delay >> 8);
}

// Splits a long wait: 70,000 hundredths become 65,535 on the held frame and 4,465 on a one-pixel
// frame. That pixel repeats what is shown, so the picture does not change.
bool GifRecording::CloseHeldFrame(uint64_t untilHundredths) {
  const uint64_t since = RetraceHundredths(heldRetrace_);
  uint64_t rest = untilHundredths > since ? untilHundredths - since : 0;
  uint16_t delay = static_cast<uint16_t>(std::min<uint64_t>(rest, kLongestDelay));
  SetHeldDelay(delay);
  rest -= delay;
  // Longer than one delay can say: the last frame's top-left pixel again.
  while (rest > 0) {
    delay = static_cast<uint16_t>(std::min<uint64_t>(rest, kLongestDelay));
    if (!EncodeFrame(shown_.data(), Rect{0, 0, 1, 1}, delay)) return false;
    rest -= delay;
  }
  holding_ = false;
  return WriteOut();
}

bool GifRecording::WriteOut() {
  size_t done = 0;
  while (done < unwritten_.size()) {
    const ssize_t wrote = ::write(descriptor_, unwritten_.data() + done, unwritten_.size() - done);
    // An interrupted write is retried unless a stop was requested; then it counts as a failure and
    // cuts the recording.
    if (wrote < 0 && errno == EINTR && !StopRequested()) continue;
    if (wrote <= 0) {
      CutShort(wrote < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<size_t>(wrote);
  }
  // Grows only by whole batches, so it marks a point where the file can end between frames.
  committed_ += done;
  unwritten_.clear();
  return true;
}

void GifRecording::CutShort(int error) {
  cut_ = true;
  problem_ = std::strerror(error);
  unwritten_.clear();
  // Drops the partly written batch and ends the file with a trailer after the last whole one. If
  // the descriptor cannot be truncated, no trailer is added.
  if (committed_ > 0 && ::ftruncate(descriptor_, static_cast<off_t>(committed_)) == 0) {
    (void)::pwrite(descriptor_, &kTrailer, 1, static_cast<off_t>(committed_));
  }
  CloseDescriptor();
}

// Returns false so that callers can pass the result straight on.
bool GifRecording::Failed(const std::string& problem) {
  cut_ = true;
  problem_ = problem;
  CloseDescriptor();
  return false;
}

void GifRecording::CloseDescriptor() {
  if (gif_ != nullptr) {
    int ignored = 0;
    // giflib's closing bytes land in unwritten_ and are not sent, which is why the destructor and
    // CutShort write a trailer themselves.
    EGifCloseFile(gif_, &ignored);
    gif_ = nullptr;
  }
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace platform::detail
