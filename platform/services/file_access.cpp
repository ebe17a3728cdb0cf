#include "platform/services/file_access.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <map>

#include "platform/data/private/codepage.h"
#include "platform/services/private/file_access.h"

namespace {

std::map<std::string, QString>& ChosenPaths() {
  static std::map<std::string, QString> paths;
  return paths;
}

}  // namespace

std::string RememberChosenPath(const QString& path) {
  std::string text = QStringToCp932(path);
  ChosenPaths()[text] = path;
  return text;
}

QString NativePath(const char* path) {
  const auto it = ChosenPaths().find(path);
  return it != ChosenPaths().end() ? it->second : Cp932ToQString(path);
}

FileFailure AfxReadWholeFile(const char* path, std::size_t maxBytes, std::string* bytes, std::string* reason) {
  reason->clear();
  const QString native = NativePath(path);
  const QFileInfo info(native);
  if (info.exists() && !info.isFile()) return FileFailure::NotAFile;
  if (info.exists() && std::size_t(info.size()) > maxBytes) return FileFailure::TooLarge;
  QFile file(native);
  if (!file.open(QIODevice::ReadOnly)) {
    *reason = QStringToCp932(file.errorString());
    return FileFailure::System;
  }
  // A file that grew since its size was read is still cut off at the limit.
  const QByteArray data = file.read(qint64(maxBytes) + 1);
  if (file.error() != QFileDevice::NoError) {
    *reason = QStringToCp932(file.errorString());
    return FileFailure::System;
  }
  if (std::size_t(data.size()) > maxBytes) return FileFailure::TooLarge;
  bytes->assign(data.constData(), std::size_t(data.size()));
  return FileFailure::None;
}

FileFailure AfxWriteFileAtomically(const char* path, std::string_view bytes, std::string* reason) {
  reason->clear();
  const QString native = NativePath(path);
  if (QFileInfo(native).isDir()) return FileFailure::NotAFile;
  // QSaveFile writes beside the target and renames on commit; a failure
  // anywhere removes the temporary file and leaves the target untouched.
  QSaveFile file(native);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
      !file.commit()) {
    *reason = QStringToCp932(file.errorString());
    file.cancelWriting();
    return FileFailure::System;
  }
  return FileFailure::None;
}
