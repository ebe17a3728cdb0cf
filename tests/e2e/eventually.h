// Waiting for what a program shows on the X server: the check is polled
// until it holds, and a failure reports the check's last answer.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "tests/e2e/x_session.h"

namespace e2e {

inline testing::AssertionResult Eventually(const std::function<testing::AssertionResult()>& check, Seconds timeout) {
  testing::AssertionResult last = testing::AssertionFailure() << "not checked";
  WaitUntil(
      [&] {
        last = check();
        return bool(last);
      },
      timeout);
  return last;
}

}  // namespace e2e
