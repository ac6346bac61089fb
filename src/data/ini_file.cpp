/*
 * Reads and writes INI-style settings files while keeping the file's own text. IniDocument holds
 * the file as a list of parsed lines, each keeping its raw text, so comments, blank lines and the
 * spelling of names survive a rewrite; section and key names match without regard to case and the
 * first match wins. IniStore's typed reads and writes are built on ReadString and Update, and
 * IniFile implements both by loading the file afresh on every call and, for Update, loading,
 * editing and saving. An edit that uses a bad name records the first error in edit_error_, which
 * stops Update and Save. Saving goes through WriteFileAtomically, which writes a temporary file
 * beside the target and renames it over the target.
 */
#include "data/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace bw {

namespace {

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Strips one pair of matching quotes, double or single: "'abc'" gives "abc", while "\"abc'" and a
// lone quote are returned unchanged.
QString Unquote(const QString& value) {
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == u'"' || value.front() == u'\''))
    return value.mid(1, value.size() - 2);
  return value;
}

// The text written for a value so that reading it gives the value back (except for blanks at
// either end, which reading trims).
QString EncodeValue(QString value) {
  // One value, one line: a line break would start a new key or section.
  value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  // Lone CR and LF are replaced only after the CRLF pair, so "a\r\nb" becomes "a b" rather than "a
  // b".
  value.replace(u'\r', u' ');
  value.replace(u'\n', u' ');
  const QString trimmed = value.trimmed();
  // A value that reads as quoted would lose its quotes on reading, so it gets one more pair:
  // "\"x\"" is written as "\"\"x\"\"" and Unquote gives "\"x\"" back; wrapping the untrimmed value
  // also keeps blanks at its ends.
  if (Unquote(trimmed) != trimmed) return u'"' + value + u'"';
  return value;
}

// After a UTF-8 byte order mark is dropped, the bytes are read as UTF-8; if they are not valid
// UTF-8, the whole file is taken as Latin-1, so any byte sequence loads.
QString DecodeFileText(QByteArray bytes) {
  if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(bytes);
  if (utf8.hasError()) return QString::fromLatin1(bytes);
  return text;
}

