#include "platform/toolkit/private/frozen_embedded_picture.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <utility>

EmbeddedPicture::EmbeddedPicture(std::function<void(const QRect&)> changed) : m_changed(std::move(changed)) {}

void EmbeddedPicture::Embed(QWidget* window) {
  // Shown, but drawn by the frozen desktop alone; the keys reach it from
  // the frozen desktop's windows.
  window->setAttribute(Qt::WA_DontShowOnScreen, true);
  if (m_window != nullptr) m_window->removeEventFilter(this);
  m_window = window;
  window->installEventFilter(this);
  RefreshSoon();
}

bool EmbeddedPicture::eventFilter(QObject* watched, QEvent* event) {
  // Whatever changes in the window or its controls asks the window itself
  // to be painted: the picture follows the moment the window has changed,
  // not at a timer's next tick. Moved, it is drawn elsewhere.
  const QEvent::Type type = event->type();
  if (watched == m_window && (type == QEvent::UpdateRequest || type == QEvent::Move || type == QEvent::Hide)) {
    RefreshSoon();
  }
  return false;
}

void EmbeddedPicture::RefreshSoon() {
  // Once the event being handled is done, and once for all the requests
  // made meanwhile.
  if (m_refreshPending) return;
  m_refreshPending = true;
  QTimer::singleShot(0, this, [this] {
    m_refreshPending = false;
    Refresh();
  });
}

void EmbeddedPicture::Refresh() {
  // The window's picture is taken here, outside any painting: taking it
  // paints the window, and the toolkit may paint the frozen desktop along
  // with it, which then draws the picture taken before.
  const QRect before = m_pictureAt;
  if (m_window == nullptr || !m_window->isVisible()) {
    if (m_window != nullptr) m_window->removeEventFilter(this);
    m_window = nullptr;
    m_picture = QPixmap();
    m_pictureAt = QRect();
  } else if (!m_grabbing) {
    m_grabbing = true;
    QPixmap picture = m_window->grab();
    m_grabbing = false;
    if (m_window == nullptr) return;
    m_picture = std::move(picture);
    m_pictureAt = m_window->geometry();
  }
  if (m_changed) m_changed(before | m_pictureAt);
}

void EmbeddedPicture::Draw(QPainter& painter, const QWidget* panel) const {
  if (m_picture.isNull()) return;
  const QRect local(m_pictureAt.topLeft() - panel->geometry().topLeft(), m_pictureAt.size());
  if (!panel->rect().intersects(local)) return;
  painter.drawPixmap(local.topLeft(), m_picture);
}
