// The capture window in a sway session, the program native on Wayland and
// on XWayland: how long from a pointer move to the first frame the
// compositor presents that shows the pixel under the pointer's new place in
// the swatch. The desktop is the sway suite's: headless, a background whose
// every pixel names its place, a virtual pointer, the portal's screenshot
// frozen under the capture.
//
// The frame is seen where the user sees it, on the output: frame_watch asks
// sway (wlr-screencopy) for every frame that changed anything, one pixel of
// it, the swatch's middle, and keeps its presentation time (CLOCK_MONOTONIC,
// as the move's). A whole screenshot (grim) takes longer than a frame, and
// the program's own trace would leave out the compositor's part.
//
//   sway_latency_bench [--moves N] [--seed S] [--scales 1,2] PROGRAM
//
// Median, 95th percentile and maximum per session; beside them the time
// from each timed move to sway's next frame of any kind, the share a
// compositor presenting once a refresh (60 Hz here) takes whatever the
// program does. Times are never judged:
// the exit status says only whether every move was shown within two
// seconds and the session worked; 77 when this machine cannot run sway.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/pointer_latency.h"
#include "res/resource.h"
#include "tests/e2e/template_rects.h"
#include "tests/sway/line_client.h"
#include "tests/sway/sway_desktop.h"

namespace {

using bench::Figures;
using bench::Point;

struct Session {
  const char* name;
  int scale;
  bool native;
};

// Logical 1280 x 720 at either scale: room for the pointer beside the
// main dialog, the capture window in the other half.
sway::Output OutputAt(int scale) { return scale == 1 ? sway::Output{1280, 720} : sway::Output{2560, 1440}; }

long long NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

std::string Hex(const e2e::Rgb& c) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X%02X", c.r, c.g, c.b);
  return text;
}

// The middle of a square of 16 x 16 device pixels of `color`: the swatch,
// which is larger; the magnifier shows a pixel as a block of 12 x 12 logical
// pixels at most, and the background has each color once.
bool FindSquare(const e2e::Screenshot& shot, int width, int height, const e2e::Rgb& color, Point* middle) {
  for (int y = 0; y + 16 <= height; ++y) {
    for (int x = 0; x + 16 <= width; ++x) {
      bool all = true;
      for (int j = 0; j < 16 && all; ++j) {
        for (int i = 0; i < 16 && all; ++i) all = shot.At(x + i, y + j) == color;
      }
      if (all) {
        *middle = Point{x + 8, y + 8};
        return true;
      }
    }
  }
  return false;
}

class Run {
 public:
  Run(const Session& session, const std::string& exe) : session_(session), exe_(exe) {}
  ~Run() {
    watch_.Stop();
    if (program_ > 0) e2e::Stop(program_);
    desktop_.Shutdown();
  }

  // Empty on success, else what went wrong. `next` gets the first frame
  // after every timed move.
  std::string Measure(int moves, unsigned seed, bench::Kinds* figures, Figures* next) {
    next_ = next;
    if (std::string failed = desktop_.Start({OutputAt(session_.scale)}, session_.scale); !failed.empty())
      return failed;
    if (std::string failed = StartProgram(); !failed.empty()) return failed;
    random_.seed(seed);
    Point at = Somewhere();
    Point swatch;
    if (std::string failed = OpenCapture(at, &swatch); !failed.empty()) return failed;
    // sway's screencopy names logical pixels of the output.
    const std::string ready = watch_.Start({FRAME_WATCH_EXE}, desktop_.ClientEnv(), desktop_.dir() + "/watch.log");
    if (ready != "ready") return "frame_watch did not start: " + e2e::ReadFile(desktop_.dir() + "/watch.log");
    std::ostringstream watch;
    watch << "watch " << swatch.x / session_.scale << " " << swatch.y / session_.scale;
    if (const std::string ok = watch_.Command(watch.str()); ok != "ok") return "frame_watch: " + ok;

    bench::Moves m;
    m.somewhere = [&] { return Somewhere(); };
    m.near = [&](Point from) { return Near(from); };
    m.move = [&](Point p) { desktop_.MovePointer(p.x, p.y); };
    m.timed = [&](Point to, Figures* f) { Timed(to, f); };
    bench::Run(m, moves, random_, at, figures);
    return "";
  }