// Must run straight after the failing call, before anything else can change errno.
QString ErrnoText() {
  return QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Number forms

bool ParseIniInteger(const QString& text, int* value) {
  // Accepts blanks, an optional sign, then decimal digits, or hex digits after "$" or "0x"; "0x"
  // on its own is not a prefix and fails on the "x".
  QString s = text.trimmed();
  bool negative = false;
  if (s.startsWith(u'+') || s.startsWith(u'-')) {
    negative = s.front() == u'-';
    s.remove(0, 1);
  }
  int base = 10;
  if (s.startsWith(u'$')) {
    base = 16;
    s.remove(0, 1);
  } else if (s.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) && s.size() > 2) {
    base = 16;
    s.remove(0, 2);
  }
  if (s.isEmpty()) return false;
  qint64 magnitude = 0;
  for (QChar c : s) {
    const int digit = c.isDigit() ? c.digitValue()
                      : (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f')
                          ? c.toLower().unicode() - u'a' + 10
                          : -1;
    // Non-ASCII digits pass isDigit and get a digit value, so the code-point test is what rejects
    // them.
    if (digit < 0 || digit >= base || c.unicode() > 127) return false;
    magnitude = magnitude * base + digit;
    // Capping the magnitude at 0xFFFFFFFF keeps the qint64 from overflowing, since the next step
    // is at most 0xFFFFFFFF * 16 + 15.
    if (magnitude > 0xFFFFFFFFLL) return false;
  }
  // Hex keeps the raw 32-bit pattern, so "$80000000" is INT_MIN; "-$1" is -1, but "-$80000000" is
  // refused because negating INT_MIN does not fit an int.
  if (base == 16) {
    // Eight hex digits cover the whole 32-bit pattern: "$FFFFFFFF" is -1.
    const qint64 bits = static_cast<qint32>(static_cast<quint32>(magnitude));
    if (negative && bits == std::numeric_limits<int>::min()) return false;
    *value = static_cast<int>(negative ? -bits : bits);
    return true;
  }
  // Decimal keeps the range of int: "-2147483648" is accepted and "2147483648" is refused.
  const qint64 signed_value = negative ? -magnitude : magnitude;
  if (signed_value < std::numeric_limits<int>::min() ||
      signed_value > std::numeric_limits<int>::max())
    return false;
  *value = static_cast<int>(signed_value);
  return true;
}

// std::from_chars does not take a leading "+", so it is removed first. Text left after the number
// fails because ptr must reach the end, and "inf" or "nan" parse but fail the isfinite test.
bool ParseIniFloat(const QString& text, double* value) {
  QString s = text.trimmed();
  if (s.startsWith(u'+')) s.remove(0, 1);
  if (s.isEmpty()) return false;
  for (QChar c : s)
    if (c.unicode() > 127) return false;
  // Every character was checked to be ASCII, so toLatin1 replaces nothing.
  const QByteArray bytes = s.toLatin1();
  double parsed = 0;
  const char* end = bytes.constData() + bytes.size();
  const auto [ptr, ec] = std::from_chars(bytes.constData(), end, parsed);
  if (ec != std::errc() || ptr != end || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

// Fifteen significant digits in %g form: 0.1 is written "0.1" and 1e20 "1e+20", which
// ParseIniFloat reads back.
QString FormatIniFloat(double value) {
  return QString::number(value, 'g', 15);
}

// ---------------------------------------------------------------------------------------------
// IniStore

bool IniStore::ValueExists(const QString& section, const QString& key) const {
  // A stored value is one line, so a line break can only be the default coming back.
  return ReadString(section, key, QStringLiteral("\n")) != QStringLiteral("\n");
}

// A missing key reads as the empty string, which does not parse, so a missing key and a value such
// as "12abc" both give default_value.
int IniStore::ReadInteger(const QString& section, const QString& key, int default_value) const {
  int value = 0;
  return ParseIniInteger(ReadString(section, key, QString()), &value) ? value : default_value;
}

// Any nonzero integer, such as "1", "-1" or "$10", is true; "0" is false; "yes" or an unparsable
// value gives the default.
bool IniStore::ReadBool(const QString& section, const QString& key, bool default_value) const {
  return ReadInteger(section, key, default_value ? 1 : 0) != 0;
}

double IniStore::ReadFloat(const QString& section, const QString& key, double default_value) const {
  double value = 0;
  return ParseIniFloat(ReadString(section, key, QString()), &value) ? value : default_value;
}

// Each call is a whole Update; for IniFile that means one load and one save of the file per key
// written.
IniWriteResult IniStore::WriteString(const QString& section, const QString& key,
                                     const QString& value) {
  return Update([&](IniDocument& doc) { doc.SetValue(section, key, value); });
}

IniWriteResult IniStore::WriteInteger(const QString& section, const QString& key, int value) {
  return WriteString(section, key, QString::number(value));
}

IniWriteResult IniStore::WriteBool(const QString& section, const QString& key, bool value) {
  return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

// Infinity and NaN are refused because ParseIniFloat would not read them back.
IniWriteResult IniStore::WriteFloat(const QString& section, const QString& key, double value) {
  if (!std::isfinite(value))
    return IniWriteResult::Failed(QStringLiteral("Not a number for [%1] %2").arg(section, key));
  return WriteString(section, key, FormatIniFloat(value));
}

IniWriteResult IniStore::DeleteKey(const QString& section, const QString& key) {
  return Update([&](IniDocument& doc) { doc.RemoveKey(section, key); });
}

// Goes through RemoveSection, so every section of that name is removed, not only the first.
IniWriteResult IniStore::EraseSection(const QString& section) {
  return Update([&](IniDocument& doc) { doc.RemoveSection(section); });
}

// ---------------------------------------------------------------------------------------------
// IniDocument

IniDocument::Line IniDocument::ParseLine(const QString& text) {
  // line.text always keeps the raw line, so ToText reproduces untouched lines exactly. A trimmed
  // line starting with "[" is a section even without "]", and "[a]b" names section "a"; comments,
  // blanks and lines without a name before "=" keep Line's default kind and are kept only as text.
  Line line;
  line.text = text;
  const QString t = text.trimmed();
  if (t.startsWith(u'[')) {
    line.kind = Line::Kind::kSection;
    const qsizetype close = t.indexOf(u']');
    line.name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return line;
  }
  if (t.startsWith(u';')) return line;  // comment
  const qsizetype eq = t.indexOf(u'=');
  if (eq <= 0) return line;
  line.name = t.left(eq).trimmed();
  if (line.name.isEmpty()) return line;
  line.kind = Line::Kind::kKey;
  // The value is trimmed before one pair of quotes is stripped, so blanks inside quotes survive.
  line.value = Unquote(t.mid(eq + 1).trimmed());
  return line;
}

IniDocument IniDocument::FromText(const QString& text) {
  IniDocument doc;
  // "\r\n" comes first in the alternation so a CRLF counts as one line end, not two.
  static const QRegularExpression kLineEnd(QStringLiteral("\r\n|\r|\n"));
  QStringList pieces = text.split(kLineEnd);
  // Without dropping the piece after the final line end, every load and save would add an empty
  // line; empty text gives no lines at all.
  if (!pieces.isEmpty() && pieces.back().isEmpty()) pieces.removeLast();  // final line end
  doc.lines_.reserve(pieces.size());
  for (const QString& piece : pieces) doc.lines_.push_back(ParseLine(piece));
  return doc;
}

// status and error may be null. A missing file gives an empty document and kMissing, which
// IniFile::Update treats as a new file; a folder, a failed open or a failed read gives
// kUnreadable, a message and an empty document.
IniDocument IniDocument::Load(const QString& path, LoadStatus* status, QString* error) {
  auto report = [&](LoadStatus s, const QString& why) {
    if (status) *status = s;
    if (error) *error = why;
  };
  QFileInfo info(path);
  if (!info.exists()) {
    report(LoadStatus::kMissing, QString());
    return IniDocument();
  }
  QFile file(path);
  if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
    report(LoadStatus::kUnreadable,
           QStringLiteral("Unable to read %1: %2")
               .arg(path, info.isDir() ? QStringLiteral("it is a folder") : file.errorString()));
    return IniDocument();
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    report(LoadStatus::kUnreadable,
           QStringLiteral("Unable to read %1: %2").arg(path, file.errorString()));
    return IniDocument();
  }
  report(LoadStatus::kLoaded, QString());
  return FromText(DecodeFileText(bytes));
}

// Every line ends with "\n", so a file with CRLF line ends is written back with LF ends.
QString IniDocument::ToText() const {
  QString out;
  for (const Line& line : lines_) {
    out += line.text;
    out += u'\n';
  }
  return out;
}

IniWriteResult IniDocument::Save(const QString& path) const {
  // An edit that failed a name check must not reach the disk, even if other steps of that edit
  // applied.
  if (!edit_error_.isEmpty()) return IniWriteResult::Failed(edit_error_);
  return WriteFileAtomically(path, ToText().toUtf8());
}

// Only the first section with a matching name is ever found; a later duplicate is invisible to
// reads and key edits.
int IniDocument::FindSection(const QString& section) const {
  const QString wanted = section.trimmed();
  for (size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == Line::Kind::kSection && SameName(lines_[i].name, wanted))
      return static_cast<int>(i);
  return -1;
}

// Returns the index of the next section header, or lines_.size(); a section's lines are those
// strictly between header and this index.
int IniDocument::SectionEnd(int header) const {
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines_.size() && lines_[i].kind != Line::Kind::kSection) ++i;
  return static_cast<int>(i);
}

int IniDocument::FindKey(int header, const QString& key) const {
  const QString wanted = key.trimmed();
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == Line::Kind::kKey && SameName(lines_[i].name, wanted)) return i;
  return -1;
}

// A key that is present with an empty value gives "", not the default.
QString IniDocument::ReadString(const QString& section, const QString& key,
                                const QString& default_value) const {
  const int header = FindSection(section);
  if (header < 0) return default_value;
  const int at = FindKey(header, key);
  return at < 0 ? default_value : lines_[at].value;
}

QStringList IniDocument::SectionKeys(const QString& section) const {
  QStringList keys;
  const int header = FindSection(section);
  if (header < 0) return keys;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i) {
    if (lines_[i].kind != Line::Kind::kKey) continue;
    // Each name appears once, in the spelling of its first occurrence, even when the section
    // repeats a key.
    if (!keys.contains(lines_[i].name, Qt::CaseInsensitive)) keys.push_back(lines_[i].name);
  }
  return keys;
}

