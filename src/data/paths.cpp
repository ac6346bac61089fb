/*
 * Decides which folder holds the program's data and builds paths inside it. ChooseRoot picks the
 * folder from the command line, the environment or the home folder. SetRoot stores a folder in a
 * function-local static, and Root and the subfolder getters read that static, filling it lazily
 * from ChooseRoot without arguments when it is empty. FindFile finds names without regard to case,
 * and MissingDataFolderParts checks whether a candidate folder has the expected layout.
 */
#include "data/paths.h"

#include <QDir>
#include <QFileInfo>

namespace bw {

namespace {

// Empty until SetRoot is called or Root() first fills it. The value is kept without a trailing
// slash.
QString& RootSetting() {
  static QString root;
  return root;
}

// Trimmed, so a variable that holds only spaces counts as unset.
QString Env(const char* name) {
  return qEnvironmentVariable(name).trimmed();
}

QString Sub(const char* folder) {
  return DataPaths::Root() + QLatin1String(folder) + u'/';
}

}  // namespace

DataPaths::Choice DataPaths::ChooseRoot(const QStringList& args) {
  auto absolute = [](const QString& dir) { return QDir::cleanPath(QDir(dir).absolutePath()); };
  // Index 0 is the program itself. The first "--data" form found decides, and any later one is
  // never looked at.
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString& arg = args[i];
    if (arg == QStringLiteral("--data")) {
      if (i + 1 >= args.size() || args[i + 1].isEmpty())
        return {QString(), QStringLiteral("--data needs a folder")};
      return {absolute(args[i + 1]), QString()};
    }
    if (arg.startsWith(QStringLiteral("--data="))) {
      // Seven is the length of "--data=", so "--data=/srv/bw" gives "/srv/bw".
      const QString dir = arg.mid(7);
      if (dir.isEmpty()) return {QString(), QStringLiteral("--data needs a folder")};
      return {absolute(dir), QString()};
    }
  }
  if (const QString dir = Env("BENCHWICK_DATA"); !dir.isEmpty()) return {absolute(dir), QString()};
  // A relative XDG_DATA_HOME is ignored, and the home-folder default is used instead.
  if (const QString xdg = Env("XDG_DATA_HOME"); !xdg.isEmpty() && QDir::isAbsolutePath(xdg))
    return {absolute(xdg + QStringLiteral("/benchwick")), QString()};
  return {absolute(QDir::homePath() + QStringLiteral("/.local/share/benchwick")), QString()};
}

void DataPaths::SetRoot(const QString& dir) {
  RootSetting() = dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}

QString DataPaths::Root() {
  // With an empty list the argument loop is skipped, so only the environment and the home folder
  // decide. The result is stored, so later calls do not read the environment again.
  if (RootSetting().isEmpty()) RootSetting() = ChooseRoot({}).root;
  return RootSetting() + u'/';
}

QString DataPaths::Shows() {
  return Sub("shows");
}
QString DataPaths::Userdata() {
  return Sub("userdata");
}
QString DataPaths::Indexs() {
  return Sub("indexs");
}
QString DataPaths::Pgmdata() {
  return Sub("pgmdata");
}
QString DataPaths::Maildata() {
  return Sub("maildata");
}

QString DataPaths::FindFile(const QString& folder, const QString& name) {
  QString base = folder;
  if (!base.isEmpty() && !base.endsWith(u'/')) base += u'/';
  // The exact name is tried first, so it wins over other spellings without listing the folder.
  if (QFileInfo::exists(base + name)) return base + name;
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  // Hidden and system entries are listed as well, and the list is sorted by name, so the first
  // case-insensitive match in sorted order is taken.
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return base + entry;
  // With no match, the path is returned as given, so a caller can create the file under that name.
  return base + name;
}

QString DataPaths::SettingsFile() {
  return FindFile(Root(), QStringLiteral("gendefs.ini"));
}

QString MissingDataFolderParts(const QString& dir) {
  const QFileInfo root(dir);
  if (!root.exists()) return QStringLiteral("it does not exist");
  if (!root.isDir()) return QStringLiteral("it is not a folder");
  QStringList missing;
  // Only these four subfolders are checked. Each one that is absent adds a part, so a folder
  // missing shows/ and pgmdata/ gives "no folder shows/, no folder pgmdata/".
  for (const char* sub : {"shows", "userdata", "indexs", "pgmdata"})
    if (!QFileInfo(QDir(dir).filePath(QString::fromLatin1(sub))).isDir())
      missing << QStringLiteral("no folder %1/").arg(QString::fromLatin1(sub));
  return missing.join(QStringLiteral(", "));
}

}  // namespace bw
