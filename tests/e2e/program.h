// The built program on an end-to-end session's display, from its launch to
// its end by Esc: what every end-to-end suite starts and ends with.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace e2e {

class Program {
 public:
  // Starts `exe` with `env` and waits for its visible main dialog (Qt also
  // makes an unmapped leader window of the same name); activates it unless
  // `activate` is false (twm knows no activation request). Empty when the
  // dialog is there, else what went wrong.
  std::string Launch(XSession& x, const std::string& exe, const std::vector<std::string>& env, Seconds wait,
                     bool activate = true);

  // Esc to whatever has the keyboard, then to the activated main dialog if
  // the program still runs: a capture window or a message box in front
  // closes first. True when the program ended within `wait`, with its wait
  // status.
  bool EndWithEscape(Seconds wait, int* status);
  // A suite's teardown: the program must end by Esc with status 0 (else it
  // is stopped and the test fails), and the test's failure shows what the
  // program printed.
  void Finish(Seconds wait);

  bool Running();
  pid_t pid() const { return pid_; }
  const std::string& window() const { return window_; }
  std::string Output() const;

 private:
  XSession* x_ = nullptr;
  pid_t pid_ = -1;
  std::string window_;
  std::string log_;
};

}  // namespace e2e
