/*
 * Runs a child process with pipes on its stdin and stdout and talks to it in turns: one line
 * written, one line read back. Start must come first, since it stores the pipe ends and the pid
 * that the other methods use. Stop closes both ends and resets all three to -1, so calling it
 * again does nothing.
 */
#include "tests/sway/line_client.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace sway {

std::string LineClient::Start(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                              const std::string& logPath) {
  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0) return "";
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return "";
  }
  // Built before the fork: the child only execs.
  std::vector<std::string> args = argv, vars = env;
  std::vector<char*> argp, envp;
  for (std::string& a : args) argp.push_back(a.data());
  for (std::string& e : vars) envp.push_back(e.data());
  argp.push_back(nullptr);
  envp.push_back(nullptr);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // A parent that died between fork and prctl sends no signal, so the child checks for a changed
    // parent itself.
    if (getppid() != parent) _exit(127);
    dup2(in[0], 0);
    dup2(out[1], 1);
    const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (log >= 0) dup2(log, 2);
    execve(argp[0], argp.data(), envp.data());
    _exit(127);
  }
  // The parent drops the child's ends; while it held out[1], ReadLine could not see end of file
  // when the child exits.
  close(in[0]);
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
  if (pid_ < 0) {
    Stop();
    return "";
  }
  return ReadLine(e2e::Seconds(10));
}

std::string LineClient::Command(const std::string& line, e2e::Seconds timeout) {
  if (in_ < 0) return "not started";
  const std::string text = line + "\n";
  if (write(in_, text.data(), text.size()) != ssize_t(text.size())) return "the client is gone";
  return ReadLine(timeout);
}

std::string LineClient::ReadLine(e2e::Seconds timeout) {
  std::string answer;
  const auto deadline = e2e::Clock::now() + std::chrono::duration_cast<e2e::Clock::duration>(timeout);
  while (e2e::Clock::now() < deadline) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c;
    // One byte at a time, so that nothing after the newline is taken from the next answer.
    if (read(out_, &c, 1) != 1) return answer.empty() ? "the client is gone" : answer;
    if (c == '\n') return answer;
    answer += c;
  }
  return "no answer from the client";
}

void LineClient::Stop() {
  // End of file on its stdin comes before the wait, so a child reading until then can exit by
  // itself within the two seconds.
  if (in_ >= 0) close(in_);
  in_ = -1;
  if (pid_ > 0) {
    int status = 0;
    if (!e2e::WaitExit(pid_, e2e::Seconds(2), &status)) e2e::Stop(pid_);
  }
  pid_ = -1;
  if (out_ >= 0) close(out_);
  out_ = -1;
}

}  // namespace sway
