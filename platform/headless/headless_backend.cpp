// The backend of a run without a screen: the frame lives only in memory and
// no real input ever comes.
#include "platform/machine/backend.h"

namespace platform::detail {

namespace {

class HeadlessBackend final : public DisplayBackend {
 public:
  bool OpenScreen(std::string_view) override {
    open_ = true;
    return true;
  }
  void CloseScreen() override { open_ = false; }
  bool ScreenOpen() const override { return open_; }
  void Present(const uint32_t*) override {}
  bool PollInput(InputSink&) override { return false; }

 private:
  bool open_ = false;
};

}  // namespace

std::unique_ptr<DisplayBackend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

}  // namespace platform::detail
