// The capture window on a real X server (Xvfb with openbox) while the
// pointer stands still: how many X requests a 50 ms tick sends, and how much
// CPU the program and the X server use per second of wall time (from /proc).
//
// The requests are counted inside the server by its RECORD extension, for
// the program's own connection only. A proxy such as xtrace between program
// and server would change what it measures: it passes no file descriptors,
// so the toolkit loses its shared-memory images, and the program behind it
// starts and reacts far more slowly. Both count the same requests of a
// still tick.
//
//   capture_x11_bench PATH_TO_VELORIN [SECONDS] [--max-requests-per-tick N]
//
// Prints the requests per tick with the most frequent ones, and the CPU
// figures. With --max-requests-per-tick the exit status says whether the
// count stayed within N (the count only; the times are never judged).
#include <X11/Xlib.h>
#include <X11/extensions/record.h>
#include <poll.h>
#include <signal.h>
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

#include "bench/x_capture.h"
#include "tests/e2e/x_session.h"

namespace {

using e2e::Seconds;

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

// The requests one client sends, seen inside the X server through its
// RECORD extension: a context on one connection, its data on a second.
class RequestRecorder {
 public:
  ~RequestRecorder() { Close(); }

  // Empty when recording runs for the client that owns `resource` (any of
  // its windows), else why it cannot.
  std::string Start(const std::string& display, XID resource) {
    control_ = XOpenDisplay(display.c_str());
    data_ = XOpenDisplay(display.c_str());
    if (control_ == nullptr || data_ == nullptr) return "cannot connect to " + display;
    int major = 0, minor = 0;
    if (!XRecordQueryVersion(control_, &major, &minor)) return "the X server has no RECORD extension";
    NameExtensions();
    XRecordRange* range = XRecordAllocRange();
    if (range == nullptr) return "out of memory";
    range->core_requests = {1, 127};
    range->ext_requests.ext_major = {128, 255};
    range->ext_requests.ext_minor = {0, 65535};
    XRecordClientSpec client = resource;
    context_ = XRecordCreateContext(control_, 0, &client, 1, &range, 1);
    XFree(range);
    XSync(control_, False);
    if (context_ == 0) return "no recording context for the program's connection";
    if (!XRecordEnableContextAsync(data_, context_, &RequestRecorder::Intercept, reinterpret_cast<XPointer>(this)))
      return "recording did not start";
    return "";
  }

  // Takes in what the server reports for `duration`, then stops and
  // disconnects, before the server goes.
  void RecordFor(Seconds duration) {
    const auto end = e2e::Clock::now() + duration;
    const auto step = std::chrono::milliseconds(10);
    while (e2e::Clock::now() < end) {
      pollfd fd{ConnectionNumber(data_), POLLIN, 0};
      poll(&fd, 1, int(step.count()));
      XRecordProcessReplies(data_);
    }
    XRecordDisableContext(control_, context_);
    XSync(control_, False);
    XRecordProcessReplies(data_);
    XRecordFreeContext(control_, context_);
    XSync(control_, False);
    Close();
  }

  // Requests by name, and how many in all.
  const std::map<std::string, int>& requests() const { return requests_; }
  int total() const { return total_; }

 private:
  static void Intercept(XPointer self, XRecordInterceptData* data) {
    auto* recorder = reinterpret_cast<RequestRecorder*>(self);
    if (data->category == XRecordFromClient && data->data_len > 0) {
      ++recorder->total_;
      ++recorder->requests_[recorder->NameOf(data->data[0], data->data[1])];
    }
    XRecordFreeData(data);
  }

  void Close() {
    if (data_ != nullptr) XCloseDisplay(data_);
    if (control_ != nullptr) XCloseDisplay(control_);
    data_ = control_ = nullptr;
  }

  void NameExtensions() {
    int count = 0;
    char** names = XListExtensions(control_, &count);
    for (int i = 0; i < count; ++i) {
      int opcode = 0, event = 0, error = 0;
      if (XQueryExtension(control_, names[i], &opcode, &event, &error)) extensions_[opcode] = names[i];
    }
    if (names != nullptr) XFreeExtensionList(names);
  }

