/*
 * Chooses the starting folder and the proposed file name for save dialogs, and remembers the
 * folder of each save. SaveFileRequest combines SaveFolder, which is the remembered folder from
 * the settings file or else the documents folder, with ProposedSaveName to build a FileRequest.
 * ChooseSaveFile then runs ChooseFile and writes the chosen folder back through
 * RememberSaveFolder. Separately, the ID of the open show is held in a static text through
 * SetOpenShowId and OpenShowId.
 */
#include "data/save_locations.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "data/data_module.h"
#include "data/settings.h"

namespace bw {

namespace {

const QString kPreferences = QStringLiteral("Preferences");
const QString kLastSaveFolder = QStringLiteral("LastSaveFolder");

QString& OpenShowIdStore() {
  static QString id;
  return id;
}

}  // namespace

QString DocumentsFolder() {
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The standard location may name a folder that does not exist, and in that case the home folder
  // is used.
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

QString SaveFolder(const IniStore& ini) {
  const QString remembered = ini.ReadString(kPreferences, kLastSaveFolder, QString()).trimmed();
  // A remembered folder that has since been deleted or moved is ignored, and the save falls back
  // to the documents folder.
  if (!remembered.isEmpty() && QFileInfo(remembered).isDir()) return remembered;
  return DocumentsFolder();
}

bool RememberSaveFolder(IniStore& ini, const QString& chosen_file) {
  const QString folder = QFileInfo(chosen_file).absolutePath();
  if (folder.isEmpty()) return false;
  // When the folder is unchanged nothing is written, so repeated saves to one folder do not
  // rewrite the settings file, and the result is true.
  if (ini.ReadString(kPreferences, kLastSaveFolder, QString()) == folder) return true;
  return static_cast<bool>(ini.WriteString(kPreferences, kLastSaveFolder, folder));
}

QString ShowIdText(const QString& club_id, int show_number) {
  const QString club = club_id.trimmed();
  if (club.isEmpty() || show_number <= 0) return {};
  // The number is zero-padded to at least five digits. "TST" and 1 give "TST-00001", while 123456
  // keeps all six digits.
  return club + u'-' + QStringLiteral("%1").arg(show_number, 5, 10, QChar(u'0'));
}

QString ShowIdText(const ShowState& show) {
  return ShowIdText(show.club_id, show.show_number);
}

void SetOpenShowId(const QString& show_id) {
  OpenShowIdStore() = show_id;
}

QString OpenShowId() {
  return OpenShowIdStore();
}

QString ProposedSaveName(const QString& show_id, const QString& product, const QString& extension) {
  QString name = show_id.trimmed();
  const QString what = product.simplified();
  // The space is added only when both the show ID and the product are present, so an ID alone
  // stays without a trailing space.
  if (!what.isEmpty()) name += (name.isEmpty() ? QString() : QStringLiteral(" ")) + what;
  if (name.isEmpty()) name = QStringLiteral("Benchwick");
  static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
  for (QChar& c : name)
    if (kRefused.contains(c) || c.category() == QChar::Other_Control) c = u'-';
  QString suffix = extension.trimmed();
  // A leading dot is removed, so ".pdf" and "pdf" both give "name.pdf".
  if (suffix.startsWith(u'.')) suffix.remove(0, 1);
  return suffix.isEmpty() ? name : name + u'.' + suffix;
}

FileRequest SaveFileRequest(const QString& title, const QString& filter, const QString& extension,
                            const QString& product, const QString& show_id) {
  FileRequest request;
  request.mode = FileRequest::Mode::kSave;
  request.title = title;
  request.filter = filter;
  request.default_extension = extension;
  request.folder = SaveFolder(SettingsFile());
  request.file_name = QDir(request.folder).filePath(ProposedSaveName(show_id, product, extension));
  return request;
}

std::optional<QString> ChooseSaveFile(const FileRequest& request) {
  std::optional<QString> chosen = ChooseFile(request);
  // A cancelled dialog or an empty choice leaves the remembered folder alone. A failure to write
  // the settings is ignored, and the chosen file is returned either way.
  if (chosen && !chosen->isEmpty()) {
    IniFile ini = SettingsFile();
    RememberSaveFolder(ini, *chosen);
  }
  return chosen;
}

}  // namespace bw
