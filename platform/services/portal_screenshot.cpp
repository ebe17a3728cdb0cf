#include "platform/services/portal_screenshot.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/services/private/portal_color_pick.h"
#include "platform/services/private/screenshot_image.h"
#include "platform/session/private/frozen_screen.h"
#include "platform/toolkit/private/frozen_view.h"

namespace {

// No screenshot file is larger (a PNG of 16384 x 16384 pixels compresses
// far below it); a file that is, is not one.
constexpr qint64 kLargestFile = qint64(1) << 30;
// How long the frozen desktop may take to draw before the capture starts
// anyway.
constexpr int kDrawWaitMs = 2000;

std::unique_ptr<FrozenScreen> g_screen;
std::unique_ptr<FrozenView> g_view;

// The time from the press to the frozen desktop, and the memory around a
// capture, on stderr when VELORIN_TRACE_PICK is set (to anything but 0).
bool Tracing() {
  static const bool on = [] {
    const char* v = std::getenv("VELORIN_TRACE_PICK");
    return v != nullptr && *v != '\0' && std::string(v) != "0";
  }();
  return on;
}

long ResidentKb() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  const bool ok = std::fscanf(f, "%ld %ld", &pages, &resident) == 2;
  std::fclose(f);
  return ok ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The file a screenshot answer names, read and removed. Only a file:// uri
// of this machine naming a regular file (not a link) is read, and only that
// file is removed; it was made for this request, and a picture of the
// user's whole desktop must not stay behind.
int ReadScreenshotFile(const QString& uri, QByteArray* bytes) {
  const QUrl url(uri, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("file") ||
      !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
    return FREEZE_BAD_FILE;
  }
  const QByteArray path = QFile::encodeName(url.toLocalFile());
  if (path.isEmpty()) return FREEZE_BAD_FILE;
  const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return FREEZE_BAD_FILE;
  struct stat opened {};
  struct stat named {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > kLargestFile) {
    close(fd);
    return FREEZE_BAD_FILE;
  }
  // Removed at once, and only if the name still means the file opened.
  if (lstat(path.constData(), &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
    unlink(path.constData());
  }
  QFile file;
  bool read = file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
  if (read) {
    *bytes = file.read(kLargestFile + 1);
    read = bytes->size() <= kLargestFile;
    file.close();
  } else {
    close(fd);
  }
  return read ? FREEZE_SHOWN : FREEZE_BAD_FILE;
}

// The image the screenshot's bytes hold, judged by the size its header
// gives before anything is decoded: a picture larger than any desktop's, or
// one that fits the monitors' layout at no one factor, is refused without
// the memory decoding it would take.
int DecodeScreenshot(const QByteArray& bytes, const std::vector<RECT>& logical, QImage* image, double* factor,
                     std::vector<RECT>* device, QSize* size) {
  *size = PngHeaderSize(bytes);
  if (!size->isValid()) return FREEZE_BAD_IMAGE;
  if (size->width() > kLargestScreenshotSide || size->height() > kLargestScreenshotSide) return FREEZE_TOO_LARGE;
  if (!FitScreenshot(size->width(), size->height(), logical, factor, device)) return FREEZE_UNFIT;
  return DecodeScreenshotPng(bytes, *size, image) ? FREEZE_SHOWN : FREEZE_BAD_IMAGE;
}

// Why a screenshot that came was not shown, on stderr: the desktop's
// picker runs instead, which the user sees, but not why.
void SayWhyRefused(int outcome, const QSize& size) {
  const char* why = nullptr;
  switch (outcome) {
    case FREEZE_BAD_FILE: why = "the answer named no regular local file that could be read"; break;
    case FREEZE_BAD_IMAGE: why = "the file holds no whole PNG image"; break;
    case FREEZE_TOO_LARGE: why = "the image is larger than 16384 x 16384 pixels"; break;
    case FREEZE_UNFIT: why = "the image's size fits the monitors at no one scale"; break;
    default: return;
  }
  if (size.isValid()) {
    std::fprintf(stderr, "velorin: screenshot of %d x %d refused: %s\n", size.width(), size.height(), why);
  } else {
    std::fprintf(stderr, "velorin: screenshot refused: %s\n", why);
  }
}

// The toolkit's screens in logical pixels, the primary first.
std::vector<RECT> LogicalScreens() {
  QList<QScreen*> screens = QGuiApplication::screens();
  std::stable_partition(screens.begin(), screens.end(),
                        [](QScreen* s) { return s == QGuiApplication::primaryScreen(); });
  std::vector<RECT> out;
  for (const QScreen* s : screens) {
    const QRect g = s->geometry();
    out.push_back(RECT{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
  }
  return out;
}

}  // namespace

int FreezeDesktop(HWND owner, const DesktopWaitTexts* wait) {
  QElapsedTimer clock;
  clock.start();
  if (Tracing()) std::fprintf(stderr, "velorin: pick: memory before the screenshot %ld kB\n", ResidentKb());
  ThawDesktop();
  QVariantMap options;
  options.insert(QStringLiteral("interactive"), false);
  int outcome;
  QByteArray bytes;
  {
    PortalRequest request(QDBusConnection::sessionBus(), ParentWindowOf(owner));
    const PortalAnswer answer = request.Ask(QStringLiteral("Screenshot"), options, 1, WidgetOf(owner),
                                            WaitText(wait, false), WaitText(wait, true));
    if (answer.outcome == PORTAL_CANCELLED) {
      outcome = FREEZE_CANCELLED;
    } else if (answer.outcome != PORTAL_ANSWERED) {
      outcome = FREEZE_REFUSED;
    } else {
      outcome = ReadScreenshotFile(answer.results.value(QStringLiteral("uri")).toString(), &bytes);
    }
  }
  const qint64 answered = clock.elapsed();
  QImage image;
  const std::vector<RECT> logical = LogicalScreens();
  double factor = 1;
  std::vector<RECT> device;
  QSize size(-1, -1);
  if (outcome == FREEZE_SHOWN) outcome = DecodeScreenshot(bytes, logical, &image, &factor, &device, &size);
  bytes = QByteArray();
  SayWhyRefused(outcome, size);
  if (outcome != FREEZE_SHOWN) {
    if (Tracing()) {
      std::fprintf(stderr, "velorin: pick: no frozen desktop (%d) after %lld ms, image %dx%d, screens", outcome,
                   (long long)clock.elapsed(), image.width(), image.height());
      for (const RECT& r : logical) std::fprintf(stderr, " %d,%d %dx%d", r.left, r.top, r.right - r.left, r.bottom - r.top);
      std::fprintf(stderr, "\n");
    }
    return outcome;
  }
  g_screen = std::make_unique<FrozenScreen>(std::move(image), logical, std::move(device), factor);
  SetFrozenScreen(g_screen.get());
  g_view = std::make_unique<FrozenView>(g_screen.get());
  const int shown = g_view->Show(kDrawWaitMs);
  if (shown == FROZEN_GIVEN_UP || shown == FROZEN_NOT_SHOWN) {
    ThawDesktop();
    return shown == FROZEN_GIVEN_UP ? FREEZE_CANCELLED : FREEZE_REFUSED;
  }
  if (Tracing()) {
    std::fprintf(stderr,
                 "velorin: pick: frozen desktop %dx%d at factor %.4g on %zu monitors: answer %lld ms, on screen "
                 "%lld ms after the press%s\n",
                 size.width(), size.height(), factor, logical.size(), (long long)answered, (long long)clock.elapsed(),
                 shown == FROZEN_DRAWN ? "" : " (not yet drawn)");
  }
  return FREEZE_SHOWN;
}

void ThawDesktop() {
  if (g_screen == nullptr && g_view == nullptr) return;
  SetFrozenScreen(nullptr);
  g_view.reset();
  g_screen.reset();
  // The allocator keeps a freed block this large for the next one (its
  // threshold for mapping memory of its own grows to it); the image is
  // given back to the system now.
  malloc_trim(0);
  if (Tracing()) std::fprintf(stderr, "velorin: pick: memory after the capture %ld kB\n", ResidentKb());
}
