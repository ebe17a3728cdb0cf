/*
 * Drops the toolkit warnings that a registered rule recognises and passes other messages to the
 * handler that was there before, or to stderr if there was none. The first rule installs the
 * handler.
 */
#include "platform/toolkit/private/held_back_warnings.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstddef>

namespace {

using Rule = bool (*)(const QString&);

// Plain storage, never destroyed: the toolkit still writes warnings while
// the program's statics are being torn down at exit.
constexpr size_t kMostRules = 8;
Rule g_rules[kMostRules] = {};
size_t g_ruleCount = 0;

QtMessageHandler g_messagesBefore = nullptr;

void PassMessageOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg) {
    for (size_t i = 0; i < g_ruleCount; ++i) {
      if (g_rules[i](message)) return;
    }
  }
  if (g_messagesBefore != nullptr) {
    g_messagesBefore(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
  }
}

}  // namespace

void HoldBackToolkitWarning(bool (*expected)(const QString& message)) {
  // Rules are compared by address, so adding one twice changes nothing.
  if (std::find(g_rules, g_rules + g_ruleCount, expected) != g_rules + g_ruleCount) return;
  if (g_ruleCount == kMostRules) return;
  // Installed once only: a second time, the handler before would be PassMessageOn itself, calling
  // itself without end.
  if (g_ruleCount == 0) g_messagesBefore = qInstallMessageHandler(PassMessageOn);
  g_rules[g_ruleCount++] = expected;
}
