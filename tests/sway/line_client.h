// A helper program of the session driven by lines: each line sent on its
// stdin is answered with one line on its stdout. It gets SIGTERM when the
// test ends, and its stdin closes (its sign to go) when this object does.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/e2e/x_session.h"

namespace sway {

class LineClient {
 public:
  LineClient() = default;
  LineClient(const LineClient&) = delete;
  LineClient& operator=(const LineClient&) = delete;
  ~LineClient() { Stop(); }

  // Starts `argv` with `env` (stderr to `logPath`) and reads its first
  // line, which it returns; empty when it said nothing in time.
  std::string Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                    const std::string& logPath);
  // Sends `line` and returns the answer, or what went wrong.
  std::string Command(const std::string& line, e2e::Seconds timeout = e2e::Seconds(10));
  // Closes its stdin, lets it end a moment, then ends it.
  void Stop();

 private:
  std::string ReadLine(e2e::Seconds timeout);

  pid_t pid_ = -1;
  int in_ = -1;   // its stdin
  int out_ = -1;  // its stdout
};

}  // namespace sway
