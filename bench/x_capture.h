// The program on a real X session with its capture window open: started,
// its main window found, 画面の色 clicked (again if the click was lost),
// and at the end Esc (to the main window too, if need be) and a clean exit.
#pragma once

#include <sys/types.h>

#include <string>

#include "tests/e2e/x_session.h"

namespace bench {

class Capture {
 public:
  Capture(e2e::XSession& x, const std::string& exe);
  ~Capture();
  Capture(const Capture&) = delete;
  Capture& operator=(const Capture&) = delete;

  pid_t pid() const { return pid_; }
  // The main dialog's X window, which names the program's connection.
  const std::string& window() const { return main_; }

  // Opens the capture window and leaves the pointer still on the desktop
  // background, away from both windows; empty on success, else what went
  // wrong with what the program printed.
  std::string Open();

 private:
  std::string Failure(const std::string& what);

  e2e::XSession& x_;
  std::string log_;
  pid_t pid_ = -1;
  std::string main_;
};

}  // namespace bench
