// The capture window on a real X server (Xvfb with openbox): how long from
// a pointer move to the swatch showing the pixel under the pointer's new
// place. The root window is painted so that every pixel names its own
// position; XTest moves the pointer, at a random moment within the capture
// window's 50 ms tick, to a pixel on the background; the swatch is then read
// back from the server until it shows that pixel's color. Measured twice:
// for a pointer that stood still, and for the last move of a stroke of
// moves 8 ms apart, as a mouse sends them.
//
//   capture_latency_bench [--moves N] [--seed S] PROGRAM [PROGRAM...]
//
// Every program given runs in turn on the same server (another build, say,
// to compare): the median, 95th percentile and maximum of each are printed.
// Times are never judged: the exit status says only whether every move
// reached the swatch (within two seconds) and the session worked.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/pointer_latency.h"
#include "bench/x_capture.h"
#include "tests/e2e/x_session.h"

namespace {

using bench::Figures;
using bench::Kinds;
using bench::Millis;
using bench::Point;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Beyond any tick: a move not shown by then never is.
constexpr Millis kGiveUp(2000);
// Away from other displays the suites start.
constexpr int kFirstDisplay = 241;

// The background's color at (x, y), 0xRRGGBB: no two pixels of the screen
// share one.
unsigned long Background(int x, int y) {
  return (static_cast<unsigned long>(x & 0xFF) << 16) | (static_cast<unsigned long>(y & 0xFF) << 8) |
         static_cast<unsigned long>(((x >> 8) << 4) | (y >> 8));
}

// The server's own pixels: the root window painted, the pointer moved, the
// screen read back, on a connection of the bench's own.
class Server {
 public:
  ~Server() { Close(); }
  // Before the server goes.
  void Close() {
    if (display_ != nullptr) XCloseDisplay(display_);
    display_ = nullptr;
  }

