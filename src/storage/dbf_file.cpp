#include "storage/dbf_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "storage/append_journal.h"
#include "storage/dates.h"
#include "storage/engine_error.h"

namespace tz {

namespace {

std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
    --e;
  return std::string(s.substr(b, e - b));
}

// Byte offset of the lock that stands for the sharing mode of an open. It lies far beyond the
// record-lock area so that the two never meet.
constexpr off_t kShareLockOffset = 0x100000000LL;

// Open-file-description locks: they conflict between two opens even inside one process and
// are not dropped when some other descriptor of the same file closes.
bool TryLock(int fd, short type, off_t start, off_t len) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = len;
  return fcntl(fd, F_OFD_SETLK, &fl) == 0;
}

bool PRead(int fd, void* buf, size_t len, off_t off, size_t* got) {
  size_t done = 0;
  while (done < len) {
    ssize_t r = pread(fd, static_cast<char*>(buf) + done, len - done, off + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      *got = done;
      return false;
    }
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  *got = done;
  return true;
}

bool PWrite(int fd, const void* buf, size_t len, off_t off) {
  size_t done = 0;
  while (done < len) {
    ssize_t r = pwrite(fd, static_cast<const char*>(buf) + done, len - done, off + done);
    if (r < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(r);
  }
  return true;
}

// Whole records the file holds now, whatever its header says.
uint32_t CompleteRecords(int fd, uint16_t header_len, uint16_t record_len) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || record_len == 0) return 0;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (size <= header_len) return 0;
  return static_cast<uint32_t>(std::min<uint64_t>((size - header_len) / record_len, UINT32_MAX));
}

int ErrnoCode(int e) {
  switch (e) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
      return 5;
    case EROFS:
      return 19;
    case ENOSPC:
      return 101;
    case EAGAIN:
      return 32;
    default:
      return 100;
  }
}

}  // namespace

int TolerantInt(std::string_view text) {
  std::string s = Trim(text);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  std::string cleaned;
  for (char c : s) {
    if (c == ',' || c == '$') continue;  // thousands separators and the dollar sign
    cleaned += c;
  }
  std::string digits;
  for (char c : cleaned) {
    if (c == ' ') break;
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '-') break;
    digits += c;
  }
  if (digits.empty()) return 0;
  // A '-' only counts in front; anything after an inner '-' is dropped.
  bool neg = digits[0] == '-';
  long long v = 0;
  for (size_t i = neg ? 1 : 0; i < digits.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(digits[i]))) break;
    v = v * 10 + (digits[i] - '0');
    if (v > 100000) v = 100000;
  }
  if (neg) v = -v;
  return static_cast<int>(std::clamp<long long>(v, -32768, 32767));
}

bool ParseFieldLine(std::string_view line, FieldDef& out) {
  if (std::count(line.begin(), line.end(), ',') != 3) return false;
  std::vector<std::string> parts;
  size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    size_t comma = line.find(',', start);
    parts.push_back(Trim(line.substr(start, comma - start)));
    start = comma + 1;
  }
  parts.push_back(Trim(line.substr(start)));
  out = FieldDef{};
  // The name is cut to 10 characters (UTF-8 aware so a name never ends in half a character).
  std::string name = parts[0];
  size_t chars = 0, i = 0;
  while (i < name.size() && chars < 10) {
    auto c = static_cast<unsigned char>(name[i]);
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
    i += len;
    ++chars;
  }
  out.name = name.substr(0, std::min(i, name.size()));
  out.type = parts[1].empty()
                 ? ' '
                 : static_cast<char>(std::toupper(static_cast<unsigned char>(parts[1][0])));
  // Length and decimals are stored in one byte each.
  out.length = static_cast<unsigned char>(TolerantInt(parts[2]) & 0xFF);
  out.decimals = static_cast<unsigned char>(TolerantInt(parts[3]) & 0xFF);
  return true;
}

bool NormaliseField(FieldDef& f) {
  FieldDef before = f;
  if (f.type == 'B' || f.type == 'G' || f.type == 'P') f.type = 'M';
  if (std::string_view("CDFLMN").find(f.type) == std::string_view::npos) f.type = 'C';
  if (f.type == 'N') {
    if (f.length > 20) f.length = 20;
    if (f.decimals > 18) f.decimals = 18;
    if (f.decimals != 0 && f.length - f.decimals < 2) f.decimals = std::max(0, f.length - 2);
  }
  if (f.type == 'C' && f.length == 255) {
    f.length = 254;
    f.decimals = 0;
  }
  return f.type != before.type || f.length != before.length || f.decimals != before.decimals;
}

