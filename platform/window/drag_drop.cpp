#include "platform/window/drag_drop.h"

#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QStringDecoder>
#include <cstdint>
#include <cstring>
#include <memory>
#include <map>

#include "platform/base/winmsg.h"
#include "platform/data/platform_state.h"
#include "platform/data/private/codepage.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/private/drag_drop.h"
#include "platform/window/wnd.h"

namespace {

const char kColorMime[] = "application/x-color";
bool g_dragging = false;

std::map<std::string, UINT>& Formats() {
  static std::map<std::string, UINT> formats;
  return formats;
}

std::string FormatName(UINT format) {
  for (const auto& [name, id] : Formats()) {
    if (id == format) return name;
  }
  return {};
}

// The toolkit keeps a dragged color as a color, not as bytes; the bytes are
// what travels between programs: 16-bit red, green, blue, alpha.
std::string ColorBytes(const QColor& c) {
  const QRgba64 v = c.rgba64();
  const std::uint16_t channels[4] = {v.red(), v.green(), v.blue(), v.alpha()};
  return std::string(reinterpret_cast<const char*>(channels), sizeof channels);
}

// What a drag holds under `mime` before the toolkit converts it for the
// asker. An application/x-color of eight bytes from another program, or a
// color within this one, is held as a color; any other payload as its
// bytes. (Asked for bytes or a color, the toolkit would answer with the
// color's name, or take bytes that name a color, "lime", for that color.)
QVariant Held(const QMimeData& data, const QString& mime) {
  struct Access : QMimeData {
    static QVariant Retrieve(const QMimeData& d, const QString& m) {
      const auto retrieve = &Access::retrieveData;
      return (d.*retrieve)(m, QMetaType(QMetaType::QByteArray));
    }
  };
  return Access::Retrieve(data, mime);
}

// "text/plain" with or without parameters ("text/plain;charset=utf-8", as
// GTK offers it alone), and the charset it names, empty when none.
bool IsPlainText(const QString& mime, QString* charset) {
  const QStringList parts = mime.split(QLatin1Char(';'));
  if (parts.first().trimmed().compare(QLatin1String("text/plain"), Qt::CaseInsensitive) != 0) return false;
  charset->clear();
  for (qsizetype k = 1; k < parts.size(); ++k) {
    const QString parameter = parts[k].trimmed();
    const qsizetype equals = parameter.indexOf(QLatin1Char('='));
    if (equals < 0 || parameter.left(equals).trimmed().compare(QLatin1String("charset"), Qt::CaseInsensitive) != 0) {
      continue;
    }
    *charset = parameter.mid(equals + 1).trimmed();
    if (charset->size() >= 2 && charset->startsWith(QLatin1Char('"')) && charset->endsWith(QLatin1Char('"'))) {
      *charset = charset->mid(1, charset->size() - 2);
    }
  }
  return true;
}

// The text a drag carries: the toolkit's own reading of "text/plain", else
// the first plain text in a charset the toolkit knows (none named: UTF-8).
bool DraggedText(const QMimeData& data, QString* text) {
  if (data.hasText()) {
    *text = data.text();
    return true;
  }
  for (const QString& mime : data.formats()) {
    QString charset;
    if (!IsPlainText(mime, &charset)) continue;
    QStringDecoder decoder(charset.isEmpty() ? "UTF-8" : charset.toLatin1().constData());
    if (!decoder.isValid()) continue;
    *text = decoder.decode(data.data(mime));
    return true;
  }
  return false;
}

// The drag from the widget under the pointer (or the active window) to
// wherever the user drops it.
class WindowSystemDrag : public DragCarrier {
 public:
  bool Carry(std::unique_ptr<QMimeData> data) const override {
    QWidget* source = QApplication::widgetAt(QCursor::pos());
    if (source == nullptr) source = QApplication::activeWindow();
    if (source == nullptr) return false;
    QDrag* drag = new QDrag(source);
    drag->setMimeData(data.release());
    return drag->exec(Qt::CopyAction) == Qt::CopyAction;
  }
};

const DragCarrier& CurrentDragCarrier() {
  static const WindowSystemDrag windowSystem;
  if (const DragCarrier* supplied = AfxPlatformState().test.drag) return *supplied;
  return windowSystem;
}

class DropFilter : public QObject {
 public:
  DropFilter(COleDropTarget* target, CWnd* wnd, QObject* parent) : QObject(parent), m_target(target), m_wnd(wnd) {}

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    switch (e->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* d = static_cast<QDropEvent*>(e);
        COleDataObject data(d->mimeData());
        const QPoint p = d->position().toPoint();
        if (m_target->OnDragOver(m_wnd, &data, 0, CPoint(p.x(), p.y())) & DROPEFFECT_COPY) {
          Keep(d->mimeData());
          d->setDropAction(Qt::CopyAction);
          d->accept();
        } else {
          m_seen.reset();
          d->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(e);
        COleDataObject live(d->mimeData());
        const QPoint p = d->position().toPoint();
        const CPoint at(p.x(), p.y());
        // Over X, another program's data can come back empty once the button
        // is up; the drop is then what the pointer agreed to a moment before.
        const bool fromLive = m_target->OnDragOver(m_wnd, &live, 0, at) & DROPEFFECT_COPY;
        COleDataObject seen(m_seen.get());
        COleDataObject& data = fromLive ? live : seen;
        const bool agreed = fromLive || (m_seen && (m_target->OnDragOver(m_wnd, &seen, 0, at) & DROPEFFECT_COPY));
        if (agreed && m_target->OnDrop(m_wnd, &data, DROPEFFECT_COPY, at)) {
          d->setDropAction(Qt::CopyAction);
          d->accept();
        } else {
          d->ignore();
        }
        return true;
      }
      case QEvent::DragLeave: m_seen.reset(); return true;
      default: return false;
    }
  }

