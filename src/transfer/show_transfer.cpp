/*
 * Moves a show between the data folder and a Drevodata folder on a drive in two phases. Each file
 * becomes a Placement. CopyAll writes every source to a ".bwtransfer-<name>.part" file beside its
 * target, and only when all copies succeed does CommitAll rename them into place, turning existing
 * targets into ".BAK" backups and reversing its renames on a failure. TransferToDisk and
 * TransferFromDisk build the Placement lists. ReadDiskShow reads and checks transinfo.txt before
 * TransferFromDisk runs, and TransferFromDisk checks the parts again.
 */
#include "transfer/show_transfer.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "data/app_info.h"
#include "data/paths.h"
#include "data/user_prompt.h"
#include "storage/dbf_file.h"
#include "storage/engine_error.h"

namespace bw {
namespace {

const QString kPartPrefix = QStringLiteral(".bwtransfer-");
const QString kPartSuffix = QStringLiteral(".part");
const QString kOldBackupSuffix = QStringLiteral(".bwold");

// Calls the status function only when one is set; callers may pass an empty std::function.
void Status(const StatusFn& status, const QString& text) {
  if (status) status(text);
}

// A message with only an icon letter and text; the answer MessageDlg returns is ignored here.
void Tell(const QString& icon, const QString& text) {
  MessageDlg(QString(), icon, text, QString());
}

// An existing entry of `folder` named `name` without regard to case (an exact match first);
// empty when there is none.
QString FindEntry(const QString& folder, const QString& name, QDir::Filters filters) {
  // A missing folder gives an empty result straight away.
  QDir dir(folder);
  if (!dir.exists()) return QString();
  // The exact name is tried first, so that when entries differ only in case the exactly named one
  // wins; it must also be of a kind the filters allow, so a folder named like a wanted file is
  // passed over.
  if (QFileInfo(dir.filePath(name)).exists()) {
    const QFileInfo exact(dir.filePath(name));
    if (((filters & QDir::Dirs) && exact.isDir()) || ((filters & QDir::Files) && exact.isFile()))
      return exact.filePath();
  }
  // Otherwise the name-sorted listing, hidden entries included, is scanned and the first
  // case-insensitive match is taken, e.g. "DREVODATA" for "Drevodata".
  QStringList names = dir.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
  for (const QString& n : names)
    if (n.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(n);
  return QString();
}

// "/media/usb" and "/media/usb/" both give "/media/usb/", so names can be appended directly.
QString WithSlash(const QString& folder) {
  return folder.endsWith(u'/') ? folder : folder + u'/';
}

// fsync of a file or folder; errors other than "cannot open" are reported.
bool SyncPath(const QString& path, QString* error) {
  // A path that cannot be opened counts as synced; only the fsync itself can make this return
  // false.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  // EINVAL means the descriptor does not support synchronisation, which is not counted as a
  // failure.
  const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok && error) *error = QString::fromLocal8Bit(strerror(errno));
  ::close(fd);
  return ok;
}

// Copies `from` to the new file `to` (never over an existing one), written through to the disk
// and with `from`'s modification time. A failed copy leaves no `to` behind.
bool CopyKeepingTime(const QString& from, const QString& to, QString* error) {
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) {
    *error = in.errorString();
    return false;
  }
  QFile out(to);
  // NewOnly makes the open fail when `to` already exists, so an existing file is never
  // overwritten, and fail is not reached to delete it.
  if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
    *error = out.errorString();
    return false;
  }
  // From here on `to` was created by this call, so each later failure closes and deletes it.
  auto fail = [&](const QString& why) {
    *error = why;
    out.close();
    QFile::remove(to);
    return false;
  };
  QByteArray chunk;
  while (true) {
    // Reads 64 KiB at a time; an empty chunk means either the end of the file or a read error,
    // which in.error() tells apart.
    chunk = in.read(1 << 16);
    if (chunk.isEmpty()) {
      if (in.error() != QFileDevice::NoError) return fail(in.errorString());
      break;
    }
    if (out.write(chunk) != chunk.size()) return fail(out.errorString());
  }
  // flush hands Qt's buffer to the system and fsync then forces the data to the disk before the
  // file can be renamed into place.
  if (!out.flush()) return fail(out.errorString());
  if (::fsync(out.handle()) != 0) return fail(QString::fromLocal8Bit(strerror(errno)));
  // The time is set after the last write, since writing would change it again.
  const QDateTime modified = QFileInfo(in).lastModified();
  if (!out.setFileTime(modified, QFileDevice::FileModificationTime)) return fail(out.errorString());
  out.close();
  // close can still report a failed final write.
  if (out.error() != QFileDevice::NoError) return fail(out.errorString());
  return true;
}