std::string CorrectedDefinitionMessage(std::string_view table_name, const FieldDef& d,
                                       const FieldDef& c) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "Invalid field definition for %.*s: %s,%c,%d,%d. Will use corrected definition: "
                "%s,%c,%d,%d",
                static_cast<int>(table_name.size()), table_name.data(), d.name.c_str(), d.type,
                d.length, d.decimals, c.name.c_str(), c.type, c.length, c.decimals);
  return buf;
}

bool BuildFieldList(const std::vector<std::string>& lines, std::string_view table_name,
                    std::vector<FieldDef>& out) {
  out.clear();
  std::vector<FieldDef> fields;
  for (const auto& line : lines) {
    FieldDef f;
    if (!ParseFieldLine(line, f)) return false;
    if (f.type == 'X') continue;
    FieldDef declared = f;
    if (NormaliseField(f)) Warn(CorrectedDefinitionMessage(table_name, declared, f));
    fields.push_back(f);
  }
  out = std::move(fields);
  return true;
}

std::string NormaliseDbfName(std::string_view name, std::string_view default_ext) {
  std::string s = Trim(name);
  if (s.empty()) return s;
  if (s.back() == '.') return s;
  size_t slash = s.find_last_of('/');
  size_t dot = s.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) s += default_ext;
  return s;
}

DbfFile::~DbfFile() {
  try {
    Close();
  } catch (...) {
    // A destructor must not throw; Close() normally runs explicitly first.
  }
}

void DbfFile::Create(const std::string& path, std::vector<FieldDef> fields) {
  if (fields.empty()) throw EngineException(211, "Invalid dBASE field definition [CreateDBF]");
  if (fields.size() > 255) throw EngineException(211, "Invalid dBASE field definition [CreateDBF]");
  bool memo = false;
  int offset = 1;
  for (auto& f : fields) {
    std::string upper;
    for (char c : f.name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    f.name = ToCodePage(upper, CodePage::Cp437).substr(0, 10);
    switch (f.type) {
      case 'D':
        f.length = 8;
        break;
      case 'L':
        f.length = 1;
        break;
      case 'C':
      case 'N':
      case 'F':
        break;
      default:
        f.length = 10;
        break;
    }
    if (f.type == 'M') memo = true;
    if (f.type != 'N' && f.type != 'F') f.decimals = 0;
    if (f.length <= 0 || f.length > 255 || f.name.empty())
      throw EngineException(211, "Invalid dBASE field definition [CreateDBF]");
    if (f.type == 'C' && f.length > 254) f.length = 254;
    f.offset = offset;
    offset += f.length;
  }
  if (offset > 65535) throw EngineException(211, "Invalid dBASE field definition [CreateDBF]");
  const size_t header_len = 32 * fields.size() + 33;
  std::vector<unsigned char> head(header_len + 1, 0);
  head[0] = memo ? 0x8B : 0x03;
  Date today = Today();
  head[1] = static_cast<unsigned char>(today.year - 1900);
  head[2] = static_cast<unsigned char>(today.month);
  head[3] = static_cast<unsigned char>(today.day);
  head[8] = header_len & 0xFF;
  head[9] = (header_len >> 8) & 0xFF;
  head[10] = offset & 0xFF;
  head[11] = (offset >> 8) & 0xFF;
  for (size_t i = 0; i < fields.size(); ++i) {
    unsigned char* d = &head[32 + 32 * i];
    std::memcpy(d, fields[i].name.data(), fields[i].name.size());
    d[11] = static_cast<unsigned char>(fields[i].type);
    d[16] = static_cast<unsigned char>(fields[i].length);
    d[17] = static_cast<unsigned char>(fields[i].decimals);
  }
  head[header_len - 1] = 0x0D;
  head[header_len] = 0x1A;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    int e = errno;
    throw EngineException(ErrnoCode(e), "Error writing " + path + ". [CreateDbf]");
  }
  bool ok = PWrite(fd, head.data(), head.size(), 0) && ::fsync(fd) == 0;
  int e = errno;
  ::close(fd);
  if (!ok) {
    ::unlink(path.c_str());
    throw EngineException(ErrnoCode(e), "Error writing " + path + ". [CreateDbf]");
  }
}

