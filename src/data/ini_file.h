// INI files with Windows profile semantics: the settings file gendefs.ini is read and written
// through these classes.
//
// Reading rules (the same for IniDocument and IniFile):
//  - Section and key names are matched without regard to case; the first matching section and,
//    within it, the first matching key win. Later duplicates are invisible.
//  - A line "[name]" opens a section (blanks around it and around the name are ignored). A line
//    "key=value" is a key; key and value are trimmed. A value enclosed in one matching pair of
//    double or single quotes loses that pair. Other lines (comments, blanks, junk) are kept as
//    they are and never match anything.
//  - A present key with an empty value reads as "" (not as the default); only an absent key
//    gives the default.
//  - Files are UTF-8; a leading BOM and CR LF line ends are accepted. Bytes that are not valid
//    UTF-8 (a file carried over from an ANSI system) are read as Latin-1 rather than rejected.
//
// Writing rules:
//  - Lines that are not touched, including comments and unknown sections, are kept in place.
//  - A new key goes after the last key line of its section; a new section goes at the end.
//  - Values are single lines: CR and LF in a value are written as blanks. A value that would
//    lose characters on reading (enclosed in quotes) is written inside an extra pair of double
//    quotes, so it reads back as written (apart from surrounding blanks, which are trimmed).
//  - The file is replaced atomically: the new content goes to a temporary file in the same folder,
//    which is flushed to disk and renamed over the old file. A failed write leaves the old file
//    untouched and no temporary file behind.
//  - A file that exists but cannot be read is never replaced (that would lose its keys).
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace bw {

// Outcome of a write. Not to be ignored: a failed write means the setting was not stored.
struct [[nodiscard]] IniWriteResult {
  bool ok = true;
  QString error;  // why the file could not be written; empty when ok
  explicit operator bool() const { return ok; }
  static IniWriteResult Failed(QString why) { return IniWriteResult{false, std::move(why)}; }
};

class IniDocument;

// The operations common to a file on disk and a document in memory. The typed readers and
// writers are built on the four primitives below and behave the same for both.
class IniStore {
 public:
  virtual ~IniStore() = default;

  // The value of the key, or `default_value` when the section or key is absent.
  virtual QString ReadString(const QString& section, const QString& key,
                             const QString& default_value) const = 0;
  // Names of the keys of the first matching section, in file order, each name once (first
  // spelling). Empty when the section is absent.
  virtual QStringList SectionKeys(const QString& section) const = 0;
  virtual bool SectionExists(const QString& section) const = 0;
  // Applies `edit` to the current content and stores the result in one go. For a file: reads
  // the file, edits in memory and replaces the file once. Use it when writing several keys.
  virtual IniWriteResult Update(const std::function<void(IniDocument&)>& edit) = 0;

  bool ValueExists(const QString& section, const QString& key) const;
  // Decimal, or hexadecimal after a leading "$" (or "0x"); an optional sign first. Absent,
  // empty, not a number or outside the 32-bit range: `default_value`.
  int ReadInteger(const QString& section, const QString& key, int default_value) const;
  // Any non-zero integer is yes; absent or not a number: `default_value`.
  bool ReadBool(const QString& section, const QString& key, bool default_value) const;
  // A decimal number with "." as the decimal point (an exponent is accepted). Absent, not a
  // number or not finite: `default_value`.
  double ReadFloat(const QString& section, const QString& key, double default_value) const;

  // Each write below stores one key (one file replacement for an IniFile).
  IniWriteResult WriteString(const QString& section, const QString& key, const QString& value);
  IniWriteResult WriteInteger(const QString& section, const QString& key, int value);
  IniWriteResult WriteBool(const QString& section, const QString& key, bool value);  // "1"/"0"
  // As many decimals as needed, at most 15 significant digits ("0.25", "20"). A value that is
  // not finite is refused (nothing is written).
  IniWriteResult WriteFloat(const QString& section, const QString& key, double value);
  // Removes every occurrence of the key in the first matching section.
  IniWriteResult DeleteKey(const QString& section, const QString& key);
  // Removes every section of that name with all its lines.
  IniWriteResult EraseSection(const QString& section);
};

// Text forms shared by the file and the document.
QString FormatIniFloat(double value);
// Parses as ReadInteger does; false when the text is not a number.
bool ParseIniInteger(const QString& text, int* value);
bool ParseIniFloat(const QString& text, double* value);

// A whole INI file held in memory. Edits change only the memory until Save.
class IniDocument : public IniStore {
 public:
  enum class LoadStatus { kLoaded, kMissing, kUnreadable };

  IniDocument() = default;
  // Reads the file; a missing file gives an empty document. When the file exists but cannot be
  // read the document is empty and `status` (if given) says kUnreadable, `error` says why.
  static IniDocument Load(const QString& path, LoadStatus* status = nullptr,
                          QString* error = nullptr);
  static IniDocument FromText(const QString& text);

  // Replaces the file at `path` atomically with this document.
  IniWriteResult Save(const QString& path) const;
  // The content as written by Save (UTF-8 without BOM, LF line ends, a final line end).
  QString ToText() const;

  QString ReadString(const QString& section, const QString& key,
                     const QString& default_value) const override;
  QStringList SectionKeys(const QString& section) const override;
  bool SectionExists(const QString& section) const override;
  IniWriteResult Update(const std::function<void(IniDocument&)>& edit) override;

  // In-memory edits. Names must be non-empty single lines; a key must not contain "=" or start
  // with "[" or ";", and a section name must not contain "]". An edit with an invalid name is
  // refused and remembered: Update then reports it and Save refuses to write (for an IniFile
  // nothing of that batch reaches the file).
  void SetValue(const QString& section, const QString& key, const QString& value);
  void RemoveKey(const QString& section, const QString& key);
  void RemoveSection(const QString& section);
  // Removes, in the first matching section, every key named `prefix` followed by a decimal
  // number ("Section1", "Section12"; not "Section" or "SectionX"). Case is ignored.
  void RemoveNumberedKeys(const QString& section, const QString& prefix);

 private:
  struct Line {
    enum class Kind { kOther, kSection, kKey };
    Kind kind = Kind::kOther;
    QString text;   // the line as read or written, without its line end
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed and unquoted
  };

  static Line ParseLine(const QString& text);
  // Index of the header line of the first section matching `section`, or -1.
  int FindSection(const QString& section) const;
  // One past the last line of the section whose header is at `header`.
  int SectionEnd(int header) const;
  int FindKey(int header, const QString& key) const;
  bool CheckNames(const QString& section, const QString* key);

  std::vector<Line> lines_;
  QString edit_error_;  // the first refused edit, until the next Update
};

// The INI file at a path. Every call opens the file, reads or writes it and closes it again;
// nothing is kept between calls.
class IniFile : public IniStore {
 public:
  explicit IniFile(QString path) : path_(std::move(path)) {}
  const QString& path() const { return path_; }

  QString ReadString(const QString& section, const QString& key,
                     const QString& default_value) const override;
  QStringList SectionKeys(const QString& section) const override;
  bool SectionExists(const QString& section) const override;
  // Fails without touching the file when the file exists but cannot be read.
  IniWriteResult Update(const std::function<void(IniDocument&)>& edit) override;

 private:
  QString path_;
};

// Writes `bytes` to `path` through a temporary file in the same folder that is synced and then
// renamed over `path`; the folder is synced afterwards. The new file keeps the permissions of
// the file it replaces (0666 less the umask for a new file). When a symbolic link is at `path`
// the file it points to is replaced. On failure `path` is unchanged and the temporary file is
// removed.
IniWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes);

}  // namespace bw
