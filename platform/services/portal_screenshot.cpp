#include "platform/services/private/portal_screenshot.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <vector>

#include "platform/services/private/pick_trace.h"
#include "platform/services/private/portal_color_pick.h"
#include "platform/services/private/screenshot_image.h"
#include "platform/session/private/monitor_list.h"
#include "platform/session/screen.h"
#include "platform/toolkit/private/modal.h"

namespace {

// No screenshot file is larger (a PNG of 16384 x 16384 pixels compresses
// far below it); a file that is, is not one.
constexpr qint64 kLargestFile = qint64(1) << 30;

// How long a compositor may keep showing a window that the program has
// closed, animating it away.
constexpr int kClosedWindowGoneMs = 500;

// Runs events for `ms`, the user's input held as while the desktop is
// asked; false when the user gave up with Esc meanwhile.
bool PauseForTheCompositor(int ms) {
  ModalRun run;
  QTimer paused;
  paused.setSingleShot(true);
  QObject::connect(&paused, &QTimer::timeout, &paused, [&run] { run.Done(1); });
  paused.start(ms);
  return run.Wait([&run] { run.Done(0); }) == 1;
}

// The file a screenshot answer names, read and removed. Only a file:// uri
// of this machine naming a regular file (not a link) is read, and only that
// file is removed; it was made for this request, and a picture of the
// user's whole desktop must not stay behind.
int ReadScreenshotFile(const QString& uri, QByteArray* bytes) {
  const QUrl url(uri, QUrl::StrictMode);
  if (!url.isValid() || url.scheme() != QLatin1String("file") ||
      !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
    return SCREENSHOT_BAD_FILE;
  }
  const QByteArray path = QFile::encodeName(url.toLocalFile());
  if (path.isEmpty()) return SCREENSHOT_BAD_FILE;
  const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return SCREENSHOT_BAD_FILE;
  struct stat opened {};
  struct stat named {};
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_size > kLargestFile) {
    close(fd);
    return SCREENSHOT_BAD_FILE;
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
  return read ? SCREENSHOT_TAKEN : SCREENSHOT_BAD_FILE;
}

// The image decoded on a thread of its own while the program's events run
// (a desktop of several monitors takes a while, longer on a busy machine):
// the compositor's pings are answered meanwhile, or it says the program
// does not respond, and the windows repaint. The user's input is held as
// while the desktop was asked; Esc gives the pick up once the image is
// done, as there is no stopping the decoder halfway.
int DecodeWhileEventsRun(const QByteArray& bytes, const QSize& size, QImage* image) {
  bool decoded = false;
  QThread* decoder = QThread::create([&] { decoded = DecodeScreenshotPng(bytes, size, image); });
  ModalRun run;
  bool givenUp = false;
  QObject done;
  QObject::connect(decoder, &QThread::finished, &done, [&run] { run.Done(0); });
  decoder->start();
  run.Wait([&givenUp] { givenUp = true; });
  decoder->wait();
  delete decoder;
  if (givenUp) return SCREENSHOT_CANCELLED;
  return decoded ? SCREENSHOT_TAKEN : SCREENSHOT_BAD_IMAGE;
}

// The image the screenshot's bytes hold, judged by the size its header
// gives before anything is decoded: a picture larger than any desktop's, or
// one that fits the monitors' layout at no one factor, is refused without
// the memory decoding it would take.
int DecodeScreenshot(const QByteArray& bytes, const std::vector<RECT>& logical, QImage* image, double* factor,
                     std::vector<RECT>* device, QSize* size) {
  *size = PngHeaderSize(bytes);
  if (!size->isValid()) return SCREENSHOT_BAD_IMAGE;
  if (size->width() > kLargestScreenshotSide || size->height() > kLargestScreenshotSide) return SCREENSHOT_TOO_LARGE;
  if (!FitScreenshot(size->width(), size->height(), logical, factor, device)) return SCREENSHOT_UNFIT;
  return DecodeWhileEventsRun(bytes, *size, image);
}

// Why a screenshot that came was not shown, on stderr: the desktop's
// picker runs instead, which the user sees, but not why.
void SayWhyRefused(int outcome, const QSize& size) {
  const char* why = nullptr;
  switch (outcome) {
    case SCREENSHOT_BAD_FILE: why = "the answer named no regular local file that could be read"; break;
    case SCREENSHOT_BAD_IMAGE: why = "the file holds no whole PNG image"; break;
    case SCREENSHOT_TOO_LARGE: why = "the image is larger than 16384 x 16384 pixels"; break;
    case SCREENSHOT_UNFIT: why = "the image's size fits the monitors at no one scale"; break;
    default: return;
  }
  if (size.isValid()) {
    std::fprintf(stderr, "velorin: screenshot of %d x %d refused: %s\n", size.width(), size.height(), why);
  } else {
    std::fprintf(stderr, "velorin: screenshot refused: %s\n", why);
  }
}

// The portal's answer: the file it names read into `bytes`. `waitShown`
// says whether the program's waiting window stood on the screen meanwhile.
int AskForScreenshot(HWND owner, const DesktopWaitTexts* wait, QByteArray* bytes, bool* waitShown) {
  QVariantMap options;
  options.insert(QStringLiteral("interactive"), false);
  PortalRequest request(QDBusConnection::sessionBus(), ParentWindowOf(owner));
  const PortalAnswer answer = request.Ask(QStringLiteral("Screenshot"), options, 1, WidgetOf(owner),
                                          WaitText(wait, false), WaitText(wait, true));
  *waitShown = answer.waitShown;
  switch (answer.outcome) {
    case PORTAL_ANSWERED: return ReadScreenshotFile(answer.results.value(QStringLiteral("uri")).toString(), bytes);
    // Asked without asking the user, the desktop may still answer
    // "cancelled" by itself (KDE's does when ~/Pictures is missing): only
    // the user's own giving up ends the pick; else its picker is asked.
    case PORTAL_CANCELLED: return answer.givenUp ? SCREENSHOT_CANCELLED : SCREENSHOT_REFUSED;
    case PORTAL_GONE: return SCREENSHOT_PORTAL_GONE;
    default: return SCREENSHOT_REFUSED;
  }
}

// The screenshot, taken again when the program's waiting window may be in
// it (the desktop took its time, or asked the user first): a picture of a
// window that is gone once the frozen desktop appears must not be picked
// from. The first file is read and removed all the same. The second request
// is asked once the compositor has let the window go: it animates a closing
// window for a while (GNOME Shell 43: 150 ms, only then painting the
// desktop without it; GnomeQuestionTest shows it). Taken once again at
// most, so that a desktop that is always slow is not asked without end.
int AskForScreenshotWithoutTheWaitingWindow(HWND owner, const DesktopWaitTexts* wait, QByteArray* bytes) {
  bool waitShown = false;
  const int outcome = AskForScreenshot(owner, wait, bytes, &waitShown);
  if (outcome != SCREENSHOT_TAKEN || !waitShown) return outcome;
  *bytes = QByteArray();
  if (TracingPicks()) std::fprintf(stderr, "velorin: pick: the waiting window was shown: the screenshot is taken again\n");
  if (!PauseForTheCompositor(kClosedWindowGoneMs)) return SCREENSHOT_CANCELLED;
  return AskForScreenshot(owner, wait, bytes, &waitShown);
}

void TraceRefusal(const Screenshot& shot, qint64 ms) {
  std::fprintf(stderr, "velorin: pick: no frozen desktop (%d) after %lld ms, screens", shot.outcome, (long long)ms);
  for (const RECT& r : shot.logical) std::fprintf(stderr, " %d,%d %dx%d", r.left, r.top, r.right - r.left, r.bottom - r.top);
  std::fprintf(stderr, "\n");
}

}  // namespace

Screenshot TakeScreenshot(HWND owner, const DesktopWaitTexts* wait) {
  QElapsedTimer clock;
  clock.start();
  if (TracingPicks()) std::fprintf(stderr, "velorin: pick: memory before the screenshot %ld kB\n", ResidentKb());
  Screenshot shot;
  QByteArray bytes;
  shot.outcome = AskForScreenshotWithoutTheWaitingWindow(owner, wait, &bytes);
  for (const ScaledMonitor& s : ToolkitScreenFacts()) shot.logical.push_back(s.logical);
  QSize size(-1, -1);
  if (shot.outcome == SCREENSHOT_TAKEN) {
    shot.outcome = DecodeScreenshot(bytes, shot.logical, &shot.image, &shot.factor, &shot.device, &size);
  }
  bytes = QByteArray();
  SayWhyRefused(shot.outcome, size);
  if (shot.outcome != SCREENSHOT_TAKEN) {
    shot.image = QImage();
    if (TracingPicks()) TraceRefusal(shot, clock.elapsed());
  } else if (TracingPicks()) {
    std::fprintf(stderr, "velorin: pick: screenshot %dx%d answered %lld ms after the press\n", size.width(),
                 size.height(), (long long)clock.elapsed());
  }
  return shot;
}