bool Rename(const QString& from, const QString& to) {
  // Never over an existing file: the steps below move every existing file out of the way first.
  if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) return false;
  // The check above also catches a dangling symbolic link, which QFileInfo::exists reports as
  // missing but std::rename would replace.
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// One file on its way into a folder.
struct Placement {
  QString name;    // as shown in the messages
  QString source;  // full path
  QString target;  // full path of the file it becomes (an existing one found without case)
  // Kept in the target's own folder, so that the final rename stays within one file system.
  QString part;    // the temporary copy beside the target
  QString backup;  // target with ".BAK"; empty when no backup is kept
};

// Copies every source to its temporary name. On failure removes the temporary files, reports
// "Could not copy file" with the reason and returns false.
bool CopyAll(std::vector<Placement>& files, const StatusFn& status, const QString& nothing_text) {
  // On a failure, only the parts of files before i are removed: CopyKeepingTime has already
  // removed the failing file's own part.
  for (size_t i = 0; i < files.size(); ++i) {
    Placement& f = files[i];
    Status(status, QStringLiteral("Copying file....   ") + f.name);
    QFile::remove(f.part);  // a leftover of an interrupted run of our own
    QString error;
    if (!CopyKeepingTime(f.source, f.part, &error)) {
      for (size_t j = 0; j < i; ++j) QFile::remove(files[j].part);
      Tell(QStringLiteral("H"), QStringLiteral("Could not copy file;") + f.name +
                                    QStringLiteral(": ") + error + u';' + nothing_text);
      return false;
    }
  }
  return true;
}

// Renames every copy into place, keeping an existing target as its ".BAK" backup. Either every
// file is in place, or (after a reported failure) every step is undone and the temporary copies
// removed.
bool CommitAll(std::vector<Placement>& files, const QString& nothing_text) {
  // Each completed rename is recorded as a Step so that undo can run it backwards.
  struct Step {
    QString from, to;
  };
  std::vector<Step> done;
  std::vector<QString> old_backups;
  // undo reverses the recorded renames newest first, e.g. part→target, then target→backup, then
  // backup→aside, which brings back the old target, backup and older backup. It then removes every
  // part, including those not yet moved.
  auto undo = [&](const QString& message) {
    for (auto it = done.rbegin(); it != done.rend(); ++it)
      std::rename(QFile::encodeName(it->to).constData(), QFile::encodeName(it->from).constData());
    for (const Placement& f : files) QFile::remove(f.part);
    Tell(QStringLiteral("H"), message + u';' + nothing_text);
    return false;
  };
  for (const Placement& f : files) {
    // A backup is made only when one is wanted and the target exists; TransferToDisk gives every
    // file an empty backup.
    if (!f.backup.isEmpty() && QFileInfo::exists(f.target)) {
      // The old backup is set aside rather than deleted, so that a failure can put it back.
      if (QFileInfo::exists(f.backup) || QFileInfo(f.backup).isSymLink()) {
        const QString aside = f.backup + kOldBackupSuffix;
        QFile::remove(aside);
        if (!Rename(f.backup, aside))
          return undo(QStringLiteral("Unable to delete old backup file [") + f.backup +
                      QStringLiteral("]."));
        done.push_back({f.backup, aside});
        old_backups.push_back(aside);
      }
      if (!Rename(f.target, f.backup))
        return undo(QStringLiteral("Unable to create backup file [") + f.backup +
                    QStringLiteral("]."));
      done.push_back({f.target, f.backup});
    } else if (QFileInfo::exists(f.target)) {
      return undo(QStringLiteral("Could not copy file;") + f.name);
    }
    // Rename refuses an existing target, so the steps above must have moved it out of the way
    // first.
    if (!Rename(f.part, f.target)) return undo(QStringLiteral("Could not copy file;") + f.name);
    done.push_back({f.part, f.target});
  }
  // The set-aside backups are deleted only once every file is in place, because until then undo
  // may need them.
  for (const QString& aside : old_backups) QFile::remove(aside);
  // Each distinct target folder is synced once so that the renames themselves reach the disk; sync
  // errors are ignored here.
  QStringList folders;
  for (const Placement& f : files) {
    const QString folder = QFileInfo(f.target).absolutePath();
    if (!folders.contains(folder)) folders << folder;
  }
  for (const QString& folder : folders) SyncPath(folder, nullptr);
  return true;
}