  std::string Logs() const {
    return "--- program ---\n" + e2e::ReadFile(log_) + "--- session ---\n" + desktop_.Logs();
  }

 private:
  std::string StartProgram() {
    std::vector<std::string> env = desktop_.ClientEnv();
    if (session_.native) env.push_back("QT_QPA_PLATFORM=wayland");
    log_ = desktop_.dir() + "/velorin.log";
    program_ = e2e::Spawn({exe_}, env, log_);
    const bool up = e2e::WaitUntil(
        [&] {
          for (const sway::View& v : desktop_.Views()) {
            if (v.pid == program_ && v.name == "\"Velorin\"" && v.rect.x == 0 && v.rect.y == 0) main_ = v.rect;
          }
          return main_.w > 0;
        },
        e2e::Seconds(20));
    return up ? "" : "no main dialog at the top left";
  }

  // 画面の色 clicked, and the pointer on `at` until the capture's swatch
  // shows its pixel, which is then at `swatch` (device pixels).
  std::string OpenCapture(Point at, Point* swatch) {
    const e2e::Du button = e2e::MainControl(IDC_SCREENCOLOR), dialog = e2e::MainDialog();
    const int s = session_.scale;
    const int bx = (main_.x + (button.x + button.w / 2) * main_.w / dialog.w) * s;
    const int by = (main_.y + (button.y + button.h / 2) * main_.h / dialog.h) * s;
    desktop_.MovePointer(bx + 3, by + 3);
    desktop_.MovePointer(bx, by);
    desktop_.Click();
    // The portal's screenshot holds the cursor where it stands when taken,
    // on the button: the pointer stays there until the capture is up.
    if (!e2e::WaitUntil([&] { return CaptureShown(); }, e2e::Seconds(30))) return "the capture did not open";
    const e2e::Rgb want = sway::Pattern(at.x, at.y);
    const bool shown = e2e::WaitUntil(
        [&] {
          // From beside it: the frozen desktop sees the pointer move.
          desktop_.MovePointer(at.x + 3, at.y + 3);
          desktop_.MovePointer(at.x, at.y);
          return FindSquare(desktop_.Shoot(), desktop_.width(), desktop_.height(), want, swatch);
        },
        e2e::Seconds(30));
    if (!shown) return "the swatch never showed the pixel under the pointer";
    // Let the capture window's move to the other half settle.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return "";
  }

  // Natively the frozen desktop is a window of the program's own in sway's
  // tree, full screen; on XWayland it and the capture window are X windows
  // sway does not list, beside the main dialog.
  bool CaptureShown() const {
    if (!session_.native) {
      const e2e::RunResult r = e2e::Run({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(program_)},
                                        desktop_.ClientEnv(), e2e::Seconds(5));
      return std::count(r.out.begin(), r.out.end(), '\n') > 2;
    }
    int windows = 0;
    for (const sway::View& v : desktop_.Views()) {
      if (v.pid == program_ && (v.fullscreen || ++windows > 1)) return true;
    }
    return false;
  }

  // The pointer stays in the output's left half, off the main dialog, so
  // that the capture window stands still in the right one. On XWayland at
  // scale 2 the X screen is logical: only even device pixels are named.
  bool OnBackground(Point p) const {
    const int s = session_.scale, margin = 40 * s;
    const e2e::Rect d{main_.x * s, main_.y * s, main_.w * s, main_.h * s};
    const bool reachable = session_.native || (p.x % s == 0 && p.y % s == 0);
    return reachable && p.x >= 20 && p.x < desktop_.width() / 2 - 20 && p.y >= 20 && p.y < desktop_.height() - 20 &&
           !(p.x >= d.x - margin && p.x < d.x + d.w + margin && p.y >= d.y - margin && p.y < d.y + d.h + margin);
  }