 private:
  // A copy of what the drag over this window carried when it was accepted.
  void Keep(const QMimeData* mime) {
    m_seen = std::make_unique<QMimeData>();
    for (const QString& f : mime->formats()) {
      const QVariant held = Held(*mime, f);
      if (held.metaType().id() == QMetaType::QColor) {
        m_seen->setColorData(held);
      } else {
        m_seen->setData(f, mime->data(f));
      }
    }
    if (mime->hasText()) m_seen->setText(mime->text());
  }
  std::unique_ptr<QMimeData> m_seen;
  COleDropTarget* m_target;
  CWnd* m_wnd;
};

}  // namespace

UINT RegisterClipboardFormat(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  auto& formats = Formats();
  const auto it = formats.find(name);
  if (it != formats.end()) return it->second;
  // Registered formats take ids from 0xC000 up, as the window system does.
  const UINT id = UINT(0xC000 + formats.size());
  formats.emplace(name, id);
  return id;
}

BOOL COleDataObject::IsDataAvailable(UINT format) const {
  std::string ignored;
  return GetData(format, &ignored);
}

BOOL COleDataObject::GetData(UINT format, std::string* bytes) const {
  if (m_data == nullptr) return FALSE;
  if (format == CF_TEXT) {
    QString text;
    if (!DraggedText(*m_data, &text)) return FALSE;
    *bytes = QStringToCp932(text);
    return TRUE;
  }
  const std::string name = FormatName(format);
  if (name.empty()) return FALSE;
  const QString mime = QString::fromLatin1(name.c_str());
  if (!m_data->hasFormat(mime)) return FALSE;
  // A color held as one is its eight bytes; every other payload the bytes
  // that came.
  if (name == kColorMime) {
    const QVariant held = Held(*m_data, mime);
    if (held.metaType().id() == QMetaType::QColor) {
      *bytes = ColorBytes(held.value<QColor>());
      return TRUE;
    }
  }
  const QByteArray data = m_data->data(mime);
  if (data.isEmpty()) return FALSE;
  bytes->assign(data.constData(), std::size_t(data.size()));
  return TRUE;
}

COleDropTarget::~COleDropTarget() = default;

BOOL COleDropTarget::Register(CWnd* wnd) {
  QWidget* w = wnd != nullptr ? wnd->Impl()->widget.data() : nullptr;
  if (w == nullptr) return FALSE;
  w->setAcceptDrops(true);
  w->installEventFilter(new DropFilter(this, wnd, w));
  return TRUE;
}

void COleDataSource::CacheData(UINT format, std::string bytes) { m_data.emplace_back(format, std::move(bytes)); }

DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT okEffects) {
  if (!(okEffects & DROPEFFECT_COPY)) return DROPEFFECT_NONE;
  auto mime = std::make_unique<QMimeData>();
  for (const auto& [format, bytes] : m_data) {
    if (format == CF_TEXT) {
      mime->setText(Cp932ToQString(bytes));
      continue;
    }
    const std::string name = FormatName(format);
    if (name == kColorMime && bytes.size() == 8) {
      // As a color, which the toolkit turns into the bytes other programs
      // read, and reads back as a color within the program.
      std::uint16_t c[4];
      std::memcpy(c, bytes.data(), sizeof c);
      mime->setColorData(QColor::fromRgba64(c[0], c[1], c[2], c[3]));
    } else if (!name.empty()) {
      mime->setData(QString::fromLatin1(name.c_str()), QByteArray(bytes.data(), qsizetype(bytes.size())));
    }
  }
  return CurrentDragCarrier().Carry(std::move(mime)) ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

void DispatchDragPress(CWnd* dialog, WPARAM wParam, LPARAM lParam) {
  g_dragging = true;
  dialog->Dispatch(WM_PARENTNOTIFY, wParam, lParam);
  g_dragging = false;
}

BOOL DragDetect(HWND wnd, POINT) { return wnd != nullptr && g_dragging ? TRUE : FALSE; }