// True for characters below 0x20, DEL and anything else Qt classes as a control, e.g. a tab left
// in a transinfo.txt value.
bool HasControl(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control)
      return true;
  return false;
}

}  // namespace

// Example: "ABC-00012-10-05-2002.dbf" gives first=3 and second=9, so club is "ABC", number is
// "00012" and date is "10-05-2002", up to the first "." after the second "-". Without such a "."
// the date is the whole rest.
std::optional<ShowNameParts> SplitShowFileName(const QString& file_name) {
  const QString name = QFileInfo(file_name).fileName();
  const qsizetype first = name.indexOf(u'-');
  if (first < 0) return std::nullopt;
  const qsizetype second = name.indexOf(u'-', first + 1);
  if (second < 0) return std::nullopt;
  ShowNameParts parts;
  parts.club = name.left(first);
  parts.number = name.mid(first + 1, second - first - 1);
  const qsizetype dot = name.indexOf(u'.', second + 1);
  parts.date = dot < 0 ? name.mid(second + 1) : name.mid(second + 1, dot - second - 1);
  return parts;
}

std::optional<int> ShowNumberValue(const QString& number) {
  const QString t = number.trimmed();
  if (t.isEmpty()) return std::nullopt;
  // QChar::isDigit alone also accepts digits of other scripts, so anything above ASCII is refused;
  // " 00012 " gives 12, while "12a" and "-5" give nothing.
  for (QChar c : t)
    if (!c.isDigit() || c.unicode() > 127) return std::nullopt;
  bool ok = false;
  const int value = t.toInt(&ok);
  // toInt fails on values beyond int's range, e.g. "99999999999".
  if (!ok) return std::nullopt;
  return value;
}

// The lines follow the order that ReadTransInfo relies on, since it ignores the keys. The version
// is written whole but read back only to 8 characters.
QByteArray TransInfoText(const ShowNameParts& parts, const QString& version) {
  const QString text = QStringLiteral("ClubName=") + parts.club + QStringLiteral("\r\n") +
                       QStringLiteral("ShowNumber=") + parts.number + QStringLiteral("\r\n") +
                       QStringLiteral("ShowDate=") + parts.date + QStringLiteral("\r\n") +
                       QStringLiteral("ProgramVersion=") + version + QStringLiteral("\r\n");
  return text.toUtf8();
}

bool ReadTransInfo(const QString& path, TransInfo* info, QString* error) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("Cannot read ") + path + QStringLiteral(": ") + f.errorString();
    return false;
  }
  // A description file is a few dozen bytes; more is not a transfer's.
  const QByteArray bytes = f.read(64 * 1024);
  // Splitting on LF and dropping a trailing CR makes files with CR LF and LF endings read the
  // same.
  QStringList lines = QString::fromUtf8(bytes).split(u'\n');
  for (QString& line : lines)
    if (line.endsWith(u'\r')) line.chop(1);
  // Three lines are enough: a missing version line reads as empty through value.
  if (lines.size() < 3) {
    *error = path + QStringLiteral(" does not describe a show (it has fewer than three lines).");
    return false;
  }
  // Returns the text after the first "=" on line n, cut to `width` characters. "ClubName=ABCDEFGH"
  // with width 6 gives "ABCDEF"; a line without "=" gives an empty string.
  auto value = [&](int n, int width) {
    if (n >= lines.size()) return QString();
    const QString& line = lines[n];
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1, width);
  };
  info->parts.club = value(0, 6);
  info->parts.number = value(1, 5);
  // Turns a date such as "10/05/2002" into the "10-05-2002" form of the file name before
  // CheckTransInfoParts looks for separators.
  info->parts.date = value(2, 10).replace(u'/', u'-');
  info->version = value(3, 8);
  return true;
}

