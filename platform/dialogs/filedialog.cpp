#include "platform/dialogs/filedialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <algorithm>

#include "platform/data/platform_state.h"
#include "platform/data/private/codepage.h"
#include "platform/toolkit/private/modal.h"
#include "platform/toolkit/private/window_impl.h"
#include "platform/window/wnd.h"

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExt, const char* fileName, DWORD, const char* filter,
                         CWnd* parent)
    : m_open(openFileDialog),
      m_defaultExt(defaultExt ? defaultExt : ""),
      m_fileName(fileName ? fileName : ""),
      m_parent(parent) {
  // "name|patterns|name|patterns||". A '|' byte can also be the second
  // byte of a double-byte character, which is skipped whole.
  std::vector<std::string> parts(1);
  for (const char* p = filter ? filter : ""; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == '|') {
      parts.emplace_back();
      continue;
    }
    parts.back() += *p;
    if (((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && p[1] != '\0') parts.back() += *++p;
  }
  for (size_t k = 0; k + 1 < parts.size() && !parts[k].empty(); k += 2) m_filters.emplace_back(parts[k], parts[k + 1]);
}

std::string CFileDialog::GetFileName() const {
  const size_t slash = m_path.rfind('/');
  return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

namespace {

// "*.gpl;*.txt" -> "gpl"
QString FirstExtension(const std::string& patterns) {
  const QString first = Cp932ToQString(patterns).split(QLatin1Char(';')).value(0).trimmed();
  return first.startsWith(QLatin1String("*.")) ? first.mid(2) : QString();
}

}  // namespace

INT_PTR CFileDialog::DoModal() {
  QWidget* owner = m_parent != nullptr ? m_parent->Impl()->widget : nullptr;
  QFileDialog dialog(owner);
  dialog.setObjectName(QStringLiteral("fileDialog"));
  dialog.setAcceptMode(m_open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(m_open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QStringList filters;
  for (const auto& [name, patterns] : m_filters) {
    QString globs = Cp932ToQString(patterns);
    globs.replace(QLatin1Char(';'), QLatin1Char(' '));
    QString label = Cp932ToQString(name);
    // The toolkit reads the patterns from the parentheses of the label.
    if (!label.contains(QLatin1Char('('))) label += QStringLiteral(" (") + globs + QLatin1Char(')');
    filters << label;
  }
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  // The extension a name typed without one gets follows the file type
  // chosen, before the dialog asks about replacing a file of that name. A
  // file opened is the one named, extension or not (/dev/zero, README).
  if (!m_open) {
    if (!m_defaultExt.empty()) dialog.setDefaultSuffix(Cp932ToQString(m_defaultExt));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog, filters](const QString& f) {
      const qsizetype at = filters.indexOf(f);
      if (at >= 0) dialog.setDefaultSuffix(FirstExtension(m_filters[std::size_t(at)].second));
    });
  }
  // The folder of the file chosen last in this run, else the home folder;
  // never whatever folder the toolkit last saw, which may be one whose
  // special files block a listing that reads them (such as /proc).
  const std::string& lastFolder = AfxPlatformState().lastChosenFolder;
  dialog.setDirectory(lastFolder.empty() ? QDir::homePath() : QString::fromStdString(lastFolder));
  if (!m_fileName.empty()) dialog.selectFile(Cp932ToQString(m_fileName));
  if (ModalRun().Exec(&dialog) != QDialog::Accepted) return IDCANCEL;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return IDCANCEL;
  m_filterIndex = std::max(1, int(filters.indexOf(dialog.selectedNameFilter())) + 1);
  QString path = chosen.front();
  if (!m_open && !m_filters.empty() && QFileInfo(path).suffix().isEmpty()) {
    // The chosen file type's extension, where the name was typed without one.
    const QString ext = FirstExtension(m_filters[std::size_t(m_filterIndex - 1)].second);
    if (!ext.isEmpty()) path += QLatin1Char('.') + ext;
  }
  AfxPlatformState().lastChosenFolder = QFileInfo(path).absolutePath().toStdString();
  m_path = KeptWholeToCp932(path);
  return IDOK;
}