  Point Somewhere() {
    std::uniform_int_distribution<int> xs(20, desktop_.width() / 2 - 20), ys(20, desktop_.height() - 20);
    Point p;
    do {
      p = Point{xs(random_), ys(random_)};
    } while (!OnBackground(p));
    return p;
  }

  Point Near(Point from) {
    std::uniform_int_distribution<int> step(-20, 20);
    Point p;
    do {
      p = Point{from.x + step(random_), from.y + step(random_)};
    } while (!OnBackground(p) || p == from);
    return p;
  }

  // The move to `to` timed until the swatch shows it, and until the first
  // frame after it at all (the cursor moved), which is the part no program
  // can shorten: sway presents at most once a refresh.
  void Timed(Point to, Figures* f) {
    const long long start = NowNs();
    desktop_.MovePointer(to.x, to.y);
    const std::string since = " " + std::to_string(start);
    Record(watch_.Command("first " + Hex(sway::Pattern(to.x, to.y)) + since, e2e::Seconds(5)), start, f);
    Record(watch_.Command("next" + since, e2e::Seconds(5)), start, next_);
  }

  static void Record(const std::string& answer, long long start, Figures* f) {
    long long presented = 0;
    if (std::sscanf(answer.c_str(), "%lld", &presented) == 1 && presented >= start) {
      f->ms.push_back(double(presented - start) / 1e6);
    } else {
      ++f->missed;
    }
  }

  const Session session_;
  const std::string exe_;
  sway::Desktop desktop_;
  sway::LineClient watch_;
  pid_t program_ = -1;
  std::string log_;
  e2e::Rect main_;
  std::mt19937 random_;
  Figures* next_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  int moves = 200;
  unsigned seed = 1;
  std::vector<int> scales = {1, 2};
  std::string exe;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--moves" && i + 1 < argc) {
      moves = std::max(1, std::atoi(argv[++i]));
    } else if (a == "--seed" && i + 1 < argc) {
      seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
    } else if (a == "--scales" && i + 1 < argc) {
      scales.clear();
      std::istringstream list(argv[++i]);
      for (std::string s; std::getline(list, s, ',');) {
        if (s == "1" || s == "2") scales.push_back(std::stoi(s));
      }
    } else {
      exe = a;
    }
  }
  if (exe.empty() || scales.empty()) {
    std::fprintf(stderr, "usage: %s [--moves N] [--seed S] [--scales 1,2] PROGRAM\n", argv[0]);
    return 2;
  }
  if (access(exe.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "%s is not a program\n", exe.c_str());
    return 2;
  }
  if (const std::string missing = sway::Desktop::Missing(); !missing.empty()) {
    std::fprintf(stderr, "no sway session here: %s\n", missing.c_str());
    return 77;
  }

  std::printf(
      "capture window in sway 1.7 headless (pixman, 60 Hz), logical 1280x720: from a pointer move (virtual pointer,\n"
      "at a random moment of the 50 ms tick) to the first frame presented with the new pixel in the swatch\n"
      "(screencopy); %d moves of each kind\n  %s\n",
      moves, exe.c_str());
  bool complete = true;
  for (const int scale : scales) {
    for (const bool native : {true, false}) {
      const Session session{native ? "native Wayland" : "XWayland", scale, native};
      Run run(session, exe);
      bench::Kinds k;
      Figures next;
      if (const std::string error = run.Measure(moves, seed, &k, &next); !error.empty()) {
        std::fprintf(stderr, "%s at scale %d: %s\n%s\n", session.name, scale, error.c_str(), run.Logs().c_str());
        return 1;
      }
      std::printf("  %s at scale %d\n", session.name, scale);
      complete = bench::Print(k, moves) && complete;
      bench::Print("sway's next frame after a move:", next, 2 * moves);
    }
  }
  return complete ? 0 : 1;
}
