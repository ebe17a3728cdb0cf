// The capture window over the live screen, which the program reads itself.
#include <utility>

#include "platform/services/private/screen_pickers.h"

namespace {

class LiveScreenPicker : public ScreenPicker {
 public:
  explicit LiveScreenPicker(CaptureWindowRun capture) : m_capture(std::move(capture)) {}
  ScreenPickResult Pick() override {
    ScreenPickResult result;
    if (m_capture && m_capture(&result.color)) result.end = SCREENPICK_COLOR;
    return result;
  }

 private:
  CaptureWindowRun m_capture;
};

}  // namespace

std::unique_ptr<ScreenPicker> MakeLiveScreenPicker(CaptureWindowRun capture) {
  return std::make_unique<LiveScreenPicker>(std::move(capture));
}
