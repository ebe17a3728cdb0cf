#include "platform/fontdialog.h"

#include <QFontDatabase>
#include <QFontDialog>
#include <QTimer>
#include <cstring>

#include "platform/codepage.h"
#include "platform/dialog.h"
#include "platform/dialog_font.h"
#include "platform/platform_state.h"
#include "platform/window_impl.h"
#include "platform/winmsg.h"

namespace {

void FillLogFont(const QFont& font, LOGFONT* lf) {
  std::memset(lf, 0, sizeof *lf);
  int pixels = font.pixelSize();
  if (pixels <= 0) pixels = int(font.pointSizeF() * 96.0 / 72.0 + 0.5);
  lf->lfHeight = -pixels;
  lf->lfWeight = font.weight() == QFont::Normal ? FW_NORMAL : LONG(font.weight());
  lf->lfItalic = font.italic() ? 1 : 0;
  lf->lfUnderline = font.underline() ? 1 : 0;
  lf->lfStrikeOut = font.strikeOut() ? 1 : 0;
  lf->lfCharSet = DEFAULT_CHARSET;
  std::string face = QStringToCp932(font.family());
  std::strncpy(lf->lfFaceName, face.c_str(), LF_FACESIZE - 1);
}

}  // namespace

CFontDialog::CFontDialog(LOGFONT* logFont, DWORD flags, void*, CWnd*)
    : m_flags(flags | (logFont ? CF_INITTOLOGFONTSTRUCT : 0)), m_target(logFont) {
  std::memset(&m_lf, 0, sizeof m_lf);
  if (logFont != nullptr) m_lf = *logFont;
}

INT_PTR CFontDialog::DoModal() {
  QWidget* owner = nullptr;
  if (CDialog* d = InnermostModalDialog()) owner = d->Impl()->widget;
  QFontDialog dialog(owner);
  dialog.setOption(QFontDialog::DontUseNativeDialog);
  // Screen fonts are all the fonts this system draws with; only scalable
  // and bitmap families that the window system offers are listed anyway.
  if (m_flags & CF_INITTOLOGFONTSTRUCT) {
    QFont initial = FontFromLogFont(m_lf);
    initial.setPointSizeF(initial.pixelSize() * 72.0 / 96.0);
    dialog.setCurrentFont(initial);
  }
  dialog.setWindowModality(Qt::ApplicationModal);
  if (auto hook = std::move(AfxPlatformState().nextModalHook)) {
    AfxPlatformState().nextModalHook = nullptr;
    QTimer::singleShot(0, &dialog, [hook, &dialog] { hook(&dialog); });
  }
  if (dialog.exec() != QDialog::Accepted) return IDCANCEL;
  QFont chosen = dialog.selectedFont();
  FillLogFont(chosen, &m_lf);
  if (m_target != nullptr) *m_target = m_lf;
  return IDOK;
}
