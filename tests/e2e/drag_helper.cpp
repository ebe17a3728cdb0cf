// Another program's drag source for the end-to-end drop test: a window that
// starts a drag when pressed, carrying a color as toolkits do
// (application/x-color), plain text, or the bytes of one MIME type alone.
//   drag_helper color RRGGBB | drag_helper text TEXT | drag_helper TYPE BYTES
// It prints "taken" or "refused" once the drag ends, then exits.
#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>

namespace {

class Source : public QWidget {
 public:
  Source(QString mode, QString payload) : m_mode(std::move(mode)), m_payload(std::move(payload)) {
    setWindowTitle(QStringLiteral("drag-helper"));
    resize(120, 120);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton) || m_started) return;
    m_started = true;
    auto* mime = new QMimeData;
    if (m_mode == QLatin1String("color")) {
      mime->setColorData(QColor(QStringLiteral("#") + m_payload));
    } else if (m_mode == QLatin1String("text")) {
      mime->setText(m_payload);
    } else {
      mime->setData(m_mode, m_payload.toUtf8());
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    std::printf("%s\n", action == Qt::CopyAction ? "taken" : "refused");
    std::fflush(stdout);
    QApplication::quit();
  }

 private:
  QString m_mode;
  QString m_payload;
  bool m_started = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: drag_helper color RRGGBB | drag_helper text TEXT | drag_helper TYPE BYTES\n");
    return 2;
  }
  Source source(QString::fromUtf8(argv[1]), QString::fromUtf8(argv[2]));
  source.show();
  return app.exec();
}