  // Empty when connected with XTest and the background painted.
  std::string Open(const std::string& name) {
    display_ = XOpenDisplay(name.c_str());
    if (display_ == nullptr) return "cannot connect to " + name;
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display_, &event, &error, &major, &minor)) return "the X server has no XTEST extension";
    root_ = DefaultRootWindow(display_);
    const int screen = DefaultScreen(display_);
    if (DefaultDepth(display_, screen) != 24) return "the screen is not 24 bits deep";
    XImage* image =
        XCreateImage(display_, DefaultVisual(display_, screen), 24, ZPixmap, 0, nullptr, kWidth, kHeight, 32, 0);
    if (image == nullptr) return "out of memory";
    image->data = static_cast<char*>(std::malloc(size_t(image->bytes_per_line) * kHeight));
    if (image->data == nullptr) {
      XDestroyImage(image);
      return "out of memory";
    }
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) XPutPixel(image, x, y, Background(x, y));
    }
    // The pixmap stays while this connection does; the server keeps the
    // background after that anyway.
    const Pixmap pixmap = XCreatePixmap(display_, root_, kWidth, kHeight, 24);
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);
    XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, kWidth, kHeight);
    XFreeGC(display_, gc);
    XDestroyImage(image);
    XSetWindowBackgroundPixmap(display_, root_, pixmap);
    XClearWindow(display_, root_);
    XSync(display_, False);
    for (const Point p : {Point{5, 7}, Point{1919, 1079}, Point{700, 300}}) {
      if (Pixel(p) != Background(p.x, p.y)) return "the background did not take: the screen's colors are not 0xRRGGBB";
    }
    return "";
  }

  unsigned long Pixel(Point at) const {
    XImage* image = XGetImage(display_, root_, at.x, at.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return ~0ul;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  void MovePointer(Point to) const {
    XTestFakeMotionEvent(display_, -1, to.x, to.y, CurrentTime);
    XFlush(display_);
  }

  // The middle of a square of 16 x 16 pixels of `color`: the swatch, which
  // is larger; the magnifier shows a pixel as a block of 12 x 12 at most and
  // the background has each color once. False when there is none.
  bool FindSquare(unsigned long color, Point* middle) const {
    XImage* image = XGetImage(display_, root_, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    auto is = [&](int x, int y) { return (XGetPixel(image, x, y) & 0xFFFFFF) == color; };
    bool found = false;
    for (int y = 0; y + 16 <= kHeight && !found; ++y) {
      for (int x = 0; x + 16 <= kWidth && !found; ++x) {
        if (!is(x, y)) continue;
        found = true;
        for (int j = 0; j < 16 && found; ++j) {
          for (int i = 0; i < 16 && found; ++i) found = is(x + i, y + j);
        }
        if (found) *middle = Point{x + 8, y + 8};
      }
    }
    XDestroyImage(image);
    return found;
  }

 private:
  Display* display_ = nullptr;
  Window root_ = 0;
};

// Runs `exe` with its capture window open and moves the pointer `moves`
// times of each kind; empty on success, else what went wrong.
std::string Measure(e2e::XSession& x, const Server& server, const std::string& exe, int moves, unsigned seed,
                    Kinds* figures) {
  bench::Capture capture(x, exe);
  if (const std::string error = capture.Open(); !error.empty()) return error;
  e2e::WindowGeometry main;
  if (!x.Geometry(capture.window(), &main)) return "the main dialog has no geometry";
  // The pointer stays in the left half, so the capture window stands still
  // in the right one, and off the main dialog with its frame.
  const int margin = 40;
  auto onBackground = [&](Point p) {
    return p.x >= 20 && p.x < kWidth / 2 - 20 && p.y >= 20 && p.y < kHeight - 20 &&
           !(p.x >= main.client.x - margin && p.x < main.client.x + main.client.w + margin &&
             p.y >= main.client.y - margin && p.y < main.client.y + main.client.h + margin);
  };
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> xs(20, kWidth / 2 - 20), ys(20, kHeight - 20), step(-20, 20);
  auto somewhere = [&] {
    Point p;
    do {
      p = Point{xs(random), ys(random)};
    } while (!onBackground(p));
    return p;
  };
  // A step of a stroke: a few pixels on, to a pixel not shown just before.
  auto near = [&](Point from) {
    Point p;
    do {
      p = Point{from.x + step(random), from.y + step(random)};
    } while (!onBackground(p) || (p.x == from.x && p.y == from.y));
    return p;
  };

  Point at = somewhere();
  server.MovePointer(at);
  Point swatch;
  const bool seen =
      e2e::WaitUntil([&] { return server.FindSquare(Background(at.x, at.y), &swatch); }, e2e::Seconds(10));
  if (!seen)
    return "the swatch never showed the pixel under the pointer at (" + std::to_string(at.x) + ", " +
           std::to_string(at.y) + ")";
  // Let the window's move to the other half settle.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));

  // The time from the move to `to` to the swatch showing its pixel.
  auto shown = [&](Point to, Figures* f) {
    const unsigned long want = Background(to.x, to.y);
    const auto start = e2e::Clock::now();
    server.MovePointer(to);
    for (Millis waited(0); waited < kGiveUp; waited = e2e::Clock::now() - start) {
      if (server.Pixel(swatch) == want) {
        f->ms.push_back(Millis(e2e::Clock::now() - start).count());
        return;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ++f->missed;
  };
  bench::Moves m;
  m.somewhere = somewhere;
  m.near = near;
  m.move = [&](Point p) { server.MovePointer(p); };
  m.timed = shown;
  bench::Run(m, moves, random, at, figures);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  int moves = 200;
  unsigned seed = 1;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--moves" && i + 1 < argc) {
      moves = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--seed" && i + 1 < argc) {
      seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    } else {
      programs.push_back(a);
    }
  }
  if (programs.empty()) {
    std::fprintf(stderr, "usage: %s [--moves N] [--seed S] PROGRAM [PROGRAM...]\n", argv[0]);
    return 2;
  }
  for (const std::string& exe : programs) {
    if (access(exe.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "%s is not a program\n", exe.c_str());
      return 2;
    }
  }

  e2e::XSession x;
  x.SetScreenSize(kWidth, kHeight);
  x.SetFirstDisplay(kFirstDisplay);
  if (const std::string error = x.Start(); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::string display;
  for (const std::string& e : x.env()) {
    if (e.rfind("DISPLAY=", 0) == 0) display = e.substr(8);
  }
  Server server;
  if (const std::string error = server.Open(display); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }

  std::printf(
      "capture window on Xvfb %dx%d with openbox: from a pointer move (XTest, at a random moment of the 50 ms tick)\n"
      "to the swatch showing the new pixel, read back from the server; %d moves of each kind\n",
      kWidth, kHeight, moves);
  bool complete = true;
  for (const std::string& exe : programs) {
    Kinds k;
    if (const std::string error = Measure(x, server, exe, moves, seed, &k); !error.empty()) {
      std::fprintf(stderr, "%s: %s\n", exe.c_str(), error.c_str());
      return 1;
    }
    std::printf("  %s\n", exe.c_str());
    complete = bench::Print(k, moves) && complete;
  }
  server.Close();
  x.Shutdown();
  return complete ? 0 : 1;
}