void DbfFile::Open(const std::string& path, OpenMode mode, bool auto_fix_count) {
  Close();
  UndoUnfinishedAppend(path);
  const bool ro = mode == OpenMode::kReadOnly || mode == OpenMode::kReadOnlyExclusive;
  int fd = ::open(path.c_str(), (ro ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) {
    int e = errno;
    throw EngineException(ErrnoCode(e), "Failure to open " + path + " [USE/OpenDbf]");
  }
  // Sharing: an exclusive open holds a write lock on the share byte, every other open a read
  // lock, so an exclusive open and any other open of the same file exclude each other.
  bool locked = mode == OpenMode::kExclusive ? TryLock(fd, F_WRLCK, kShareLockOffset, 1)
                                             : TryLock(fd, F_RDLCK, kShareLockOffset, 1);
  if (!locked) {
    ::close(fd);
    throw EngineException(32, "Failure to open " + path + " [USE/OpenDbf]");
  }
  auto fail = [&](int code, const std::string& text) {
    ::close(fd);
    throw EngineException(code, text);
  };
  unsigned char head[32];
  size_t got = 0;
  if (!PRead(fd, head, 32, 0, &got)) fail(100, "Error reading " + path + " [Use/OpenDbf]");
  if (got < 32)
    fail(210, path + " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]");
  static const unsigned char kVersions[] = {0x02, 0x03, 0x04, 0x83, 0x8B, 0x8C, 0xF5};
  if (std::find(std::begin(kVersions), std::end(kVersions), head[0]) == std::end(kVersions))
    fail(210, path + " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]");

  std::vector<FieldDef> fields;
  uint16_t header_len = 0, record_len = 0;
  uint32_t count = 0;
  struct stat st {};
  fstat(fd, &st);
  const uint64_t file_size = static_cast<uint64_t>(st.st_size);
  bool legacy_read_only = false;

  if (head[0] == 0x02) {
    // dBase II: count at 1-2, header is 8 bytes + 16-byte descriptors ending in 0x0D, records
    // from byte 521; record length at 6-7.
    legacy_read_only = true;
    unsigned char h2[521];
    if (!PRead(fd, h2, sizeof h2, 0, &got) || got < sizeof h2)
      fail(100, "Error reading " + path + " [Use/OpenDbf]");
    count = h2[1] | (h2[2] << 8);
    record_len = static_cast<uint16_t>(h2[6] | (h2[7] << 8));
    header_len = 521;
    int off = 1;
    for (int i = 0; i < 32; ++i) {
      const unsigned char* d = &h2[8 + 16 * i];
      if (d[0] == 0x0D || d[0] == 0) break;
      FieldDef f;
      f.name.assign(reinterpret_cast<const char*>(d),
                    strnlen(reinterpret_cast<const char*>(d), 11));
      f.type = static_cast<char>(d[11]);
      f.length = d[12];
      f.decimals = d[15];
      f.offset = off;
      off += f.length;
      fields.push_back(f);
    }
    if (fields.empty())
      fail(222,
           path + " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]");
  } else if (head[0] == 0x04 || head[0] == 0x8C) {
    // Level 7: 68-byte prolog, 48-byte descriptors.
    legacy_read_only = true;
    header_len = static_cast<uint16_t>(head[8] | (head[9] << 8));
    record_len = static_cast<uint16_t>(head[10] | (head[11] << 8));
    count = head[4] | (head[5] << 8) | (head[6] << 16) | (static_cast<uint32_t>(head[7]) << 24);
    if (header_len < 68 + 48 + 1)
      fail(210,
           path + " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]");
    std::vector<unsigned char> rest(header_len);
    if (!PRead(fd, rest.data(), header_len, 0, &got) || got < header_len)
      fail(100, "Error reading " + path + " [Use/OpenDbf]");
    int off = 1;
    for (size_t p = 68; p + 48 <= header_len; p += 48) {
      if (rest[p] == 0x0D) break;
      FieldDef f;
      f.name.assign(reinterpret_cast<const char*>(&rest[p]),
                    strnlen(reinterpret_cast<const char*>(&rest[p]), 32));
      f.type = static_cast<char>(rest[p + 32]);
      f.length = rest[p + 33];
      f.decimals = rest[p + 34];
      f.offset = off;
      off += f.length;
      fields.push_back(f);
    }
    if (fields.empty())
      fail(222,
           path + " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]");
  } else {
    header_len = static_cast<uint16_t>(head[8] | (head[9] << 8));
    record_len = static_cast<uint16_t>(head[10] | (head[11] << 8));
    count = head[4] | (head[5] << 8) | (head[6] << 16) | (static_cast<uint32_t>(head[7]) << 24);
    int nfields = (static_cast<int>(header_len) - 32) / 32;
    if (header_len < 32 || nfields < 1 || nfields > 255)
      fail(210,
           path + " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]");
    std::vector<unsigned char> rest(header_len - 32);
    if (!PRead(fd, rest.data(), rest.size(), 32, &got))
      fail(100, "Error reading " + path + " [Use/OpenDbf]");
    if (got < rest.size())
      fail(213, path + " is truncated: the file ends inside its header (" +
                    std::to_string(file_size) + " of " + std::to_string(header_len) +
                    " bytes) [USE/OpenDBF]");
    int off = 1;
    for (int i = 0; i < nfields; ++i) {
      const unsigned char* d = &rest[32 * i];
      if (32 * i >= static_cast<int>(rest.size()) || d[0] == 0x0D) {
        if (i == 0)
          fail(222,
               path + " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]");
        break;
      }
      if (32 * i + 32 > static_cast<int>(rest.size())) break;
      FieldDef f;
      f.name.assign(reinterpret_cast<const char*>(d),
                    strnlen(reinterpret_cast<const char*>(d), 11));
      for (auto& c : f.name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      f.type = static_cast<char>(d[11]);
      if (f.type == 'B' || f.type == 'G' || f.type == 'P') f.type = 'M';
      f.length = d[16];
      f.decimals = d[17];
      f.offset = off;
      off += f.length;
      fields.push_back(f);
    }
    // Every descriptor and the terminator after them lie inside the header; a header length
    // that ends inside the field list would show descriptors as records and write over them.
    if (static_cast<int>(fields.size()) == nfields &&
        (rest.size() <= 32 * fields.size() || rest[32 * fields.size()] != 0x0D))
      fail(210, path + " has a damaged header: its length (" + std::to_string(header_len) +
                    " bytes) ends inside the field list [USE/OpenDBF]");
  }
  for (const auto& f : fields) {
    if (std::string_view("CDFLMN").find(f.type) == std::string_view::npos || f.type == 0)
      fail(211, "Field: " + f.name + " [" + std::string(1, f.type) + "] in " + path +
                    " is not a valid field type");
    // A field of no bytes cannot hold a value; reading or blanking it would touch the
    // next field or run past the record.
    if (f.length == 0)
      fail(211, "Field: " + f.name + " [" + std::string(1, f.type) + "] in " + path +
                    " has a length of 0");
  }
  // A record must hold its fields; anything else is a damaged header.
  int sum = 1;
  for (const auto& f : fields) sum += f.length;
  if (record_len == 0 || sum > record_len)
    fail(210, path + " is not a dBASE database. (Number of fields is out of range) [Use/OpenDbf]");
  // A record is the deletion mark and the fields, nothing more: any other length reads the
  // wrong bytes as records, and an append would write over the records that are there.
  if (!legacy_read_only && sum != record_len)
    fail(210, path + " has a damaged header: record length " + std::to_string(record_len) +
                  ", but its fields need " + std::to_string(sum) + " bytes [USE/OpenDBF]");

  uint32_t complete = file_size > header_len
                          ? static_cast<uint32_t>(std::min<uint64_t>(
                                (file_size - header_len) / record_len, UINT32_MAX))
                          : 0;
  recovered_ = 0;
  if (auto_fix_count) {
    count = complete;
  } else if (complete > count && !legacy_read_only) {
    // Records appended after the last flush (a crash before the header was rewritten): keep
    // them rather than silently cutting the table short. A trailing end-of-file byte is not a
    // record, and neither is a torn tail shorter than one record.
    recovered_ = complete - count;
    count = complete;
  } else if (count > complete) {
    // The header promises more than the file holds: only complete records are readable, and
    // the user is told the rest is gone.
    Warn(path + " is truncated: its header counts " + std::to_string(count) +
         " records, the file holds " + std::to_string(complete) + "; only those can be read.");
    count = complete;
  }

  fd_ = fd;
  path_ = path;
  mode_ = mode;
  read_only_ = ro || legacy_read_only;
  std::memcpy(header_, head, 32);
  header_length_ = header_len;
  record_length_ = record_len;
  count_ = count;
  fields_ = std::move(fields);
  change_ = recovered_ ? Change::kGrown : Change::kNone;
  if (recovered_ && read_only_) change_ = Change::kNone;
}

void DbfFile::UndoUnfinishedAppend(const std::string& path) {
  if (!HasForeignAppendJournal(path)) return;
  // A bulk append that did not finish: put the table back before anyone reads it. Only when
  // no other process has the table open (the appender, alive, holds it exclusively).
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0)
    throw EngineException(ErrnoCode(errno), path + " has an unfinished append (" +
                                                AppendJournal::JournalPath(path) +
                                                ") that cannot be undone: " + std::strerror(errno));
  if (!TryLock(fd, F_WRLCK, kShareLockOffset, 1)) {
    ::close(fd);
    return;
  }
  try {
    if (RollBackAppendJournal(path, fd))
      Warn("An unfinished append to " + path + " was undone; the table is as it was before it.");
  } catch (...) {
    ::close(fd);
    throw;
  }
  ::close(fd);
}

void DbfFile::set_production_index(bool on) {
  unsigned char v = on ? 1 : 0;
  if (header_[28] == v) return;
  header_[28] = v;
  if (change_ == Change::kNone) change_ = Change::kChanged;
}

void DbfFile::WriteHeader(bool force_eof_byte) {
  if (read_only_) return;
  // Another copy with the table open shared may have appended since our count was read; the
  // header must not count fewer records than the file holds.
  if (mode_ == OpenMode::kShared)
    count_ = std::max(count_, CompleteRecords(fd_, header_length_, record_length_));
  unsigned char tail[12];
  size_t got = 0;
  if (PRead(fd_, tail, 12, 16, &got) && got == 12) std::memcpy(header_ + 16, tail, 12);
  Date today = Today();
  header_[1] = static_cast<unsigned char>(today.year - 1900);
  header_[2] = static_cast<unsigned char>(today.month);
  header_[3] = static_cast<unsigned char>(today.day);
  header_[4] = count_ & 0xFF;
  header_[5] = (count_ >> 8) & 0xFF;
  header_[6] = (count_ >> 16) & 0xFF;
  header_[7] = (count_ >> 24) & 0xFF;
  if (!PWrite(fd_, header_, 32, 0))
    throw EngineException(101, "Error writing " + path_ + " [WriteHeader]");
  // In shared use every append writes its own end-of-file byte under the file lock; written
  // here it could land on a record another copy has just appended.
  if (force_eof_byte && mode_ != OpenMode::kShared) {
    const char eof = 0x1A;
    off_t at = header_length_ + static_cast<off_t>(count_) * record_length_;
    if (!PWrite(fd_, &eof, 1, at))
      throw EngineException(101, "Error writing " + path_ + " [WriteHeader]");
  }
}

void DbfFile::Flush() {
  if (fd_ < 0 || read_only_) return;
  // Records reach the disk before the header that counts them, so a crash between the two
  // leaves records beyond the count (recovered at the next open), never a count beyond them.
  if (change_ != Change::kNone) {
    if (::fdatasync(fd_) != 0) throw EngineException(101, "Unable to flush file [FlushFile]");
    WriteHeader(change_ == Change::kGrown);
    change_ = Change::kNone;
  }
  if (::fdatasync(fd_) != 0) throw EngineException(101, "Unable to flush file [FlushFile]");
}

void DbfFile::Close() {
  if (fd_ < 0) return;
  int fd = fd_;
  try {
    if (change_ != Change::kNone && !read_only_) {
      WriteHeader(change_ == Change::kGrown);
      ::fdatasync(fd_);
    }
  } catch (...) {
    fd_ = -1;
    ::close(fd);
    throw;
  }
  fd_ = -1;
  change_ = Change::kNone;
  ::close(fd);
}

void DbfFile::ReadRecord(uint32_t n, char* buf) const {
  if (n < 1 || n > count_)
    throw EngineException(
        212, "Invalid record number = " + std::to_string(n) + " (" + path_ + ")  [GetDbfRecord]");
  size_t got = 0;
  off_t at = header_length_ + static_cast<off_t>(n - 1) * record_length_;
  if (!PRead(fd_, buf, record_length_, at, &got))
    throw EngineException(100, "Error reading " + path_ + " [GetDbfRecord]");
  if (got < record_length_)
    throw EngineException(213, "End of file found unexpectedly " + path_ + " [GetDbfRecord]");
}

void DbfFile::WriteRecord(uint32_t n, const char* buf) {
  if (read_only_) throw EngineException(5, "File is read-only " + path_ + " [PutDbfRecord]");
  // A full table: the record number after the last would wrap round to 0.
  if (n < 1 && count_ == UINT32_MAX)
    throw EngineException(212, path_ + " is full: a table holds at most " +
                                   std::to_string(UINT32_MAX) + " records [PutDbfRecord]");
  if (n < 1)
    throw EngineException(212, "Invalid record number = 0 (" + path_ + ")  [PutDbfRecord]");
  bool append = n > count_;
  if (append) {
    // The caller holds the file lock. Records another copy appended in shared use are in the
    // file before its header counts them, so the next free position comes from the file size.
    if (mode_ == OpenMode::kShared)
      count_ = std::max(count_, CompleteRecords(fd_, header_length_, record_length_));
    if (count_ == UINT32_MAX)
      throw EngineException(212, path_ + " is full: a table holds at most " +
                                     std::to_string(UINT32_MAX) + " records [PutDbfRecord]");
    n = count_ + 1;
  }
  off_t at = header_length_ + static_cast<off_t>(n - 1) * record_length_;
  std::string with_eof;
  if (append && mode_ == OpenMode::kShared) {
    with_eof.assign(buf, record_length_);
    with_eof += '\x1A';
    buf = with_eof.data();
  }
  const size_t len = with_eof.empty() ? record_length_ : with_eof.size();
  if (!PWrite(fd_, buf, len, at)) {
    int e = errno;
    throw EngineException(ErrnoCode(e) == 100 ? 101 : ErrnoCode(e),
                          "Error writing " + path_ + " [PutDbfRecord]");
  }
  if (append) {
    ++count_;
    change_ = Change::kGrown;
  } else if (change_ == Change::kNone) {
    change_ = Change::kChanged;
  }
}

void DbfFile::WriteMark(uint32_t n, char mark) {
  if (read_only_) throw EngineException(5, "File is read-only " + path_ + " [PutDbfRecord]");
  if (n < 1 || n > count_)
    throw EngineException(
        212, "Invalid record number = " + std::to_string(n) + " (" + path_ + ")  [GetDbfRecord]");
  off_t at = header_length_ + static_cast<off_t>(n - 1) * record_length_;
  if (!PWrite(fd_, &mark, 1, at))
    throw EngineException(101, "Error writing " + path_ + " [PutDbfRecord]");
  if (change_ == Change::kNone) change_ = Change::kChanged;
}

size_t DbfFile::ReadRaw(uint64_t offset, char* buf, size_t len) const {
  size_t got = 0;
  if (!PRead(fd_, buf, len, static_cast<off_t>(offset), &got))
    throw EngineException(100, "Error reading " + path_);
  return got;
}

void DbfFile::WriteRaw(uint64_t offset, const char* buf, size_t len) {
  if (read_only_) throw EngineException(5, "File is read-only " + path_);
  if (!PWrite(fd_, buf, len, static_cast<off_t>(offset)))
    throw EngineException(101, "Error writing " + path_);
  if (change_ == Change::kNone) change_ = Change::kChanged;
}

// Removes the new files of killed rewrites of `path` (plain files named path.rewrite~XXXXXX).
// Called with the table held exclusively, so no other rewrite of it is under way.
static void RemoveStaleRewrites(const std::string& path) {
  const std::filesystem::path p(path);
  const std::string prefix = p.filename().string() + ".rewrite~";
  std::error_code ec;
  const std::filesystem::path dir = p.parent_path().empty() ? "." : p.parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    std::error_code ignored;
    if (entry.symlink_status(ignored).type() == std::filesystem::file_type::regular)
      std::filesystem::remove(entry.path(), ignored);
  }
}

