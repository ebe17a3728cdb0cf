#include "platform/toolkit/private/frozen_embedded_picture.h"

#include <QPainter>
#include <utility>

namespace {

// How often the window's picture is taken again: about a display frame.
constexpr int kRefreshMs = 16;

}  // namespace

EmbeddedPicture::EmbeddedPicture(std::function<void()> changed) : m_changed(std::move(changed)) {
  m_refresh.setInterval(kRefreshMs);
  QObject::connect(&m_refresh, &QTimer::timeout, this, [this] { Refresh(); });
}

void EmbeddedPicture::Embed(QWidget* window) {
  // Shown, but drawn by the frozen desktop alone; the keys reach it from
  // the frozen desktop's windows.
  window->setAttribute(Qt::WA_DontShowOnScreen, true);
  m_window = window;
  m_refresh.start();
}

void EmbeddedPicture::Refresh() {
  // The window's picture is taken here, outside any painting: taking it
  // paints the window, and the toolkit may paint the frozen desktop along
  // with it, which then draws the picture taken before.
  if (m_window == nullptr || !m_window->isVisible()) {
    m_refresh.stop();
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
  if (m_changed) m_changed();
}

void EmbeddedPicture::Draw(QPainter& painter, const QWidget* panel) const {
  if (m_picture.isNull()) return;
  const QRect local(m_pictureAt.topLeft() - panel->geometry().topLeft(), m_pictureAt.size());
  if (!panel->rect().intersects(local)) return;
  painter.drawPixmap(local.topLeft(), m_picture);
}
