// Start-up time: from launching the built program to its first painted
// window, on an X server of our own (Xvfb, no window manager). The window
// counts as painted once palette 2's preview shows its blue background.
//
//   startup_bench PATH_TO_VELORIN [RUNS]
//
// Prints one line: the median, fastest and slowest of RUNS launches (after
// one launch that warms the disk and font caches, not counted).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

pid_t g_xvfb = -1;

void StopXvfb() {
  if (g_xvfb > 0) {
    kill(g_xvfb, SIGTERM);
    waitpid(g_xvfb, nullptr, 0);
    g_xvfb = -1;
  }
}

// Starts Xvfb on display :n; returns true once it accepts clients. Xvfb
// reports the number on the pipe when ready and exits if the display is taken.
bool StartXvfb(int n) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  g_xvfb = fork();
  if (g_xvfb == 0) {
    close(fds[0]);
    const std::string num = ":" + std::to_string(n), fd = std::to_string(fds[1]);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    execlp("Xvfb", "Xvfb", num.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
           "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char buf[16] = {};
  const ssize_t got = read(fds[0], buf, sizeof buf - 1);
  close(fds[0]);
  if (got > 0) return true;
  waitpid(g_xvfb, nullptr, 0);
  g_xvfb = -1;
  return false;
}

// Our own server on a display well away from the low numbers a desktop, or a
// server of the host that shares our sockets, may hold; a display whose
// connection fails anyway is given up for the next one.
Display* OpenPrivateDisplay(std::string& display) {
  for (int n = 200; n < 300; ++n) {
    if (access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0) continue;
    if (!StartXvfb(n)) continue;
    display = ":" + std::to_string(n);
    if (Display* dpy = XOpenDisplay(display.c_str())) return dpy;
    StopXvfb();
  }
  return nullptr;
}

// True when a viewable top-level window shows palette 2's blue in its top
// part, where the previews are.
bool BluePainted(Display* dpy) {
  Window root = DefaultRootWindow(dpy), parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(dpy, root, &root, &parent, &children, &count)) return false;
  bool found = false;
  for (unsigned i = 0; i < count && !found; ++i) {
    XWindowAttributes attrs;
    if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable) continue;
    if (attrs.width < 50 || attrs.height < 50) continue;
    const int h = attrs.height * 2 / 5;
    XImage* img = XGetImage(dpy, children[i], 0, 0, unsigned(attrs.width), unsigned(h), AllPlanes, ZPixmap);
    if (img == nullptr) continue;
    for (int y = 0; y < h && !found; ++y) {
      for (int x = 0; x < attrs.width; ++x) {
        const unsigned long p = XGetPixel(img, x, y);
        if ((p & img->red_mask) == 0 && (p & img->green_mask) == 0 && (p & img->blue_mask) == img->blue_mask) {
          found = true;
          break;
        }
      }
    }
    XDestroyImage(img);
  }
  if (children != nullptr) XFree(children);
  return found;
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }  // a window may vanish while we look at it

// One launch; milliseconds to the first painted window, or -1.
double Launch(Display* dpy, const std::string& display, const char* program) {
  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("QT_QPA_PLATFORM");
    unsetenv("WAYLAND_DISPLAY");
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  double ms = -1;
  while (Clock::now() - start < std::chrono::seconds(30)) {
    if (BluePainted(dpy)) {
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
    if (waitpid(child, nullptr, WNOHANG) == child) return -1;  // ended without a window
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  kill(child, SIGTERM);
  for (int i = 0; i < 200 && waitpid(child, nullptr, WNOHANG) != child; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  // Wait until the window is gone, so the next launch starts on an empty screen.
  for (int i = 0; i < 200 && BluePainted(dpy); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_VELORIN [RUNS]\n", argv[0]);
    return 2;
  }
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
  std::string display;
  Display* dpy = OpenPrivateDisplay(display);
  if (dpy == nullptr) {
    std::fprintf(stderr, "startup_bench: could not start an X server of our own (Xvfb on :200 to :299)\n");
    return 1;
  }
  XSetErrorHandler(IgnoreXErrors);

  std::vector<double> times;
  bool failed = Launch(dpy, display, argv[1]) < 0;  // warm-up
  for (int i = 0; i < runs && !failed; ++i) {
    const double ms = Launch(dpy, display, argv[1]);
    if (ms < 0) failed = true;
    times.push_back(ms);
  }
  XCloseDisplay(dpy);
  StopXvfb();
  if (failed) {
    std::fprintf(stderr, "startup_bench: the program showed no painted window\n");
    return 1;
  }
  std::sort(times.begin(), times.end());
  std::printf("BM_StartupToFirstPaint  median %.1f ms  min %.1f ms  max %.1f ms  (%d launches)\n",
              times[times.size() / 2], times.front(), times.back(), runs);
  return 0;
}