QString CheckTransInfoParts(const ShowNameParts& parts) {
  const struct {
    const char* what;
    const QString& text;
  } checks[] = {
      {"club name", parts.club}, {"show number", parts.number}, {"show date", parts.date}};
  for (const auto& c : checks) {
    const QString what = QString::fromLatin1(c.what);
    const QString refusal = QStringLiteral("The transfer folder cannot be used:;the ") + what +
                            QStringLiteral(" [") + c.text + QStringLiteral("] in ") +
                            kTransInfoName + QStringLiteral(" ");
    if (c.text.isEmpty()) return refusal + QStringLiteral("is empty.;Nothing was copied.");
    // Each of these could steer ShowFileName out of shows/; ".." is refused even inside a longer
    // text such as "a..b".
    if (HasControl(c.text) || c.text.contains(u'/') || c.text.contains(u'\\') ||
        c.text.contains(QStringLiteral("..")) || c.text.startsWith(u'~'))
      return refusal +
             QStringLiteral("would name a file outside the shows folder.;Nothing was copied.");
  }
  // A second test builds the full path and compares its cleaned folder with the cleaned shows
  // folder, so a name the character checks let through still cannot leave it.
  const QString shows = QDir::cleanPath(DataPaths::Shows());
  const QFileInfo rebuilt(DataPaths::Shows() + ShowFileName(parts));
  if (QDir::cleanPath(rebuilt.absolutePath()) != shows)
    return QStringLiteral("The transfer folder cannot be used:;the show file name [") +
           ShowFileName(parts) +
           QStringLiteral("] would lie outside the shows folder.;Nothing was copied.");
  return QString();
}

QString ShowFileName(const ShowNameParts& parts) {
  return parts.club + u'-' + parts.number + u'-' + parts.date + QStringLiteral(".dbf");
}

QList<TransferFile> FromDiskFiles(const QString& show_file_name) {
  const QString user = QStringLiteral("userdata/");
  // gendefs.ini goes to the data folder itself and the show to shows/; the ten tables that follow
  // go to userdata/.
  QList<TransferFile> files = {{QStringLiteral("gendefs.ini"), QString()},
                               {show_file_name, QStringLiteral("shows/")}};
  for (const char* name :
       {"masterdb.dbf", "judges.dbf", "Juniors.dbf", "shwdates2.dbf", "breeds.dbf", "shwjudge.dbf",
        "points.dbf", "sections.dbf", "catgroup.dbf", "classes.dbf"})
    files.push_back({QString::fromLatin1(name), user});
  return files;
}

QStringList ToDiskUserdataFiles() {
  return {QStringLiteral("masterdb.dbf"), QStringLiteral("judges.dbf"),
          QStringLiteral("shwjudge.dbf"), QStringLiteral("shwdates2.dbf"),
          QStringLiteral("breeds.dbf"),   QStringLiteral("catgroup.dbf"),
          QStringLiteral("classes.dbf"),  QStringLiteral("juniors.dbf"),
          QStringLiteral("points.dbf"),   QStringLiteral("sections.dbf")};
}

QString FindTransferFolder(const QString& drive) {
  return FindEntry(drive.trimmed(), kTransferFolderName, QDir::Dirs);
}

