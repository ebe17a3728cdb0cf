// The capture window on a real X server (Xvfb with openbox) while the
// pointer stands still: how many X requests a 50 ms tick sends, read by
// Debian's xtrace between the program and the server, and how much CPU the
// program and the X server use per second of wall time (from /proc).
//
//   capture_x11_bench PATH_TO_VELORIN [SECONDS] [--max-requests-per-tick N]
//
// Prints the requests per tick with the most frequent ones, and the CPU
// figures. With --max-requests-per-tick the exit status says whether the
// count stayed within N (the count only; the times are never judged).
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/template_rects.h"
#include "tests/e2e/x_session.h"

namespace {

using e2e::Seconds;

// Generous: the program starts slowly behind the tracer on a loaded machine,
// and only a count is measured here, never a time.
const Seconds kWait(60);

// utime + stime of a process, in seconds.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), {});
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  // Fields from the state (3rd) on; utime and stime are the 14th and 15th.
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 14) utime = std::atof(field.c_str());
    if (i == 15) stime = std::atof(field.c_str());
  }
  return (utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The program on `display`, its capture window open with the pointer on
// the desktop background, still.
class Capture {
 public:
  Capture(e2e::XSession& x, const std::string& exe, const std::string& display, const std::string& log,
          bool traced = false)
      : x_(x) {
    std::vector<std::string> env;
    for (const std::string& e : x.env()) {
      if (e.rfind("DISPLAY=", 0) != 0) env.push_back(e);
    }
    env.push_back("DISPLAY=" + display);
    // The tracer cannot pass file descriptors, so the toolkit's shared
    // memory segments, which the server hands over as one, break the
    // connection behind it. A still tick draws nothing either way.
    if (traced) env.push_back("QT_X11_NO_MITSHM=1");
    pid_ = e2e::Spawn({exe}, env, log);
    log_ = log;
  }
  ~Capture() {
    if (pid_ <= 0) return;
    x_.Tool({"xdotool", "key", "Escape"});
    x_.Tool({"xdotool", "key", "Escape"});
    int status = 0;
    if (!e2e::WaitExit(pid_, Seconds(10), &status)) e2e::Stop(pid_);
  }
  pid_t pid() const { return pid_; }

  std::string Open() {
    std::istringstream ids(x_.Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velorin$"}, kWait).out);
    std::string main;
    ids >> main;
    if (main.empty()) return "no window named Velorin appeared; the program said:\n" + e2e::ReadFile(log_);
    x_.Tool({"xdotool", "windowactivate", "--sync", main});
    e2e::WindowGeometry g;
    if (!x_.Geometry(main, &g)) return "the main dialog has no geometry";
    const e2e::Du button = e2e::MainControl(IDC_SCREENCOLOR), dialog = e2e::MainDialog();
    const int bx = g.client.x + int(std::lround((button.x + button.w / 2.0) * g.client.w / dialog.w));
    const int by = g.client.y + int(std::lround((button.y + button.h / 2.0) * g.client.h / dialog.h));
    // A click that comes while the window is still settling may be lost:
    // clicked again if nothing opens.
    bool open = false;
    for (int attempt = 0; attempt < 3 && !open; ++attempt) {
      x_.Tool({"xdotool", "mousemove", "--sync", std::to_string(bx), std::to_string(by), "click", "1"});
      open = e2e::WaitUntil(
          [&] {
            const std::string list = x_.Tool({"xprop", "-root", "_NET_CLIENT_LIST"}).out;
            return std::count(list.begin(), list.end(), ',') >= 1;
          },
          Seconds(15));
    }
    if (!open) return "the capture window did not open";
    // Somewhere on the background, away from both windows; then let it
    // settle.
    x_.Tool({"xdotool", "mousemove", "--sync", std::to_string(x_.width() / 2), std::to_string(x_.height() - 40)});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return "";
  }

 private:
  e2e::XSession& x_;
  pid_t pid_ = -1;
  std::string log_;
};

// A display number nobody uses, for xtrace to listen on.
int FreeDisplay() {
  struct stat st;
  for (int n = 420; n < 520; ++n) {
    if (stat(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), &st) != 0 &&
        stat(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), &st) != 0)
      return n;
  }
  return -1;
}