bool IniDocument::SectionExists(const QString& section) const {
  return FindSection(section) >= 0;
}

IniWriteResult IniDocument::Update(const std::function<void(IniDocument&)>& edit) {
  // Cleared first so that only this edit's failures count; the edit may make several changes, and
  // those that pass their name check still change the document.
  edit_error_.clear();
  edit(*this);
  if (!edit_error_.isEmpty()) return IniWriteResult::Failed(edit_error_);
  return IniWriteResult{};
}

// Rejects names that would not read back as the same section or key: blank or multi-line names,
// "]" in a section, and "=" or a leading "[" or ";" in a key. Only the first reason is kept.
bool IniDocument::CheckNames(const QString& section, const QString* key) {
  auto bad_text = [](const QString& name) {
    return name.trimmed().isEmpty() || name.contains(u'\r') || name.contains(u'\n');
  };
  QString why;
  if (bad_text(section) || section.contains(u']')) {
    why = QStringLiteral("Invalid section name \"%1\"").arg(section);
  } else if (key != nullptr) {
    const QString k = key->trimmed();
    if (bad_text(*key) || k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';'))
      why = QStringLiteral("Invalid key name \"%1\" in [%2]").arg(*key, section);
  }
  if (why.isEmpty()) return true;
  if (edit_error_.isEmpty()) edit_error_ = why;
  return false;
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value) {
  if (!CheckNames(section, &key)) return;
  const QString encoded = EncodeValue(value);
  int header = FindSection(section);
  if (header < 0) {
    // A blank line before a new section keeps the file readable by hand.
    if (!lines_.empty() && !lines_.back().text.trimmed().isEmpty())
      lines_.push_back(ParseLine(QString()));
    // A new section is appended at the end of the file.
    lines_.push_back(ParseLine(u'[' + section.trimmed() + u']'));
    header = static_cast<int>(lines_.size()) - 1;
  }
  const int at = FindKey(header, key);
  if (at >= 0) {
    // Keep the spelling the file already uses for the key.
    lines_[at] = ParseLine(lines_[at].name + u'=' + encoded);
    return;
  }
  // A new key goes after the section's last key, so blank lines and comments ending the section
  // stay in front of the next header; in a section with no keys it goes right after the header.
  int insert_at = header + 1;
  const int end = SectionEnd(header);
  for (int i = header + 1; i < end; ++i)
    if (lines_[i].kind == Line::Kind::kKey) insert_at = i + 1;
  lines_.insert(lines_.begin() + insert_at, ParseLine(key.trimmed() + u'=' + encoded));
}