TransferOutcome TransferToDisk(const QString& drive, const QString& show_path,
                               const StatusFn& status) {
  const std::optional<ShowNameParts> parts = SplitShowFileName(show_path);
  // The number must read as a whole number, since the parts go into transinfo.txt and are checked
  // again on the receiving side.
  if (!parts || !ShowNumberValue(parts->number)) {
    Tell(QStringLiteral("H"), QStringLiteral("[") + QFileInfo(show_path).fileName() +
                                  QStringLiteral("] is not a show file name."));
    return TransferOutcome::kStopped;
  }
  const QString root = drive.trimmed();
  if (root.isEmpty() || !QFileInfo(root).isDir()) {
    Tell(QStringLiteral("H"), QStringLiteral("The drive [") + root +
                                  QStringLiteral("] is not a folder that can be written."));
    return TransferOutcome::kStopped;
  }
  // An existing transfer folder is found in any case of its name.
  QString folder = FindTransferFolder(root);
  if (!folder.isEmpty()) {
    const QChar answer =
        MessageDlg(QString(), QStringLiteral("?"),
                   QStringLiteral(" This disk contains a Drevodata folder.; All data will be "
                                  "DELETED.  Continue?"),
                   QStringLiteral("&Yes &No"));
    if (answer != u'Y') return TransferOutcome::kDeclined;
    Status(status, QStringLiteral("Deleting files...."));
    // Deletes each top-level entry. Folders are removed recursively, but a symbolic link to a
    // folder is removed only as a link, so nothing outside is followed. Failures are reported and
    // the loop goes on; the test below decides.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
      const QFileInfo entry(it.next());
      if (entry.isDir() && !entry.isSymLink()) {
        if (!QDir(entry.filePath()).removeRecursively())
          Tell(QStringLiteral("!"), QStringLiteral("Error: could not remove ") + entry.filePath());
      } else {
        QFile file(entry.filePath());
        if (!file.remove())
          Tell(QStringLiteral("!"), QStringLiteral("Error: ") + file.errorString());
      }
    }
    // Removed and made again, as a fresh folder of the name this program writes.
    QDir().rmdir(folder);
    // rmdir fails when anything survived. A remaining folder that is empty is reused, while one
    // that still holds entries stops the transfer before any copy.
    if (QFileInfo(folder).isDir()) {
      if (!QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot)) {
        Tell(QStringLiteral("H"), QStringLiteral("Error: the folder ") + folder +
                                      QStringLiteral(" could not be emptied.;Nothing was copied."));
        return TransferOutcome::kStopped;
      }
    } else {
      // Cleared so that the folder is made again below under exactly the name kTransferFolderName.
      folder.clear();
    }
  }
  if (folder.isEmpty()) {
    folder = WithSlash(root) + kTransferFolderName;
    // mkdir, not mkpath: the drive root was checked to be a folder above.
    if (!QDir().mkdir(folder)) {
      Tell(QStringLiteral("H"), QStringLiteral("Cannot create Special Data Folder") + folder);
      return TransferOutcome::kStopped;
    }
  }
  folder = WithSlash(folder);

  std::vector<Placement> files;
  // Sources that are not files are skipped, so a missing table is left out rather than failing the
  // transfer. The backup stays empty: every target in the fresh folder is expected to be new.
  auto add = [&](const QString& source, const QString& name) {
    if (!QFileInfo(source).isFile()) return;
    files.push_back({name, source, folder + name, folder + kPartPrefix + name + kPartSuffix, {}});
  };
  add(DataPaths::SettingsFile(), QStringLiteral("gendefs.ini"));
  add(show_path, QFileInfo(show_path).fileName());
  for (const QString& name : ToDiskUserdataFiles())
    add(DataPaths::FindFile(DataPaths::Userdata(), name), name);

  const QString nothing = QStringLiteral("No show was written to the disk.");
  if (!CopyAll(files, status, nothing)) return TransferOutcome::kStopped;
  if (!CommitAll(files, nothing)) return TransferOutcome::kStopped;

  // The description goes last: a folder without it is never read back as a transfer.
  Status(status, QStringLiteral("Creating Special Tranfer Log File"));
  // transinfo.txt is first written under a part name and then renamed, so a partly written file
  // never carries its real name.
  const QString info_part = folder + kPartPrefix + kTransInfoName + kPartSuffix;
  QFile info(info_part);
  const QByteArray text = TransInfoText(*parts, FileVersion());
  // Each step runs only after the one before it succeeded.
  bool written = info.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                 info.write(text) == text.size() && info.flush() && ::fsync(info.handle()) == 0;
  // The reason is read before close, so the message names the step that failed.
  const QString why = info.errorString();
  info.close();
  written = written && Rename(info_part, folder + kTransInfoName);
  if (!written) {
    QFile::remove(info_part);
    Tell(QStringLiteral("H"), QStringLiteral("Could not write ") + folder + kTransInfoName +
                                  QStringLiteral(": ") + why + u';' + nothing);
    return TransferOutcome::kStopped;
  }
  // Syncs the folder so that the final rename reaches the disk.
  SyncPath(folder, nullptr);
  Tell(QStringLiteral("i"), QStringLiteral("All Done!"));
  return TransferOutcome::kDone;
}

