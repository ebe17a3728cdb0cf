#include "platform/toolkit/private/frozen_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "platform/session/private/frozen_screen.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"

namespace {

// One monitor's part of the screenshot, drawn over the whole window.
class FrozenPanel : public QWidget {
 public:
  FrozenPanel(const FrozenScreen* screen, size_t index, std::function<void(QPainter&, const QWidget*)> over)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        m_screen(screen),
        m_index(index),
        m_over(std::move(over)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::NoFocus);
  }
  bool drawn = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    const RECT d = m_screen->Monitors()[m_index];
    const QRect source(d.left, d.top, d.right - d.left, d.bottom - d.top);
    const qreal ratio = devicePixelRatioF();
    const QSize device(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
    QPainter p(this);
    if (device == source.size()) {
      // Each image pixel on the device pixel it came from.
      p.drawImage(QRectF(0, 0, width(), height()), m_screen->Image(), QRectF(source));
    } else {
      // Where the window system cannot give the window the image's pixels
      // one for one, each of its pixels shows the image pixel at its
      // top-left corner, the one the pointer samples there.
      if (m_scaled.size() != device) m_scaled = Scaled(source, device);
      p.drawImage(QRectF(0, 0, width(), height()), m_scaled);
    }
    if (m_over) m_over(p, this);
    drawn = true;
  }

 private:
  QImage Scaled(const QRect& source, const QSize& device) const {
    QImage out(device, QImage::Format_RGB32);
    const QImage& image = m_screen->Image();
    std::vector<int> columns(size_t(device.width()));
    for (int x = 0; x < device.width(); ++x) {
      columns[size_t(x)] = source.left() + std::min(source.width() - 1, int(double(x) * source.width() / device.width()));
    }
    for (int y = 0; y < device.height(); ++y) {
      const int row = source.top() + std::min(source.height() - 1, int(double(y) * source.height() / device.height()));
      const QRgb* from = reinterpret_cast<const QRgb*>(image.constScanLine(row));
      QRgb* to = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < device.width(); ++x) to[x] = from[columns[size_t(x)]];
    }
    return out;
  }

  const FrozenScreen* m_screen;
  size_t m_index;
  std::function<void(QPainter&, const QWidget*)> m_over;
  QImage m_scaled;
};

// A native Wayland client cannot place its windows.
bool PlacesWindows() { return !QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// How often the picture of a window drawn inside the frozen desktop is
// taken again: about a display frame.
constexpr int kRefreshMs = 16;

}  // namespace

FrozenView::FrozenView(FrozenScreen* screen) : m_screen(screen) {
  qApp->installEventFilter(this);
  m_refresh.setInterval(kRefreshMs);
  QObject::connect(&m_refresh, &QTimer::timeout, this, [this] { Refresh(); });
}

FrozenView::~FrozenView() {
  if (qApp != nullptr) qApp->removeEventFilter(this);
  for (const QPointer<QWidget>& panel : m_panels) delete panel.data();
}

bool FrozenView::Show(int timeoutMs) {
  const std::vector<RECT>& logical = m_screen->LogicalMonitors();
  const QList<QScreen*> screens = QGuiApplication::screens();
  for (size_t i = 0; i < logical.size(); ++i) {
    const RECT& l = logical[i];
    const QRect rect(l.left, l.top, l.right - l.left, l.bottom - l.top);
    auto* panel = new FrozenPanel(m_screen, i, [this](QPainter& p, const QWidget* w) { DrawEmbedded(p, w); });
    panel->setGeometry(rect);
    panel->winId();
    for (QScreen* s : screens) {
      if (s->geometry() == rect && panel->windowHandle() != nullptr) panel->windowHandle()->setScreen(s);
    }
    panel->setGeometry(rect);
    // Where the frozen desktop itself takes the user's input (Wayland), it
    // belongs to the window whose modal run is innermost, which would
    // otherwise hold that input from it.
    if (!PlacesWindows() && panel->windowHandle() != nullptr) {
      const WindowImpl* owner = InnermostModal();
      QWidget* ownerWidget = owner != nullptr ? owner->widget.data() : nullptr;
      if (ownerWidget != nullptr && ownerWidget->window()->windowHandle() != nullptr) {
        panel->windowHandle()->setTransientParent(ownerWidget->window()->windowHandle());
      }
    }
    panel->showFullScreen();
    m_panels.push_back(panel);
  }
  if (m_panels.empty()) return false;
  QElapsedTimer clock;
  clock.start();
  while (!Drawn() && clock.elapsed() < timeoutMs) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (!Drawn()) QThread::msleep(1);
  }
  // The pointer starts where the window system last saw it.
  m_screen->PointerMovedTo(QPointF(QCursor::pos()));
  return true;
}

bool FrozenView::Drawn() const {
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel == nullptr || !static_cast<FrozenPanel*>(panel.data())->drawn) return false;
  }
  return !m_panels.empty();
}

