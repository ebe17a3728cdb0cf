// Another program's drag source for the end-to-end drop test: a window that
// starts a drag when pressed, carrying a color as toolkits do
// (application/x-color) or plain text.
//   drag_helper color RRGGBB | drag_helper text TEXT
// It prints "taken" or "refused" once the drag ends, then exits.
#include <QApplication>
#include <QColor>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

class Source : public QWidget {
 public:
  Source(bool color, QString payload) : m_color(color), m_payload(std::move(payload)) {
    setWindowTitle(QStringLiteral("drag-helper"));
    resize(120, 120);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
  void mouseMoveEvent(QMouseEvent* e) override {
    if (!(e->buttons() & Qt::LeftButton) || m_started) return;
    m_started = true;
    auto* mime = new QMimeData;
    if (m_color) {
      mime->setColorData(QColor(QStringLiteral("#") + m_payload));
    } else {
      mime->setText(m_payload);
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const Qt::DropAction action = drag->exec(Qt::CopyAction);
    std::printf("%s\n", action == Qt::CopyAction ? "taken" : "refused");
    std::fflush(stdout);
    QApplication::quit();
  }

 private:
  bool m_color;
  QString m_payload;
  bool m_started = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 3 || (std::strcmp(argv[1], "color") != 0 && std::strcmp(argv[1], "text") != 0)) {
    std::fprintf(stderr, "usage: drag_helper color RRGGBB | drag_helper text TEXT\n");
    return 2;
  }
  Source source(std::strcmp(argv[1], "color") == 0, QString::fromUtf8(argv[2]));
  source.show();
  return app.exec();
}