uint32_t DbfFile::Rewrite(const std::function<bool(const char* record)>& keep,
                          const std::function<void()>& before_swap) {
  if (read_only_) throw EngineException(5, "File is read-only " + path_);
  RemoveStaleRewrites(path_);
  std::string tmp = path_ + ".rewrite~XXXXXX";
  int out = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (out < 0) throw EngineException(ErrnoCode(errno), "Error writing " + path_ + ".rewrite~");
  ::fchmod(out, 0644);
  auto fail = [&](int code) {
    ::close(out);
    ::unlink(tmp.c_str());
    throw EngineException(code, "Error writing " + tmp);
  };
  // The new file carries our sharing lock before it takes the table's name.
  if (!TryLock(out, mode_ == OpenMode::kExclusive ? F_WRLCK : F_RDLCK, kShareLockOffset, 1))
    fail(32);
  std::vector<char> head(header_length_);
  size_t got = 0;
  if (!PRead(fd_, head.data(), head.size(), 0, &got) || got < head.size()) fail(100);
  // Records are copied in batches to keep the number of system calls low.
  const uint32_t batch = std::max<uint32_t>(1, (1u << 20) / record_length_);
  std::vector<char> in(static_cast<size_t>(batch) * record_length_);
  std::vector<char> kept;
  kept.reserve(in.size());
  uint32_t new_count = 0;
  off_t write_at = header_length_;
  for (uint32_t first = 1; first <= count_; first += batch) {
    uint32_t n = std::min(batch, count_ - first + 1);
    size_t bytes = static_cast<size_t>(n) * record_length_;
    if (!PRead(fd_, in.data(), bytes,
               header_length_ + static_cast<off_t>(first - 1) * record_length_, &got) ||
        got < bytes)
      fail(100);
    kept.clear();
    for (uint32_t i = 0; i < n; ++i) {
      const char* rec = in.data() + static_cast<size_t>(i) * record_length_;
      if (keep(rec)) {
        kept.insert(kept.end(), rec, rec + record_length_);
        ++new_count;
      }
    }
    if (!kept.empty()) {
      if (!PWrite(out, kept.data(), kept.size(), write_at)) fail(101);
      write_at += static_cast<off_t>(kept.size());
    }
  }
  const char eof = 0x1A;
  if (!PWrite(out, &eof, 1, write_at)) fail(101);
  unsigned char h[32];
  std::memcpy(h, head.data(), 32);
  Date today = Today();
  h[1] = static_cast<unsigned char>(today.year - 1900);
  h[2] = static_cast<unsigned char>(today.month);
  h[3] = static_cast<unsigned char>(today.day);
  h[4] = new_count & 0xFF;
  h[5] = (new_count >> 8) & 0xFF;
  h[6] = (new_count >> 16) & 0xFF;
  h[7] = (new_count >> 24) & 0xFF;
  std::memcpy(head.data(), h, 32);
  if (!PWrite(out, head.data(), head.size(), 0)) fail(101);
  if (::fsync(out) != 0) fail(101);
  if (before_swap) {
    // Read the new contents while the old file still holds the table's name.
    const int old_fd = fd_;
    const uint32_t old_count = count_;
    unsigned char old_header[32];
    std::memcpy(old_header, header_, 32);
    fd_ = out;
    count_ = new_count;
    std::memcpy(header_, h, 32);
    try {
      before_swap();
    } catch (...) {
      fd_ = old_fd;
      count_ = old_count;
      std::memcpy(header_, old_header, 32);
      ::close(out);
      ::unlink(tmp.c_str());
      throw;
    }
    fd_ = old_fd;
    count_ = old_count;
    std::memcpy(header_, old_header, 32);
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) fail(ErrnoCode(errno));
  // Make the rename itself durable.
  size_t slash = path_.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash);
  int dfd = ::open(dir.empty() ? "/" : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  ::close(fd_);
  fd_ = out;
  std::memcpy(header_, h, 32);
  count_ = new_count;
  change_ = Change::kNone;
  return new_count;
}

}  // namespace tz

#include <dirent.h>
#include <strings.h>

namespace tz {

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string ResolvePathNoCase(const std::string& path) {
  if (FileExists(path)) return path;
  size_t slash = path.find_last_of('/');
  std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
  if (dir.empty()) dir = "/";
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return path;
  std::string found;
  while (dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, base.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  if (found.empty()) return path;
  return slash == std::string::npos ? found : path.substr(0, slash + 1) + found;
}

}  // namespace tz
