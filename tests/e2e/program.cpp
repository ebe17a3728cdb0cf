/*
 * Starts the program and steers it with xdotool through the session. Launch stores the session,
 * log path, pid and window id that the other methods work from, so it comes first. A positive pid_
 * means a child not yet seen to end; EndWithEscape, Running and Finish reset it to -1, after which
 * they leave the process alone.
 */
#include "tests/e2e/program.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <sstream>

namespace e2e {

std::string Program::Launch(XSession& x, const std::string& exe, const std::vector<std::string>& env, Seconds wait,
                            bool activate) {
  x_ = &x;
  log_ = x.dir() + "/velorin.log";
  pid_ = Spawn({exe}, env, log_);
  if (pid_ <= 0) return "the program could not be started";
  std::istringstream ids(x.Tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Velorin$"}, wait).out);
  // Takes the first id when several windows match; empty output leaves window_ empty.
  ids >> window_;
  if (window_.empty()) {
    return std::string("no visible window named Velorin appeared; the program has ") +
           (Running() ? "not ended" : "ended") + "\n" + x.Tool({"xwininfo", "-name", "Velorin"}).out;
  }
  if (activate && x.Tool({"xdotool", "windowactivate", "--sync", window_}).status != 0) {
    return "the main dialog could not be activated";
  }
  return "";
}

bool Program::EndWithEscape(Seconds wait, int* status) {
  if (pid_ <= 0) return false;
  x_->Tool({"xdotool", "key", "Escape"});
  if (!WaitExit(pid_, Seconds(1), status)) {
    x_->Tool({"xdotool", "windowactivate", "--sync", window_, "key", "Escape"});
    // pid_ stays set on this path, which lets Finish stop the child.
    if (!WaitExit(pid_, wait, status)) return false;
  }
  pid_ = -1;
  return true;
}

void Program::Finish(Seconds wait) {
  if (pid_ > 0) {
    int status = 0;
    if (EndWithEscape(wait, &status)) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    } else {
      ADD_FAILURE() << "Esc did not end the program";
      Stop(pid_);
      pid_ = -1;
    }
  }
  if (testing::Test::HasFailure() && !log_.empty()) {
    std::printf("--- program output ---\n%s--- end ---\n", Output().c_str());
  }
}

bool Program::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // A zero wait only polls, so a live program is not held up for.
  if (!WaitExit(pid_, Seconds(0), &status)) return true;
  pid_ = -1;
  return false;
}

std::string Program::Output() const { return ReadFile(log_); }

}  // namespace e2e
