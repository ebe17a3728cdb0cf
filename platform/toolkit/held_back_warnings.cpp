#include "platform/toolkit/private/held_back_warnings.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using Rule = bool (*)(const QString&);

std::vector<Rule>& Rules() {
  static std::vector<Rule> rules;
  return rules;
}

QtMessageHandler g_messagesBefore = nullptr;

void PassMessageOn(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtWarningMsg) {
    for (Rule expected : Rules()) {
      if (expected(message)) return;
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
  std::vector<Rule>& rules = Rules();
  if (std::find(rules.begin(), rules.end(), expected) != rules.end()) return;
  if (rules.empty()) g_messagesBefore = qInstallMessageHandler(PassMessageOn);
  rules.push_back(expected);
}