int FrozenView::PanelOf(const QWidget* widget) const {
  for (size_t i = 0; i < m_panels.size(); ++i) {
    if (m_panels[i] != nullptr && (m_panels[i] == widget || m_panels[i]->isAncestorOf(widget))) return int(i);
  }
  return -1;
}

bool FrozenView::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseMove && watched->isWindowType()) {
    // Over the frozen desktop its window's own position is the exact one,
    // taken before the toolkit hands the event to the window capturing the
    // mouse (a Wayland client learns no global position).
    for (size_t i = 0; i < m_panels.size(); ++i) {
      if (m_panels[i] == nullptr || m_panels[i]->windowHandle() != watched) continue;
      const RECT& l = m_screen->LogicalMonitors()[i];
      m_screen->PointerMovedTo(QPointF(l.left, l.top) + static_cast<QMouseEvent*>(event)->position());
    }
    return false;
  }
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::MouseMove) {
    // Elsewhere (the X server brings the motion to the window holding its
    // pointer grab) the global position is the window system's own.
    if (PlacesWindows() && PanelOf(widget) < 0) {
      m_screen->PointerMovedTo(static_cast<QMouseEvent*>(event)->globalPosition());
    }
    return false;
  }
  // Every window shown meanwhile (the capture window) belongs over the
  // frozen desktop, which a window manager keeps above unrelated windows:
  // it is made transient for the frozen view of the monitor it stands on,
  // whatever it was transient for before (a full-screen window shows alone
  // but for its own transients), and follows when it moves to another.
  if ((event->type() == QEvent::Show || event->type() == QEvent::Move) && widget->isWindow() &&
      PanelOf(widget) < 0 && !m_panels.empty() && m_panels.front() != nullptr) {
    if (!PlacesWindows()) {
      if (event->type() == QEvent::Show) Embed(widget);
      return false;
    }
    StandOver(widget);
    return false;
  }
  // Keys reach the focused window, the frozen desktop; the window drawn in
  // it takes them.
  const QEvent::Type type = event->type();
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) &&
      m_embedded != nullptr && m_embedded->isVisible() && PanelOf(widget) >= 0) {
    QWidget* target = m_embedded->focusWidget() != nullptr ? m_embedded->focusWidget() : m_embedded.data();
    auto* key = static_cast<QKeyEvent*>(event);
    QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(), key->count());
    QCoreApplication::sendEvent(target, &copy);
    event->setAccepted(copy.isAccepted());
    return true;
  }
  return false;
}

void FrozenView::StandOver(QWidget* window) const {
  QWindow* handle = window->windowHandle();
  if (handle == nullptr) return;
  const std::vector<RECT>& logical = m_screen->LogicalMonitors();
  const QPoint centre = window->frameGeometry().center();
  size_t under = 0;
  for (size_t i = 0; i < logical.size() && i < m_panels.size(); ++i) {
    const RECT& l = logical[i];
    if (centre.x() >= l.left && centre.y() >= l.top && centre.x() < l.right && centre.y() < l.bottom) under = i;
  }
  QWidget* panel = m_panels[under] != nullptr ? m_panels[under].data() : m_panels.front().data();
  if (panel != nullptr && panel->windowHandle() != nullptr && handle->transientParent() != panel->windowHandle()) {
    handle->setTransientParent(panel->windowHandle());
  }
}

void FrozenView::Embed(QWidget* window) {
  // Shown, but drawn by the frozen desktop alone. It runs modally as
  // before; the frozen desktop it is drawn in counts as its own, so that
  // the user's input still reaches it (the window's own mouse capture
  // brings it the pointer's events, the filter its keys).
  window->setAttribute(Qt::WA_DontShowOnScreen, true);
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel != nullptr && panel->windowHandle() != nullptr && window->windowHandle() != nullptr) {
      panel->windowHandle()->setTransientParent(window->windowHandle());
    }
  }
  m_embedded = window;
  m_refresh.start();
}

void FrozenView::Refresh() {
  // The window's picture is taken here, outside any painting: taking it
  // paints the window, and the toolkit may paint the frozen desktop along
  // with it, which then draws the picture taken before.
  if (m_embedded == nullptr || !m_embedded->isVisible()) {
    m_refresh.stop();
    m_embedded = nullptr;
    m_picture = QPixmap();
    m_pictureAt = QRect();
  } else if (!m_grabbing) {
    m_grabbing = true;
    QPixmap picture = m_embedded->grab();
    m_grabbing = false;
    if (m_embedded == nullptr) return;
    m_picture = std::move(picture);
    m_pictureAt = m_embedded->geometry();
  }
  for (const QPointer<QWidget>& panel : m_panels) {
    if (panel != nullptr) panel->update();
  }
}

void FrozenView::DrawEmbedded(QPainter& painter, const QWidget* panel) const {
  if (m_picture.isNull()) return;
  const QRect local(m_pictureAt.topLeft() - panel->geometry().topLeft(), m_pictureAt.size());
  if (!panel->rect().intersects(local)) return;
  painter.drawPixmap(local.topLeft(), m_picture);
}