std::optional<DiskShow> ReadDiskShow(const QString& drive) {
  DiskShow disk;
  disk.folder = FindTransferFolder(drive);
  if (disk.folder.isEmpty()) {
    Tell(QStringLiteral("H"), QStringLiteral("The DREVODATA folder does not exist!  Aborting"));
    return std::nullopt;
  }
  disk.folder = WithSlash(disk.folder);
  QString error;
  // The description file is looked up without regard to case, like the folder.
  const QString info_path = FindEntry(disk.folder, kTransInfoName, QDir::Files);
  if (info_path.isEmpty()) {
    Tell(QStringLiteral("H"), QStringLiteral("File not found: ") + disk.folder + kTransInfoName +
                                  QStringLiteral(";Nothing was copied."));
    return std::nullopt;
  }
  if (!ReadTransInfo(info_path, &disk.info, &error)) {
    Tell(QStringLiteral("H"), error + QStringLiteral(";Nothing was copied."));
    return std::nullopt;
  }
  const QString refusal = CheckTransInfoParts(disk.info.parts);
  if (!refusal.isEmpty()) {
    Tell(QStringLiteral("H"), refusal);
    return std::nullopt;
  }
  // The number was cut to 5 characters on reading, e.g. "000123" is read back as "00012", which
  // gives 12.
  const std::optional<int> number = ShowNumberValue(disk.info.parts.number);
  if (!number) {
    Tell(QStringLiteral("H"), QStringLiteral("The show number [") + disk.info.parts.number +
                                  QStringLiteral("] on the disk is not a whole number.;Nothing "
                                                 "was copied."));
    return std::nullopt;
  }
  disk.show_number = *number;
  // Compared as it was read back: the description keeps 8 characters of the version.
  const QString ours = FileVersion();
  // A version difference only shows a notice; the show is still returned.
  if (ours.left(8) != disk.info.version)
    ShowPlainMessage(QStringLiteral("The Program Versions are not the same!  \r\nYou may need to "
                                    "update the EXE\r\n\r\nYour Program Version is  ") +
                     ours + QStringLiteral("\r\nThe datafiles were created with Version  ") +
                     disk.info.version);
  return disk;
}

