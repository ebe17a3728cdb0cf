// Drag and drop as another program does it: data dragged over a control
// and dropped, and the drags the program starts, caught.
#include <QApplication>
#include <QColor>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "platform/data/platform_state.h"
#include "platform/testing/private/control_widget.h"
#include "platform/testing/testing.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/drag_drop.h"
#include "platform/window/wnd.h"

namespace vtest {

namespace {

// Takes every drag in place of the window system, keeping what it carried:
// a color as its 16-bit RGBA bytes, text as UTF-8.
class CatchingDrag : public DragCarrier {
 public:
  // Appends one entry for each color or plain text format, in the order the data lists them; other
  // formats leave no trace. The data is owned here and dies on return, so its contents are copied
  // out.
  bool Carry(std::unique_ptr<QMimeData> mime) const override {
    for (const QString& f : mime->formats()) {
      if (f == QLatin1String("application/x-color")) {
        const QRgba64 c = qvariant_cast<QColor>(mime->colorData()).rgba64();
        const std::uint16_t v[4] = {c.red(), c.green(), c.blue(), c.alpha()};
        // All 8 bytes, two per channel in the machine's own byte order; the explicit length keeps
        // zero bytes in the string.
        caught.emplace_back(f.toStdString(), std::string(reinterpret_cast<const char*>(v), sizeof v));
      } else if (f == QLatin1String("text/plain")) {
        caught.emplace_back(f.toStdString(), mime->text().toStdString());
      }
    }
    return true;
  }
  // Mutable because Carry is const; DragFrom reads it once the drag is over.
  mutable std::vector<std::pair<std::string, std::string>> caught;
};

}  // namespace

bool DropOn(CDialog* dialog, int id, const DragData& data) {
  QWidget* w = WidgetOf(dialog, id);
  if (w == nullptr) return false;
  QMimeData mime;
  if (data.hasText) mime.setText(QString::fromStdString(data.textUtf8));
  for (const auto& [type, bytes] : data.formats) {
    mime.setData(QString::fromStdString(type), QByteArray(bytes.data(), qsizetype(bytes.size())));
  }
  // A negative value means no color. Otherwise the alpha is filled in: 0x336699 becomes
  // 0xFF336699.
  if (data.colorRgb >= 0) mime.setColorData(QColor(QRgb(0xFF000000u | unsigned(data.colorRgb))));
  const QPointF at = w->rect().center();
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &move);
  // The drop is sent only if both the enter and the move were accepted; otherwise a leave ends the
  // drag.
  const bool taken = enter.isAccepted() && move.isAccepted();
  if (taken) {
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
  } else {
    QDragLeaveEvent leave;
    QApplication::sendEvent(w, &leave);
  }
  ProcessEvents();
  return taken;
}

std::vector<std::pair<std::string, std::string>> DragFrom(CDialog* dialog, int id) {
  QWidget* w = WidgetOf(dialog, id);
  if (w == nullptr) return {};
  CatchingDrag drag;
  // The carrier is a local object, so the platform state must let go of this pointer before the
  // function returns.
  AfxPlatformState().test.drag = &drag;
  const QPoint start = w->rect().center();
  QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, start);
  // 40 pixels is well past the toolkit's default drag start distance of 10.
  QTest::mouseMove(w, start + QPoint(40, 0));
  QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 0));
  ProcessEvents();
  AfxPlatformState().test.drag = nullptr;
  return drag.caught;
}

}  // namespace vtest