// The requests in xtrace's lines, by name.
std::map<std::string, int> Requests(const std::string& text) {
  std::map<std::string, int> out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // "000:<:0012: 12: Request(43): GetInputFocus"; a client's requests are
    // the lines it sends ("<"), replies and events come back (">").
    const size_t at = line.find("Request(");
    if (line.find(":<:") == std::string::npos || at == std::string::npos) continue;
    const size_t name = line.find("): ", at);
    if (name == std::string::npos) continue;
    const size_t end = line.find_first_of(" \t", name + 3);
    ++out[line.substr(name + 3, end == std::string::npos ? std::string::npos : end - name - 3)];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_VELORIN [SECONDS] [--max-requests-per-tick N]\n", argv[0]);
    return 2;
  }
  const std::string exe = argv[1];
  double seconds = 5;
  double maxPerTick = -1;
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--max-requests-per-tick" && i + 1 < argc) {
      maxPerTick = std::atof(argv[++i]);
    } else {
      seconds = std::max(1.0, std::atof(a.c_str()));
    }
  }
  const double ticks = seconds / 0.05;

  e2e::XSession x;
  x.SetScreenSize(1920, 1080);
  if (const std::string error = x.Start(); !error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::string display;
  for (const std::string& e : x.env()) {
    if (e.rfind("DISPLAY=", 0) == 0) display = e.substr(8);
  }

  // CPU, straight on the server.
  double programCpu = 0, serverCpu = 0;
  {
    Capture capture(x, exe, display, x.dir() + "/velorin.log");
    if (const std::string error = capture.Open(); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const double p0 = CpuSeconds(capture.pid()), s0 = CpuSeconds(x.server());
    std::this_thread::sleep_for(Seconds(seconds));
    programCpu = (CpuSeconds(capture.pid()) - p0) / seconds;
    serverCpu = (CpuSeconds(x.server()) - s0) / seconds;
  }

  // Requests, through xtrace.
  const int fake = FreeDisplay();
  if (fake < 0) {
    std::fprintf(stderr, "no free display for xtrace\n");
    return 1;
  }
  const std::string trace = x.dir() + "/xtrace.log";
  pid_t tracer = e2e::Spawn({"xtrace", "-n", "-k", "-d", display, "-D", ":" + std::to_string(fake), "-o", trace},
                            x.env(), x.dir() + "/xtrace.err");
  const bool listening = e2e::WaitUntil(
      [&] {
        struct stat st;
        return stat(("/tmp/.X11-unix/X" + std::to_string(fake)).c_str(), &st) == 0;
      },
      kWait);
  std::map<std::string, int> requests;
  int total = 0;
  if (listening) {
    Capture capture(x, exe, ":" + std::to_string(fake), x.dir() + "/velorin-traced.log", true);
    if (const std::string error = capture.Open(); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      e2e::Stop(tracer);
      return 1;
    }
    const size_t before = e2e::ReadFile(trace).size();
    std::this_thread::sleep_for(Seconds(seconds));
    requests = Requests(e2e::ReadFile(trace).substr(before));
    for (const auto& [name, count] : requests) total += count;
  }
  e2e::Stop(tracer);
  if (!listening) {
    std::fprintf(stderr, "xtrace did not start\n");
    return 1;
  }

  const double perTick = total / ticks;
  std::printf("capture window on Xvfb 1920x1080 with openbox, pointer still, %.0f s (%.0f ticks of 50 ms)\n", seconds,
              ticks);
  std::printf("  X requests per tick: %.2f\n", perTick);
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& [name, count] : requests) ranked.emplace_back(count, name);
  std::sort(ranked.rbegin(), ranked.rend());
  for (const auto& [count, name] : ranked) std::printf("    %-24s %.2f\n", name.c_str(), count / ticks);
  std::printf("  CPU, share of one core: program %.2f%%, X server %.2f%%, together %.2f%%\n", 100 * programCpu,
              100 * serverCpu, 100 * (programCpu + serverCpu));
  x.Shutdown();
  if (maxPerTick >= 0 && perTick > maxPerTick) {
    std::fprintf(stderr, "%.2f requests per tick, more than %.2f\n", perTick, maxPerTick);
    return 1;
  }
  return 0;
}
