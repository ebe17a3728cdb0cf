// The desktop's own color picker, for sessions where the program can
// neither read the screen nor show it frozen.
#include "platform/services/private/screen_pickers.h"

namespace {

class DesktopColorPicker : public ScreenPicker {
 public:
  DesktopColorPicker(HWND owner, const DesktopWaitTexts* wait) : m_owner(owner), m_wait(wait) {}
  ScreenPickResult Pick() override {
    const ScreenColorPick pick = PickScreenColor(m_owner, m_wait);
    ScreenPickResult result;
    switch (pick.result) {
      case PICKCOLOR_PICKED:
        result.end = SCREENPICK_COLOR;
        result.color = pick.color;
        break;
      case PICKCOLOR_CANCELLED: result.end = SCREENPICK_CANCELLED; break;
      default:
        result.end = SCREENPICK_FAILED;
        result.noPicker = pick.result == PICKCOLOR_NO_PORTAL || pick.result == PICKCOLOR_UNSUPPORTED;
        break;
    }
    return result;
  }

 private:
  HWND m_owner;
  const DesktopWaitTexts* m_wait;
};

}  // namespace

std::unique_ptr<ScreenPicker> MakeDesktopColorPicker(HWND owner, const DesktopWaitTexts* wait) {
  return std::make_unique<DesktopColorPicker>(owner, wait);
}