TransferOutcome TransferFromDisk(const DiskShow& disk, const TableHooks& hooks,
                                 const StatusFn& status, NewerAnswer newer) {
  // Checked again: the caller may hand in a DiskShow of its own.
  const QString refusal = CheckTransInfoParts(disk.info.parts);
  if (!refusal.isEmpty()) {
    Tell(QStringLiteral("H"), refusal);
    return TransferOutcome::kStopped;
  }
  const QString show_name = ShowFileName(disk.info.parts);
  // Made absolute so that it compares with the absolute target paths below.
  const QString open_show = hooks.open_show_path.isEmpty()
                                ? QString()
                                : QFileInfo(hooks.open_show_path).absoluteFilePath();

  // First every decision, then the copies: nothing in the data folder changes before the user
  // has answered every question.
  std::vector<Placement> files;
  for (const TransferFile& file : FromDiskFiles(show_name)) {
    // A file missing from the disk is skipped, not treated as an error.
    const QString source = FindEntry(disk.folder, file.name, QDir::Files);
    if (source.isEmpty()) continue;
    const QString folder = DataPaths::Root() + file.folder;
    const QString target = DataPaths::FindFile(folder, file.name);
    const QFileInfo target_info(target);
    // For "ABC-00012-10-05-2002.dbf", completeBaseName drops only the last suffix, giving
    // "ABC-00012-10-05-2002.BAK" in the target's folder.
    const QString backup = folder + target_info.completeBaseName() + QStringLiteral(".BAK");
    if (target_info.exists()) {
      if (!open_show.isEmpty() && target_info.absoluteFilePath() == open_show) {
        // The open show's file is held by the entry screen and cannot become its backup.
        Tell(QStringLiteral("H"), QStringLiteral("Unable to create backup file [") + backup +
                                      QStringLiteral("].;Close the show first.;Nothing was "
                                                     "copied."));
        return TransferOutcome::kStopped;
      }
      // Only a target strictly newer than the disk's file is asked about; equal times, as
      // CopyKeepingTime leaves them, copy without a question.
      if (QFileInfo(source).lastModified() < target_info.lastModified()) {
        QChar answer;
        if (newer == NewerAnswer::kYes) {
          answer = u'Y';
        } else if (newer == NewerAnswer::kNo) {
          answer = u'N';
        } else {
          answer = MessageDlg(QString(), QStringLiteral("?"),
                              QStringLiteral("Your current data for  ") + file.name +
                                  QStringLiteral("  is Newer than the one on disk;Copy the "
                                                 "file ? ;;Select  Cancel   to abort further "
                                                 "copying of files."),
                              QStringLiteral("&Yes &No &Cancel"));
        }
        // No skips this one file; the transfer goes on with the rest.
        if (answer == u'N') continue;
        // Cancel, or any answer other than Y or N, ends the transfer before anything is copied.
        if (answer != u'Y') {
          Tell(QStringLiteral("!"), QStringLiteral("Aborting Transfer!"));
          return TransferOutcome::kDeclined;
        }
      }
    }
    // The part name uses the target's actual file name. The backup is empty when no target exists,
    // so CommitAll refuses a target that appears later.
    files.push_back({file.name, source, target,
                     folder + kPartPrefix + target_info.fileName() + kPartSuffix,
                     target_info.exists() ? backup : QString()});
  }
  // Missing target folders are created before any copy, because the part files are written beside
  // their targets.
  for (const Placement& f : files) {
    if (!QFileInfo(QFileInfo(f.target).absolutePath()).isDir() &&
        !QDir().mkpath(QFileInfo(f.target).absolutePath())) {
      Tell(QStringLiteral("H"), QStringLiteral("Cannot create ") +
                                    QFileInfo(f.target).absolutePath() +
                                    QStringLiteral(";Nothing was copied."));
      return TransferOutcome::kStopped;
    }
  }
  const QString nothing = QStringLiteral("Nothing in the data folder was changed.");
  if (!CopyAll(files, status, nothing)) return TransferOutcome::kStopped;
  // release runs only after every copy succeeded, and reopen runs whether or not the commit
  // worked, so the tables are closed just for the renames.
  if (hooks.release) hooks.release();
  const bool committed = CommitAll(files, nothing);
  if (hooks.reopen) hooks.reopen();
  if (!committed) return TransferOutcome::kStopped;
  Tell(QStringLiteral("i"), QStringLiteral("All Done!"));
  return TransferOutcome::kDone;
}

bool TableHeldElsewhere(const QString& path) {
  if (!QFileInfo::exists(path)) return false;
  // A probe that opens the table read-only; a missing file counts as not held.
  tz::DbfFile probe;
  try {
    probe.Open(path.toStdString(), tz::OpenMode::kReadOnly, false);
  } catch (const tz::EngineException& e) {
    // Only an EngineException with code 32 counts as held; every other open error counts as not
    // held.
    return e.code() == 32;
  }
  try {
    // A failed close of the probe is ignored, since the open has already answered the question.
    probe.Close();
  } catch (const tz::EngineException&) {
  }
  return false;
}

}  // namespace bw
