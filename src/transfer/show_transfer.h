// Carrying a show, gendefs.ini and the shared reference tables from one data folder to another
// through the folder Drevodata on a removable drive. Shared by the two transfer windows and
// `benchwick-cli transfer`.
//
// Messages and questions go through MessageDlg / ShowPlainMessage (userprompt.h); progress lines
// ("Copying file....   breeds.dbf") go to the caller's status function.
//
// Both directions are all or nothing: every file is first copied to a temporary name in the
// folder it is meant for, and only when every copy succeeded are the files renamed into place
// (an existing file becoming its ".BAK" backup). A failed copy (a full disk, a file that
// vanished) removes the temporary files and leaves every folder as it was. Copies keep the
// source's modification time, which the newer-file question of the next transfer compares.
//
// transinfo.txt comes from outside: a club name, show number or date read from it that would
// make the show file name point anywhere but into shows/ is refused before anything is copied.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace bw {

// The transfer folder's name, as it is created on the drive.
inline const QString kTransferFolderName = QStringLiteral("Drevodata");
inline const QString kTransInfoName = QStringLiteral("transinfo.txt");

// The parts of a show file name "ABC-00012-10-05-2002.dbf".
struct ShowNameParts {
  QString club;    // before the first "-"
  QString number;  // between the first and second "-", as written (leading zeros kept)
  QString date;    // the rest up to the "." that follows
  friend bool operator==(const ShowNameParts&, const ShowNameParts&) = default;
};

// Splits a show file name (a path may be given: only its file name counts). Nothing when the
// name has fewer than two "-".
std::optional<ShowNameParts> SplitShowFileName(const QString& file_name);

// The number part read as a whole number (blanks around it allowed, leading zeros dropped);
// nothing when it is not one.
std::optional<int> ShowNumberValue(const QString& number);

// What transinfo.txt holds.
struct TransInfo {
  ShowNameParts parts;
  QString version;
};

// The file's bytes: four "key=value" lines ended by CR LF.
QByteArray TransInfoText(const ShowNameParts& parts, const QString& version);

// Reads transinfo.txt as the receiving side does: only the line order counts; up to 6
// characters of the club, 5 of the number, 10 of the date (each "/" turned into "-") and 8 of
// the version. False with `error` set when the file cannot be read or has fewer than three lines.
bool ReadTransInfo(const QString& path, TransInfo* info, QString* error);

// Empty when the parts make a plain file name inside shows/; otherwise the message that refuses
// them (a separator, "..", an absolute path, a control character or an empty part).
QString CheckTransInfoParts(const ShowNameParts& parts);

// club + "-" + number + "-" + date + ".dbf".
QString ShowFileName(const ShowNameParts& parts);

// The files of a transfer, in the order From A Disk copies them, with the data folder each
// belongs in (relative to the data folder: "" for the data folder itself, "shows/", "userdata/").
struct TransferFile {
  QString name;
  QString folder;
};
QList<TransferFile> FromDiskFiles(const QString& show_file_name);
// The shared tables To A Disk writes, in its order.
QStringList ToDiskUserdataFiles();

// Where a table's files are held open by the running program. Release closes them before files
// in the data folder are replaced; Reopen opens them again afterwards (also after a failure).
struct TableHooks {
  std::function<void()> release;
  std::function<void()> reopen;
  // The show table that stays open (path); its file is never replaced.
  QString open_show_path;
};

enum class TransferOutcome {
  kDone,      // "All Done!" reported
  kDeclined,  // the user said No or Cancel; nothing was changed
  kStopped,   // an error was reported; nothing was changed
};

using StatusFn = std::function<void(const QString&)>;

// ---- To A Disk ----

// Writes the show file `show_path`, gendefs.ini and the shared tables of the current data folder
// into `drive` + "/Drevodata" (an existing folder of that name in any case is asked about and
// emptied first). transinfo.txt is written last, so a folder whose writing failed is never read
// back as a transfer.
TransferOutcome TransferToDisk(const QString& drive, const QString& show_path,
                               const StatusFn& status);

// ---- From A Disk ----

// The transfer folder found on `drive` without regard to case; empty when there is none.
QString FindTransferFolder(const QString& drive);

// What "Go" found on the drive.
struct DiskShow {
  QString folder;  // the transfer folder
  TransInfo info;
  int show_number = 0;
};

// "Go": finds the folder, reads and checks transinfo.txt, shows the version notice when the
// versions differ. Nothing (after the message) when the transfer cannot go on.
std::optional<DiskShow> ReadDiskShow(const QString& drive);

// How the newer-file question is answered without asking (the command line).
enum class NewerAnswer { kAsk, kYes, kNo };

// "Yes": copies every file of the transfer into the data folder under the copy rule. A target
// newer than the disk's file is asked about (Yes, No, Cancel) unless `newer` answers it; Cancel
// ends the transfer with nothing changed.
TransferOutcome TransferFromDisk(const DiskShow& disk, const TableHooks& hooks,
                                 const StatusFn& status, NewerAnswer newer = NewerAnswer::kAsk);

// True when another process holds the table at `path` exclusively (another running Benchwick
// on the same data folder).
bool TableHeldElsewhere(const QString& path);

}  // namespace bw
