#include "platform/toolkit/private/frozen_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "platform/session/private/frozen_screen.h"

namespace {

// One monitor's part of the screenshot, drawn over the whole window.
class FrozenPanel : public QWidget {
 public:
  FrozenPanel(const FrozenScreen* screen, size_t index)
      : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
        m_screen(screen),
        m_index(index) {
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
    const RECT& d = m_screen->Monitors()[m_index];
    QPainter p(this);
    // Nearest-pixel scaling: where the window's device pixels are the
    // image's (the usual case) this is a plain copy.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(0, 0, width(), height()), m_screen->Image(),
                QRectF(d.left, d.top, d.right - d.left, d.bottom - d.top));
    drawn = true;
  }

 private:
  const FrozenScreen* m_screen;
  size_t m_index;
};

}  // namespace

FrozenView::FrozenView(FrozenScreen* screen) : m_screen(screen) { qApp->installEventFilter(this); }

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
    auto* panel = new FrozenPanel(m_screen, i);
    panel->setGeometry(rect);
    panel->winId();
    for (QScreen* s : screens) {
      if (s->geometry() == rect && panel->windowHandle() != nullptr) panel->windowHandle()->setScreen(s);
    }
    panel->setGeometry(rect);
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
  if (!watched->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::MouseMove) {
    auto* move = static_cast<QMouseEvent*>(event);
    const int panel = PanelOf(widget);
    if (panel >= 0) {
      // Over the frozen desktop the window's own position is the exact one
      // (a Wayland client learns no global position).
      const RECT& l = m_screen->LogicalMonitors()[size_t(panel)];
      const QPointF local = widget->mapTo(m_panels[size_t(panel)], move->position());
      m_screen->PointerMovedTo(QPointF(l.left, l.top) + local);
    } else {
      m_screen->PointerMovedTo(move->globalPosition());
    }
    return false;
  }
  // Every window shown meanwhile (the capture window) belongs over the
  // frozen desktop, which a window manager keeps above unrelated windows.
  if (event->type() == QEvent::Show && widget->isWindow() && PanelOf(widget) < 0 && !m_panels.empty() &&
      m_panels.front() != nullptr) {
    QWindow* handle = widget->windowHandle();
    if (handle != nullptr && handle->transientParent() == nullptr) {
      handle->setTransientParent(m_panels.front()->windowHandle());
    }
  }
  return false;
}