  std::string NameOf(int major, int minor) const {
    if (major >= 128) {
      const auto it = extensions_.find(major);
      return (it != extensions_.end() ? it->second : "extension " + std::to_string(major)) + " request " +
             std::to_string(minor);
    }
    // The core requests a capture window may send; the rest by number.
    static const std::map<int, const char*> core = {{2, "ChangeWindowAttributes"},
                                                    {3, "GetWindowAttributes"},
                                                    {8, "MapWindow"},
                                                    {10, "UnmapWindow"},
                                                    {12, "ConfigureWindow"},
                                                    {14, "GetGeometry"},
                                                    {15, "QueryTree"},
                                                    {16, "InternAtom"},
                                                    {18, "ChangeProperty"},
                                                    {20, "GetProperty"},
                                                    {38, "QueryPointer"},
                                                    {40, "TranslateCoordinates"},
                                                    {43, "GetInputFocus"},
                                                    {53, "CreatePixmap"},
                                                    {54, "FreePixmap"},
                                                    {55, "CreateGC"},
                                                    {56, "ChangeGC"},
                                                    {59, "SetClipRectangles"},
                                                    {60, "FreeGC"},
                                                    {62, "CopyArea"},
                                                    {70, "PolyFillRectangle"},
                                                    {72, "PutImage"},
                                                    {73, "GetImage"}};
    const auto it = core.find(major);
    return it != core.end() ? it->second : "core request " + std::to_string(major);
  }

  Display* control_ = nullptr;
  Display* data_ = nullptr;
  XRecordContext context_ = 0;
  std::map<int, std::string> extensions_;
  std::map<std::string, int> requests_;
  int total_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PATH_TO_VELORIN [SECONDS] [--max-requests-per-tick N]\n", argv[0]);
    return 2;
  }
  const std::string exe = argv[1];
  if (access(exe.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "%s is not a program\n", exe.c_str());
    return 2;
  }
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

  double programCpu = 0, serverCpu = 0;
  RequestRecorder recorder;
  {
    bench::Capture capture(x, exe);
    if (const std::string error = capture.Open(); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    // CPU first, with nothing else talking to the server; then the
    // requests of as many ticks again.
    const double p0 = CpuSeconds(capture.pid()), s0 = CpuSeconds(x.server());
    std::this_thread::sleep_for(Seconds(seconds));
    programCpu = (CpuSeconds(capture.pid()) - p0) / seconds;
    serverCpu = (CpuSeconds(x.server()) - s0) / seconds;

    if (const std::string error = recorder.Start(display, std::stoul(capture.window())); !error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    recorder.RecordFor(Seconds(seconds));
  }

  // Every tick asks where the pointer is: a recording that saw nothing did
  // not watch the program.
  if (recorder.total() == 0) {
    std::fprintf(stderr, "nothing was recorded of the program's connection\n");
    return 1;
  }
  const double perTick = recorder.total() / ticks;
  std::printf("capture window on Xvfb 1920x1080 with openbox, pointer still, %.0f s (%.0f ticks of 50 ms)\n", seconds,
              ticks);
  std::printf("  X requests per tick: %.2f\n", perTick);
  std::vector<std::pair<int, std::string>> ranked;
  for (const auto& [name, count] : recorder.requests()) ranked.emplace_back(count, name);
  std::sort(ranked.rbegin(), ranked.rend());
  for (const auto& [count, name] : ranked) std::printf("    %-32s %.2f\n", name.c_str(), count / ticks);
  std::printf("  CPU, share of one core: program %.2f%%, X server %.2f%%, together %.2f%%\n", 100 * programCpu,
              100 * serverCpu, 100 * (programCpu + serverCpu));
  x.Shutdown();
  if (maxPerTick >= 0 && perTick > maxPerTick) {
    std::fprintf(stderr, "%.2f requests per tick, more than %.2f\n", perTick, maxPerTick);
    return 1;
  }
  return 0;
}
