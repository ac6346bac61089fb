// Shared helpers of the data-module tests: a scratch data folder with a scripted prompt, and
// readers of table files that do not go through the engine.
#pragma once

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "data/paths.h"
#include "data/user_prompt.h"
#include "qstring_print.h"
#include "storage/table.h"

namespace bw::test {

// A fresh data folder per test; DataPaths points at it and a ScriptedPrompt answers questions
// (an unexpected message throws, so a test that expects none needs no extra check).
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    DataPaths::SetRoot(dir_.path());
  }
  QString Root() const { return dir_.path() + u'/'; }
  QString Path(const QString& relative) const { return Root() + relative; }
  // Lines of every message shown so far, each message's lines joined by "|".
  QStringList Messages() const {
    QStringList out;
    for (const auto& asked : prompt_.asked())
      if (asked.kind == ScriptedPrompt::Asked::Kind::kMessage) out << asked.lines.join(u'|');
    return out;
  }

  QTemporaryDir dir_;
  ScriptedPrompt prompt_;
};

// The field descriptors of a .dbf file read straight from its header: "NAME T len dec".
inline std::vector<std::string> ReadDescriptors(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {"<cannot read " + path.toStdString() + ">"};
  const QByteArray bytes = f.readAll();
  std::vector<std::string> out;
  for (qsizetype at = 32; at + 32 <= bytes.size() && bytes[at] != '\x0D'; at += 32) {
    const std::string name(bytes.constData() + at, strnlen(bytes.constData() + at, 11));
    out.push_back(name + ' ' + bytes[at + 11] + ' ' +
                  std::to_string(static_cast<unsigned char>(bytes[at + 16])) + ' ' +
                  std::to_string(static_cast<unsigned char>(bytes[at + 17])));
  }
  return out;
}

// The record count in the header as it is on disk now.
inline uint32_t HeaderRecordCount(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return UINT32_MAX;
  const QByteArray h = f.read(8);
  if (h.size() < 8) return UINT32_MAX;
  auto b = [&](int i) { return static_cast<uint32_t>(static_cast<unsigned char>(h[i])); };
  return b(4) | b(5) << 8 | b(6) << 16 | b(7) << 24;
}

// Every file under `root` with a hash of its content; folders appear with an empty hash.
inline std::map<QString, QByteArray> Snapshot(const QString& root) {
  std::map<QString, QByteArray> out;
  QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    QByteArray hash;
    if (it.fileInfo().isFile() && f.open(QIODevice::ReadOnly))
      hash = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) +
             QByteArray::number(it.fileInfo().lastModified().toMSecsSinceEpoch());
    out[path.mid(root.size())] = hash;
  }
  return out;
}

// Writes a table with the engine: `rows` hold values in field order ("" leaves a field blank;
// logical fields take "T"/"F", dates "YYYYMMDD").
inline void WriteTable(const QString& path, const std::vector<std::string>& fields,
                       const std::vector<std::vector<std::string>>& rows) {
  TTzDbf t("Fixture");
  t.DbfFields = fields;
  t.SetDbfFileName(path.toStdString());
  t.SetExclusive(true);
  ASSERT_TRUE(t.Open());
  for (const auto& row : rows) {
    t.Append();
    for (size_t i = 0; i < row.size(); ++i) {
      if (row[i].empty()) continue;
      const std::string name = t.Field(static_cast<int>(i + 1));
      const char type = t.Fields()[i].type;
      if (type == 'D')
        t.SetFieldDate(name, tz::ParseDtos(row[i]));
      else if (type == 'L')
        t.SetFieldBool(name, row[i] == "T");
      else
        t.SetFieldText(name, row[i]);
    }
    t.Post();
  }
  t.Close();
}

}  // namespace bw::test
