// Where Benchwick keeps its data: one data folder with gendefs.ini and the folders shows/,
// userdata/, indexs/, pgmdata/ and maildata/.
#pragma once

#include <QString>
#include <QStringList>

namespace bw {

class DataPaths {
 public:
  struct Choice {
    QString root;   // absolute, without a trailing "/"; empty when `error` is set
    QString error;  // a bad command line, e.g. "--data" without a folder
  };

  // The data folder for this run: "--data DIR" or "--data=DIR" in `args` (args[0] is the
  // program and is skipped), else $BENCHWICK_DATA, else $XDG_DATA_HOME/benchwick (only when
  // that variable holds an absolute path), else $HOME/.local/share/benchwick. Empty variables
  // count as unset.
  static Choice ChooseRoot(const QStringList& args);

  // Sets the data folder for the rest of the run (made absolute). Until it is set, and after it
  // is set to an empty text, Root() is the folder ChooseRoot gives without command-line
  // arguments.
  static void SetRoot(const QString& dir);

  // Folders, each ending in "/".
  static QString Root();
  static QString Shows();
  static QString Userdata();
  static QString Indexs();
  static QString Pgmdata();
  static QString Maildata();

  // The file `name` in `folder`: an existing file whose name equals `name` without regard to
  // case (data folders come from other machines), else folder + name as given. When several
  // names match, an exact match wins, then the first in sorted order.
  static QString FindFile(const QString& folder, const QString& name);

  // The settings file: Root() + "gendefs.ini", found without regard to case.
  static QString SettingsFile();
};

// What `dir` lacks to be a data folder made by init or the desktop program ("no folder
// userdata/, ..."); empty when it is one. Commands other than init use it so that a mistyped
// --data creates nothing.
QString MissingDataFolderParts(const QString& dir);

}  // namespace bw