void IniDocument::RemoveKey(const QString& section, const QString& key) {
  if (!CheckNames(section, &key)) return;
  const int header = FindSection(section);
  if (header < 0) return;
  // Every duplicate goes, or the next one would become visible.
  for (int at = FindKey(header, key); at >= 0; at = FindKey(header, key))
    lines_.erase(lines_.begin() + at);
}

void IniDocument::RemoveSection(const QString& section) {
  if (!CheckNames(section, nullptr)) return;
  // FindSection is repeated because duplicate sections exist; each pass removes a header and every
  // line up to the next header, comments included.
  for (int header = FindSection(section); header >= 0; header = FindSection(section))
    lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
}

// Removes keys named by the prefix and one or more ASCII digits, in any case: prefix "Club"
// removes "Club1" and "club12" but not "Club" or "Club1a".
void IniDocument::RemoveNumberedKeys(const QString& section, const QString& prefix) {
  if (!CheckNames(section, &prefix)) return;
  const int header = FindSection(section);
  if (header < 0) return;
  const QString p = prefix.trimmed();
  int end = SectionEnd(header);
  for (int i = header + 1; i < end;) {
    const Line& line = lines_[i];
    bool numbered = line.kind == Line::Kind::kKey && line.name.size() > p.size() &&
                    line.name.startsWith(p, Qt::CaseInsensitive);
    for (qsizetype c = p.size(); numbered && c < line.name.size(); ++c)
      numbered = line.name[c] >= u'0' && line.name[c] <= u'9';
    if (numbered) {
      lines_.erase(lines_.begin() + i);
      // Erasing shifts the rest of the section down, so i stays put and end moves back one.
      --end;
    } else {
      ++i;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// IniFile

QString IniFile::ReadString(const QString& section, const QString& key,
                            const QString& default_value) const {
  // Each read loads and parses the whole file; a missing or unreadable file gives the default.
  return IniDocument::Load(path_).ReadString(section, key, default_value);
}

QStringList IniFile::SectionKeys(const QString& section) const {
  return IniDocument::Load(path_).SectionKeys(section);
}

bool IniFile::SectionExists(const QString& section) const {
  return IniDocument::Load(path_).SectionExists(section);
}

IniWriteResult IniFile::Update(const std::function<void(IniDocument&)>& edit) {
  IniDocument::LoadStatus status;
  QString error;
  IniDocument doc = IniDocument::Load(path_, &status, &error);
  // Replacing a file we could not read would throw away every key in it.
  if (status == IniDocument::LoadStatus::kUnreadable) return IniWriteResult::Failed(error);
  if (IniWriteResult result = doc.Update(edit); !result) return result;
  return doc.Save(path_);
}

// ---------------------------------------------------------------------------------------------
// Atomic replacement

IniWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes) {
  QString target = path;
  const QFileInfo link(path);
  if (link.isSymLink()) target = link.symLinkTarget();
  const QFileInfo info(target);
  const QString folder = info.absolutePath();
  auto fail = [&](const QString& why) {
    return IniWriteResult::Failed(QStringLiteral("Unable to write to %1: %2").arg(path, why));
  };

  QByteArray temp_name = QFile::encodeName(folder + QStringLiteral("/.") + info.fileName() +
                                           QStringLiteral(".XXXXXX"));
  // mkstemp fills in the XXXXXX with a unique suffix and creates the file open.
  const int fd = mkstemp(temp_name.data());
  if (fd < 0) return fail(ErrnoText());
  auto discard = [&](const QString& why) {
    close(fd);
    unlink(temp_name.constData());
    return fail(why);
  };

  // The new file keeps the old file's permission bits; when there is no old file it gets 0666
  // minus the umask, which can only be read by setting it and putting it back.
  mode_t mode = 0;
  struct stat old_stat {};
  if (stat(QFile::encodeName(target).constData(), &old_stat) == 0) {
    mode = old_stat.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) return discard(ErrnoText());

  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  // write may take fewer bytes than asked, so the loop runs until all are written and retries when
  // a signal interrupts it.
  while (left > 0) {
    const ssize_t written = write(fd, data, static_cast<size_t>(left));
    if (written < 0) {
      if (errno == EINTR) continue;
      return discard(ErrnoText());
    }
    data += written;
    left -= written;
  }
  // The data is synced before the rename so the target never names a file whose contents are not
  // yet on disk.
  if (fsync(fd) != 0) return discard(ErrnoText());
  if (close(fd) != 0) {
    const QString why = ErrnoText();
    unlink(temp_name.constData());
    return fail(why);
  }
  // rename replaces the target in one step; if it fails, the old file stays as it was and the
  // temporary file is removed.
  if (rename(temp_name.constData(), QFile::encodeName(target).constData()) != 0) {
    const QString why = ErrnoText();
    unlink(temp_name.constData());
    return fail(why);
  }
  // Make the rename itself durable; a folder that cannot be synced is not an error.
  const int dir_fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return IniWriteResult{};
}

}  // namespace bw
