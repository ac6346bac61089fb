// The settings file: INI semantics, atomic replacement, the typed readers and writers of
// gendefs.ini and the data folder.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>

#include "data/ini_file.h"
#include "data/paths.h"
#include "data/settings.h"
#include "qstring_print.h"

namespace bw {
namespace {

// Each test gets its own temporary folder and an IniFile on gendefs.ini inside it. dir_ is
// declared before ini_, so it is built first and Path() has a folder to name when ini_ is
// constructed; swapping the two declarations would break that.
class SettingsTest : public ::testing::Test {
 protected:
  QString Path() const { return dir_.filePath(QStringLiteral("gendefs.ini")); }
  // Replaces the whole file with the given bytes. If the file cannot be opened, the ASSERT leaves
  // only this helper, not the test.
  void WriteBytes(const QByteArray& bytes) {
    QFile f(Path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Gives empty bytes when the file is missing or unreadable; callers compare against this to
  // check that nothing was written.
  QByteArray Bytes() const {
    QFile f(Path());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Every name in the folder, hidden ones included (a left-over temporary file shows here).
  QStringList FolderEntries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir_;
  IniFile ini_{Path()};
};

// ---- Reading rules -------------------------------------------------------------------------

const char kRulesFile[] =
    "Orphan=before any section\n"
    "[Club1-Info]\n"
    "ClubName = Valley Kennel Club  \n"
    "clubname=second spelling loses\n"
    "  DefaultBreed=\tBriard\t\n"
    "Empty=\n"
    "Quoted=\"  padded  \"\n"
    "Single='x'\n"
    "HalfQuoted=\"abc\n"
    ";Commented=yes\n"
    "no equals sign here\n"
    "Equals=a=b\n"
    "[ club1-info ]\n"
    "ClubID=from the duplicate section\n"
    "[LastShow]\n"
    "LastOpenedShow=/data/shows/ABC-00001-01-02-2024.dbf\n";

// Every read uses the default "<default>", so a key that is found but empty can be told apart from
// a key that is absent.
TEST_F(SettingsTest, ReadingFollowsProfileRules) {
  WriteBytes(kRulesFile);
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Club1-Info", "ClubName", "Valley Kennel Club"},  // trimmed; first of two spellings
      {"CLUB1-INFO", "CLUBNAME", "Valley Kennel Club"},  // names without regard to case
      {"club1-info", "defaultbreed", "Briard"},          // tabs trimmed too
      {"Club1-Info", "Empty", ""},                       // present but empty: not the default
      {"Club1-Info", "Quoted", "  padded  "},            // one pair of quotes removed
      {"Club1-Info", "Single", "x"},
      {"Club1-Info", "HalfQuoted", "\"abc"},      // unmatched quote kept
      {"Club1-Info", ";Commented", "<default>"},  // a comment is no key
      {"Club1-Info", "Commented", "<default>"},
      {"Club1-Info", "Equals", "a=b"},        // split at the first "="
      {"Club1-Info", "ClubID", "<default>"},  // the duplicate section is never read
      {"Club1-Info", "Orphan", "<default>"},  // keys before the first section belong nowhere
      {"LastShow", "LastOpenedShow", "/data/shows/ABC-00001-01-02-2024.dbf"},
      {"LastShow", "Missing", "<default>"},
      {"NoSuchSection", "ClubName", "<default>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + " / " + c.key);
    EXPECT_EQ(ini_.ReadString(c.section, c.key, QStringLiteral("<default>")), c.expected);
  }
  // SectionKeys lists the first matching section's keys in file order and in the file's spelling.
  // Left out are the second spelling of ClubName, the comment line, the line without "=", and
  // everything in the duplicate [ club1-info ] section.
  EXPECT_EQ(ini_.SectionKeys(QStringLiteral("CLUB1-info")),
            (QStringList{"ClubName", "DefaultBreed", "Empty", "Quoted", "Single", "HalfQuoted",
                         "Equals"}));
  EXPECT_TRUE(ini_.ValueExists(QStringLiteral("Club1-Info"), QStringLiteral("Empty")));
  EXPECT_FALSE(ini_.ValueExists(QStringLiteral("Club1-Info"), QStringLiteral("ClubID")));
}

// With no file, every reader returns its default, and reading never creates the file.
TEST_F(SettingsTest, MissingFileHasNoKeysAndReadingDoesNotCreateIt) {
  EXPECT_EQ(
      ini_.ReadString(QStringLiteral("Preferences"), QStringLiteral("Line1"), kUnknownSetting),
      kUnknownSetting);
  EXPECT_EQ(ini_.ReadInteger(QStringLiteral("Preferences"), QStringLiteral("ArmbandDigits"), 3), 3);
  EXPECT_TRUE(ini_.SectionKeys(QStringLiteral("Preferences")).isEmpty());
  EXPECT_FALSE(ini_.SectionExists(QStringLiteral("Preferences")));
  EXPECT_FALSE(QFileInfo::exists(Path()));
}

TEST_F(SettingsTest, ReadsCrLfBomAndAnsiFiles) {
  // The file starts with a UTF-8 byte-order mark and uses CR LF line endings. The mark must not
  // become part of the section name, and the CR must not stay on the values.
  WriteBytes("\xEF\xBB\xBF[SecretaryInfo]\r\nName=Zo\xC3\xAB Smith\r\nCity=Paris\r\n");
  EXPECT_EQ(ini_.ReadString(QStringLiteral("SecretaryInfo"), QStringLiteral("Name"), QString()),
            QStringLiteral(u"Zoë Smith"));
  EXPECT_EQ(ini_.ReadString(QStringLiteral("SecretaryInfo"), QStringLiteral("City"), QString()),
            QStringLiteral("Paris"));  // no stray CR

  // A file from an ANSI system: 0xEB is "ë" in Latin-1 and not valid UTF-8.
  WriteBytes("[SecretaryInfo]\nName=Zo\xEB\n");
  EXPECT_EQ(ini_.ReadString(QStringLiteral("SecretaryInfo"), QStringLiteral("Name"), QString()),
            QStringLiteral(u"Zoë"));
}

// ReadInteger accepts an optional sign and decimal digits, or hex after "$" or "0x", with spaces
// around. "$FFFFFFFF" wraps to −1 as a 32-bit value, while "99999999999", which does not fit in 32
// bits, gives the default. ReadBool follows the integer: a readable number is true when it is not
// zero, and anything unreadable, empty or absent gives the default. That is why each case is read
// with both defaults.
TEST_F(SettingsTest, NumbersFollowProfileRules) {
  struct Case {
    const char* stored;  // nullptr: key absent
    int integer;         // with default -99
    bool yes_default_no;
    bool yes_default_yes;
  };
  const Case cases[] = {
      {"42", 42, true, true},        {"  -7 ", -7, true, true},   {"+5", 5, true, true},
      {"$1F", 31, true, true},       {"$ff", 255, true, true},    {"0x10", 16, true, true},
      {"$FFFFFFFF", -1, true, true}, {"0", 0, false, false},      {"", -99, false, true},
      {"yes", -99, false, true},     {"12abc", -99, false, true}, {"1.5", -99, false, true},
      {"$", -99, false, true},       {"$G1", -99, false, true},   {"99999999999", -99, false, true},
      {nullptr, -99, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    // The file is rewritten for each case. An absent key still leaves the [P] section, so only the
    // key is missing.
    WriteBytes(c.stored ? QByteArray("[P]\nK=") + c.stored + "\n" : QByteArray("[P]\n"));
    EXPECT_EQ(ini_.ReadInteger(QStringLiteral("P"), QStringLiteral("K"), -99), c.integer);
    EXPECT_EQ(ini_.ReadBool(QStringLiteral("P"), QStringLiteral("K"), false), c.yes_default_no);
    EXPECT_EQ(ini_.ReadBool(QStringLiteral("P"), QStringLiteral("K"), true), c.yes_default_yes);
  }
}

// ReadFloat takes only a plain decimal number, with a sign, a leading dot or an exponent. A comma,
// a "$", trailing letters, "nan" and "inf" all give the default of 0.
TEST_F(SettingsTest, AmountsReadAsNumbersOrDefault) {
  struct Case {
    const char* stored;
    double expected;  // with default 0
  };
  const Case cases[] = {
      {"0.25", 0.25}, {"20", 20},   {" 12.50 ", 12.5}, {".5", 0.5}, {"-1.5", -1.5},
      {"+3", 3},      {"1e2", 100}, {"1,5", 0},        {"$20", 0},  {"abc", 0},
      {"", 0},        {"nan", 0},   {"inf", 0},        {"2.5x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    WriteBytes(QByteArray("[Club1-Info]\nEntryFee=") + c.stored + "\n");
    EXPECT_DOUBLE_EQ(ini_.ReadFloat(QStringLiteral("Club1-Info"), QStringLiteral("EntryFee"), 0),
                     c.expected);
  }
}

// ---- Writing -------------------------------------------------------------------------------

TEST_F(SettingsTest, WritingKeepsOtherLinesAndPlacesNewKeys) {
  // Each write must change only its own line. AutoCaps is found without regard to case.
  // ArmbandDigits goes right after the last key of [Preferences], before the comment and the blank
  // line. The missing [Club1-Info] section is appended at the end after one blank line.
  WriteBytes(
      "; settings of the club\n"
      "[Preferences]\n"
      "AutoCaps=1\n"
      "; armband choices below\n"
      "\n"
      "[Unknown Section]\n"
      "whatever = kept\n");
  // Section and key are given in a different case from the file, and the existing AutoCaps line is
  // updated in place.
  ASSERT_TRUE(ini_.WriteString(QStringLiteral("PREFERENCES"), QStringLiteral("autocaps"),
                               QStringLiteral("0")));
  ASSERT_TRUE(ini_.WriteInteger(QStringLiteral("Preferences"), QStringLiteral("ArmbandDigits"), 4));
  ASSERT_TRUE(ini_.WriteFloat(QStringLiteral("Club1-Info"), QStringLiteral("ClubPercent"), 0.25));
  ASSERT_TRUE(ini_.WriteBool(QStringLiteral("Club1-Info"), QStringLiteral("UseAgents"), true));
  EXPECT_EQ(Bytes(),
            "; settings of the club\n"
            "[Preferences]\n"
            "AutoCaps=0\n"  // the file's own spelling of the key is kept
            "ArmbandDigits=4\n"
            "; armband choices below\n"
            "\n"
            "[Unknown Section]\n"
            "whatever = kept\n"
            "\n"
            "[Club1-Info]\n"
            "ClubPercent=0.25\n"
            "UseAgents=1\n");
}

// Each value is written to the same key, replacing the last, and read straight back. Quoted and
// empty values must come back unchanged.
TEST_F(SettingsTest, WrittenValuesReadBackAsWritten) {
  const QString values[] = {
      QStringLiteral("Valley Kennel Club"),
      QStringLiteral("\"quoted\""),  // would lose its quotes without protection
      QStringLiteral("'single'"),           QStringLiteral("a=b;c"),
      QStringLiteral(u"Zoë Señor"),         QString(),
  };
  for (const QString& value : values) {
    SCOPED_TRACE(value.toStdString());
    ASSERT_TRUE(ini_.WriteString(QStringLiteral("SecretaryInfo"), QStringLiteral("Name"), value));
    EXPECT_EQ(
        ini_.ReadString(QStringLiteral("SecretaryInfo"), QStringLiteral("Name"), kUnknownSetting),
        value);
  }
}

// Each line break becomes one space, with a CR LF pair counting as one. The text therefore stays
// on the Line1 line, and no [Club1-Info] section appears in the file.
TEST_F(SettingsTest, LineBreaksInAValueCannotInjectKeys) {
  ASSERT_TRUE(ini_.WriteString(QStringLiteral("Preferences"), QStringLiteral("Line1"),
                               QStringLiteral("first\r\n[Club1-Info]\nClubID=EVIL")));
  EXPECT_EQ(ini_.ReadString(QStringLiteral("Preferences"), QStringLiteral("Line1"), QString()),
            QStringLiteral("first [Club1-Info] ClubID=EVIL"));
  EXPECT_FALSE(ini_.SectionExists(QStringLiteral("Club1-Info")));
}

// 0.1 + 0.2 is 0.30000000000000004 as a double, yet it is stored as "0.3". Whole numbers are
// written with no decimal point.
TEST_F(SettingsTest, FloatsAreWrittenWithTheDecimalsNeeded) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {{0.25, "0.25"},     {20, "20"},       {12.5, "12.5"},
                        {0.1 + 0.2, "0.3"}, {-3.75, "-3.75"}, {0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(ini_.WriteFloat(QStringLiteral("S"), QStringLiteral("K"), c.value));
    EXPECT_EQ(ini_.ReadString(QStringLiteral("S"), QStringLiteral("K"), QString()), c.text);
  }
  const QByteArray before = Bytes();
  // NaN is refused with ok false, and the file keeps its bytes.
  EXPECT_FALSE(ini_.WriteFloat(QStringLiteral("S"), QStringLiteral("K"), std::nan("")));
  EXPECT_EQ(Bytes(), before);
}

// Names that could break the file's line structure are refused: a key with "=", a newline, a "["
// or a leading ";", an empty key or section, and a "]" in a section name. Each refusal returns ok
// false with an error message.
TEST_F(SettingsTest, InvalidNamesAreRefusedAndNothingIsWritten) {
  WriteBytes("[P]\nK=1\n");
  const std::pair<const char*, const char*> bad[] = {
      {"P", "A=B"}, {"P", ""}, {"P", "two\nlines"}, {"P", "[X]"},
      {"P", ";X"},  {"", "K"}, {"Sec]tion", "K"},
  };
  for (const auto& [section, key] : bad) {
    SCOPED_TRACE(std::string(section) + " / " + key);
    const IniWriteResult result = ini_.WriteString(section, key, QStringLiteral("v"));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());
  }
  // One bad name spoils the whole batch.
  const IniWriteResult batch = ini_.Update([](IniDocument& doc) {
    doc.SetValue(QStringLiteral("P"), QStringLiteral("Good"), QStringLiteral("1"));
    doc.SetValue(QStringLiteral("P"), QStringLiteral("Bad=Key"), QStringLiteral("1"));
  });
  // Update applies the callback's edits to the loaded document and saves only when all of them are
  // valid. The good key set first is therefore not written either.
  EXPECT_FALSE(batch.ok);
  EXPECT_EQ(Bytes(), "[P]\nK=1\n");
}

// Section1 appears twice in the first section under two spellings, and again in a second
// [club1-info] section. DeleteKey removes all of them. EraseSection likewise removes both
// spellings of the section, leaving only [Grid].
TEST_F(SettingsTest, DeleteKeyAndEraseSectionRemoveEveryDuplicate) {
  WriteBytes(
      "[Club1-Info]\nSection1=Regular\nsection1=Hidden duplicate\nSection2=Sweeps\n"
      "[Grid]\nA=1\n"
      "[club1-info]\nSection1=duplicate section\n");
  // SECTION1 in upper case still matches both Section1 and section1.
  ASSERT_TRUE(ini_.DeleteKey(QStringLiteral("Club1-Info"), QStringLiteral("SECTION1")));
  // The duplicate must not surface once the first is gone.
  EXPECT_EQ(
      ini_.ReadString(QStringLiteral("Club1-Info"), QStringLiteral("Section1"), kUnknownSetting),
      kUnknownSetting);
  EXPECT_EQ(
      ini_.ReadString(QStringLiteral("Club1-Info"), QStringLiteral("Section2"), kUnknownSetting),
      QStringLiteral("Sweeps"));
  ASSERT_TRUE(ini_.DeleteKey(QStringLiteral("NoSuch"), QStringLiteral("Key")));  // not an error

  // The section name is matched without regard to case, so both [Club1-Info] and [club1-info] go.
  ASSERT_TRUE(ini_.EraseSection(QStringLiteral("CLUB1-INFO")));
  EXPECT_FALSE(ini_.SectionExists(QStringLiteral("Club1-Info")));
  EXPECT_EQ(Bytes(), "[Grid]\nA=1\n");
}

TEST_F(SettingsTest, NumberedKeysAreRemovedByPattern) {
  // RemoveNumberedKeys drops keys made of the prefix followed by digits only, matching section and
  // key without regard to case. The bare prefix, a letter suffix, digits followed by letters, and
  // the prefix in the middle of a name all stay.
  IniDocument doc = IniDocument::FromText(QStringLiteral(
      "[C]\nSection1=a\nSECTION12=b\nSection=c\nSectionX=d\nSection1a=e\nCombinedSection1=f\n"
      "DefaultSection=g\n"));
  doc.RemoveNumberedKeys(QStringLiteral("c"), QStringLiteral("Section"));
  EXPECT_EQ(
      doc.SectionKeys(QStringLiteral("C")),
      (QStringList{"Section", "SectionX", "Section1a", "CombinedSection1", "DefaultSection"}));
}

// ---- Atomic replacement --------------------------------------------------------------------

TEST_F(SettingsTest, ReplacementKeepsPermissionsAndLeavesNoTemporaryFile) {
  // The file is set to owner read and write only. After a write that replaces the file, its mode
  // must still be 0600, and the folder must hold only gendefs.ini, with no temporary file left
  // behind.
  WriteBytes("[P]\nK=1\n");
  ASSERT_TRUE(QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner));
  ASSERT_TRUE(ini_.WriteString(QStringLiteral("P"), QStringLiteral("K"), QStringLiteral("2")));
  EXPECT_EQ(Bytes(), "[P]\nK=2\n");
  struct stat st {};
  // stat gives the raw mode, and 0777 masks off the file-type bits.
  ASSERT_EQ(stat(QFile::encodeName(Path()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(FolderEntries(), QStringList{"gendefs.ini"});
}

// gendefs.ini is a symbolic link to a file in another folder. The write must update the target and
// leave the link in place, not replace it with a regular file.
TEST_F(SettingsTest, ReplacingThroughASymbolicLinkKeepsTheLink) {
  QTemporaryDir elsewhere;
  const QString real = elsewhere.filePath(QStringLiteral("real.ini"));
  {
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[P]\nK=1\n");
  }
  ASSERT_TRUE(QFile::link(real, Path()));
  ASSERT_TRUE(ini_.WriteString(QStringLiteral("P"), QStringLiteral("K"), QStringLiteral("2")));
  EXPECT_TRUE(QFileInfo(Path()).isSymLink());
  // A separate IniFile on the target shows that the new value reached the real file.
  EXPECT_EQ(IniFile(real).ReadString(QStringLiteral("P"), QStringLiteral("K"), QString()),
            QStringLiteral("2"));
}

TEST_F(SettingsTest, FailedWriteLeavesTheOriginalAndNoTemporaryFile) {
  const QByteArray original = "[Preferences]\nAutoCaps=1\n";
  WriteBytes(original);
  // Let the kernel refuse files above 16 bytes (works for root too); the temporary file then
  // fails half-way through.
  rlimit old_limit{};
  // RLIMIT_FSIZE caps the size of files this process writes. SIGXFSZ, which is raised when a write
  // passes the cap, is ignored so that the write fails with an error instead of ending the
  // process.
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit small = old_limit;
  small.rlim_cur = 16;
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const IniWriteResult result =
      ini_.WriteString(QStringLiteral("Preferences"), QStringLiteral("Line1"), QString(200, u'x'));
  // The limit and the handler are restored before any expectation, so no later write in the run is
  // capped.
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.startsWith(QStringLiteral("Unable to write to ") + Path()))
      << result.error.toStdString();
  EXPECT_EQ(Bytes(), original);
  EXPECT_EQ(FolderEntries(), QStringList{"gendefs.ini"});
}

TEST_F(SettingsTest, WritesIntoAMissingFolderFail) {
  // The folder chain does not exist, and the write reports an error instead of creating it.
  IniFile nowhere(dir_.filePath(QStringLiteral("no/such/folder/gendefs.ini")));
  const IniWriteResult result =
      nowhere.WriteString(QStringLiteral("P"), QStringLiteral("K"), QStringLiteral("1"));
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(result.error.isEmpty());
}

TEST_F(SettingsTest, AFileThatCannotBeReadIsNeverReplaced) {
  // A folder in the file's place cannot be read; writing must stop before touching anything.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("gendefs.ini")));
  // Load reports the folder as unreadable. The write then fails with an "Unable to read" message,
  // and the folder stays as it was.
  IniDocument::LoadStatus status;
  IniDocument::Load(Path(), &status);
  EXPECT_EQ(status, IniDocument::LoadStatus::kUnreadable);
  const IniWriteResult result =
      ini_.WriteString(QStringLiteral("P"), QStringLiteral("K"), QStringLiteral("1"));
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.error.startsWith(QStringLiteral("Unable to read")))
      << result.error.toStdString();
  EXPECT_TRUE(QFileInfo(Path()).isDir());
  EXPECT_EQ(FolderEntries(), QStringList{"gendefs.ini"});
}

// ---- gendefs.ini: defaults of each reader --------------------------------------------------

TEST_F(SettingsTest, EachReaderHasItsOwnDefault) {
  // Each case names a reader, a call through it, and the text it gives when its key is missing.
  // The same key can default differently depending on the reader enum passed; Armbands, for
  // example, gives "AfterAutomatic" or "Unknown". Integer readers go through num, so every case
  // compares as text.
  struct Case {
    const char* reader;
    std::function<QString(const IniStore&)> read;
    const char* on_empty_file;
  };
  auto num = [](int n) { return QString::number(n); };
  const Case cases[] = {
      {"Armbands, main window",
       [](auto& i) { return ReadArmbands(i, ArmbandsReader::kMainWindow); }, "AfterAutomatic"},
      {"Armbands, preferences",
       [](auto& i) { return ReadArmbands(i, ArmbandsReader::kPreferencesScreen); },
       "AfterAutomatic"},
      {"Armbands, assignment",
       [](auto& i) { return ReadArmbands(i, ArmbandsReader::kArmbandAssignment); }, "Unknown"},
      {"ArmbandFormat, main window",
       [](auto& i) { return ReadArmbandFormat(i, ArmbandFormatReader::kMainWindow); },
       "BlankFilled"},
      {"ArmbandFormat, preferences",
       [](auto& i) { return ReadArmbandFormat(i, ArmbandFormatReader::kPreferencesScreen); },
       "BlankFilled"},
      {"ArmbandFormat, assignment",
       [](auto& i) { return ReadArmbandFormat(i, ArmbandFormatReader::kArmbandAssignment); },
       "Unknown"},
      {"ArmbandStart, preferences",
       [&](auto& i) { return num(ReadArmbandStart(i, ArmbandStartReader::kPreferencesScreen)); },
       "0"},
      {"ArmbandStart, armband window",
       [&](auto& i) { return num(ReadArmbandStart(i, ArmbandStartReader::kArmbandWindow)); }, "78"},
      {"ArmbandDigits", [&](auto& i) { return num(ReadArmbandDigits(i)); }, "3"},
      {"Line1", [](auto& i) { return ReadSlipCommentLine(i); }, "Unknown"},
      {"DateFormat", [](auto& i) { return ReadDateFormat(i); }, "Unknown"},
      {"SexFormat", [](auto& i) { return ReadSexFormat(i); }, "Unknown"},
      {"ClubInfo 3, main window",
       [](auto& i) { return ReadClubSlotId(i, 3, ClubSlotReader::kMainWindow); }, "Unknown"},
      {"ClubInfo 3, club screens",
       [](auto& i) { return ReadClubSlotId(i, 3, ClubSlotReader::kClubScreens); }, "Club3"},
      {"ClubID 3, show logic", [](auto& i) { return ReadClubId(i, 3, ClubIdReader::kShowLogic); },
       "Unknown"},
      {"ClubID 3, Club Defaults",
       [](auto& i) { return ReadClubId(i, 3, ClubIdReader::kClubDefaultsScreen); }, "Club3"},
      {"VarSort2, catalogs",
       [](auto& i) { return ReadVarSort(i, 1, 2, VarSortReader::kClubDefaultsAndCatalogs); },
       "Unknown"},
      {"VarSort2, variety key lookup",
       [](auto& i) { return ReadVarSort(i, 1, 2, VarSortReader::kVarietyKeyLookup); }, ""},
      {"NumberOfVarieties", [&](auto& i) { return num(ReadNumberOfVarieties(i, 1)); }, "0"},
      {"LastShow", [](auto& i) { return ReadLastProcessedShow(i); }, "0"},
      {"LastOpenedShow", [](auto& i) { return ReadLastOpenedShow(i); }, "Unknown"},
      {"LastOpenedMail", [](auto& i) { return ReadLastOpenedMail(i); }, "Unknown"},
  };
  // An empty file and a file with other keys both give the defaults.
  WriteBytes("[Preferences]\nAutoCaps=1\n[Club1-Info]\nClubName=Valley\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    // The file has other keys, but none that these readers ask for, so each reader returns its own
    // default.
    EXPECT_EQ(c.read(ini_), QString::fromUtf8(c.on_empty_file));
  }

  // With the keys present, every reader gets the stored value.
  WriteBytes(
      "[Preferences]\nArmbands=Manual\nArmbandFormat=ZeroFilled\nArmbandStart=500\n"
      "ArmbandDigits=5\nLine1=Thanks\nDateFormat=British\nSexFormat=Male/Female\n"
      "[ClubInfo]\n3=ABC\n[Club3-Info]\nClubID=ABC\n[Club1-Info]\nVarSort2=Smooth\n"
      "NumberOfVarieties=2\n"
      "[LastShow]\nLastShow=12\nLastOpenedShow=/s.dbf\n[LastMail]\nLastOpenedMail=/m.dbf\n");
  // The stored values, one per case in the same order. The static_assert stops the two lists from
  // differing in length.
  const char* stored[] = {"Manual", "Manual", "Manual", "ZeroFilled", "ZeroFilled", "ZeroFilled",
                          "500",    "500",    "5",      "Thanks",     "British",    "Male/Female",
                          "ABC",    "ABC",    "ABC",    "ABC",        "Smooth",     "Smooth",
                          "2",      "12",     "/s.dbf", "/m.dbf"};
  static_assert(std::size(stored) == std::size(cases));
  // The same cases are run again, now against the stored values.
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].reader);
    EXPECT_EQ(cases[i].read(ini_), QString::fromUtf8(stored[i]));
  }
}

TEST_F(SettingsTest, ArmbandDigitsOutsideThreeToFiveReadAsThree) {
  // Values from 3 to 5 are kept; anything outside that range, and text that is not a number, reads
  // as 3.
  const std::pair<const char*, int> cases[] = {{"3", 3}, {"4", 4},  {"5", 5},   {"9", 3},
                                               {"0", 3}, {"-4", 3}, {"four", 3}};
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    WriteBytes(QByteArray("[Preferences]\nArmbandDigits=") + stored + "\n");
    EXPECT_EQ(ReadArmbandDigits(ini_), expected);
  }
}

// Every loop over the varieties runs to this count: an absurd value must not make the
// catalog selection or the club screens spin.
TEST_F(SettingsTest, NumberOfVarietiesIsBoundedWhereItIsRead) {
  // Counts above the limit are clamped to kMaxSettingsListLength, which the "101" and "10000000"
  // cases together show to be 100. Negative and unreadable counts give 0. All four readers must
  // agree, and ReadVarietyOrder returns exactly that many entries even though only VarSort1 is
  // stored.
  const std::pair<const char*, int> cases[] = {
      {"3", 3},          {"100", 100},        {"101", kMaxSettingsListLength},
      {"10000000", 100}, {"2147483647", 100}, {"-5", 0},
      {"x", 0}};
  for (const auto& [stored, expected] : cases) {
    SCOPED_TRACE(stored);
    WriteBytes(QByteArray("[Club1-Info]\nNumberOfVarieties=") + stored + "\nVarSort1=Smooth\n");
    EXPECT_EQ(ReadNumberOfVarieties(ini_, 1), expected);
    EXPECT_EQ(ReadClubSettings(ini_, 1).number_of_varieties, expected);
    EXPECT_EQ(ReadClubDefaults(ini_, 1).number_of_varieties, expected);
    EXPECT_EQ(ReadVarietyOrder(ini_, 1, VarSortReader::kClubDefaultsAndCatalogs).size(),
              static_cast<qsizetype>(expected));
  }
}

TEST_F(SettingsTest, GeneralPreferencesOnAnEmptyFileAndRoundTrip) {
  // With no file, text fields read as kUnknownSetting, the armband fields take their own defaults,
  // and every flag is off.
  const GeneralPreferences empty = ReadGeneralPreferences(ini_);
  EXPECT_EQ(empty.secretary.name, kUnknownSetting);
  EXPECT_EQ(empty.secretary.email, kUnknownSetting);
  EXPECT_EQ(empty.line1, kUnknownSetting);
  EXPECT_EQ(empty.armbands, QStringLiteral("AfterAutomatic"));
  EXPECT_EQ(empty.armband_start, 0);
  EXPECT_EQ(empty.armband_digits, 3);
  EXPECT_EQ(empty.armband_format, QStringLiteral("BlankFilled"));
  EXPECT_EQ(empty.default_country, kUnknownSetting);
  EXPECT_EQ(empty.sex_format, kUnknownSetting);
  EXPECT_FALSE(empty.enter_as_tab || empty.pgdn_as_save || empty.auto_caps || empty.all_breed_obed);

  GeneralPreferences p;
  p.secretary = {"Ann Lee", "1 Main St", "Dayton", "OH", "45402", "937-555-0100", "ann@x.org"};
  p.line1 = QStringLiteral("See you at the show");
  p.enter_as_tab = true;
  p.auto_caps = true;
  p.armbands = QStringLiteral("InputAutomatic");
  p.armband_start = 101;
  p.armband_digits = 4;
  p.armband_format = QStringLiteral("ZeroFilled");
  p.date_format = QStringLiteral("British");
  p.default_country = QStringLiteral("USA");
  p.sex_format = QStringLiteral("Machos/Hembras");
  p.all_breed_obed = true;
  // Reading after WriteGeneralPreferences must give back the same struct. Flags are stored as "1"
  // and "0", so PgdnAsSave, left false, is written as "0" rather than skipped.
  ASSERT_TRUE(WriteGeneralPreferences(ini_, p));
  EXPECT_EQ(ReadGeneralPreferences(ini_), p);
  EXPECT_EQ(ini_.ReadString(QStringLiteral("Preferences"), QStringLiteral("EnterAsTab"), QString()),
            QStringLiteral("1"));
  EXPECT_EQ(ini_.ReadString(QStringLiteral("Preferences"), QStringLiteral("PgdnAsSave"), QString()),
            QStringLiteral("0"));
}

// ---- Reading the entry preferences ---------------------------------------------------------

TEST_F(SettingsTest, EntryPreferencesArmbandStatus) {
  // The stored Armbands value is trimmed and compared without regard to case. Each mode has a
  // fixed status text, with a leading space for Later and Manually. An unrecognised value gives
  // kOther and an empty status.
  struct Case {
    const char* stored;  // nullptr: key absent
    ArmbandMode mode;
    const char* status;
  };
  const Case cases[] = {
      // The entry screen's default is the preferences screen's: numbered after input.
      {nullptr, ArmbandMode::kAfterAutomatic, " Later"},
      {"AfterAutomatic", ArmbandMode::kAfterAutomatic, " Later"},
      {"  inputautomatic ", ArmbandMode::kInputAutomatic, "As Inputted"},
      {"manual", ArmbandMode::kManual, " Manually"},
      {"Unknown", ArmbandMode::kOther, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    // For an absent key the file is empty, with no [Preferences] section at all.
    WriteBytes(c.stored ? QByteArray("[Preferences]\nArmbands=") + c.stored + "\n" : QByteArray());
    const EntryPreferences p = ReadEntryPreferences(ini_);
    EXPECT_EQ(p.armband_mode, c.mode);
    EXPECT_EQ(p.armband_status, QString::fromUtf8(c.status));
  }
}

TEST_F(SettingsTest, EntryPreferencesValues) {
  // Text values are trimmed, and Armbands and ArmbandFormat come back in upper case. AutoCaps=2
  // reads as true, as any nonzero integer does. SexFormat is split at the slash, with spaces
  // trimmed on both sides.
  WriteBytes(
      "[Preferences]\nEnterAsTab=1\nPgdnAsSave=0\nAutoCaps=2\nArmbands= manual \n"
      "ArmbandFormat= zeroFilled\nArmbandDigits=4\nArmbandStart=501\nDefaultCountry=  Canada \n"
      "SexFormat= Machos / Hembras\nAllBreedObed=1\n");
  const EntryPreferences p = ReadEntryPreferences(ini_);
  EXPECT_TRUE(p.enter_as_tab);
  EXPECT_FALSE(p.pgdn_as_save);
  EXPECT_TRUE(p.auto_caps);
  EXPECT_EQ(p.armbands, QStringLiteral("MANUAL"));
  EXPECT_EQ(p.armband_format, QStringLiteral("ZEROFILLED"));
  EXPECT_EQ(p.armband_digits, 4);
  EXPECT_EQ(p.armband_start, 501);
  EXPECT_EQ(p.default_country, QStringLiteral("Canada"));
  EXPECT_EQ(p.sex_words, (SexWords{"Machos", "Hembras"}));
  EXPECT_TRUE(p.all_breed_obed);

  // An empty file gives the defaults, including the Dog and Bitch words and BLANKFILLED in upper
  // case.
  WriteBytes("");
  const EntryPreferences d = ReadEntryPreferences(ini_);
  EXPECT_EQ(d.armband_format, QStringLiteral("BLANKFILLED"));
  EXPECT_EQ(d.armband_digits, 3);
  EXPECT_EQ(d.armband_start, 0);
  EXPECT_EQ(d.armband_mode, ArmbandMode::kAfterAutomatic);
  EXPECT_EQ(d.default_country, kUnknownSetting);
  EXPECT_EQ(d.sex_words, (SexWords{"Dog", "Bitch"}));
  EXPECT_FALSE(d.enter_as_tab || d.pgdn_as_save || d.auto_caps || d.all_breed_obed);
}

TEST_F(SettingsTest, EntryPreferencesSetTheDateFormatOnlyForAUOrB) {
  // The date format is process-wide state, so it is saved first and restored at the end. Each case
  // sets a known format before reading, then checks whether ReadEntryPreferences changed it.
  const tz::DateFormat saved = tz::GetDateFormat();
  struct Case {
    const char* stored;
    tz::DateFormat before;
    tz::DateFormat after;
  };
  // The stored value's first letter decides. B sets British; A or U sets American; an absent key
  // reads as "Unknown" and so counts as U. An empty value or any other first letter leaves the
  // format as it was.
  const Case cases[] = {
      {"British", tz::DateFormat::American, tz::DateFormat::British},
      {"american", tz::DateFormat::British, tz::DateFormat::American},
      {"USA", tz::DateFormat::British, tz::DateFormat::American},
      {"Unknown", tz::DateFormat::British, tz::DateFormat::American},  // "U"
      {nullptr, tz::DateFormat::British, tz::DateFormat::American},    // reads "Unknown"
      {"", tz::DateFormat::British, tz::DateFormat::British},          // left as it was
      {"dd/mm/yyyy", tz::DateFormat::American, tz::DateFormat::American},
      {"dd/mm/yyyy", tz::DateFormat::British, tz::DateFormat::British},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    WriteBytes(c.stored ? QByteArray("[Preferences]\nDateFormat=") + c.stored + "\n"
                        : QByteArray());
    tz::SetDateFormat(c.before);
    // Called only for its effect on the date format; the returned preferences are not used.
    ReadEntryPreferences(ini_);
    EXPECT_EQ(tz::GetDateFormat(), c.after);
  }
  tz::SetDateFormat(tz::DateFormat::British);
  // With British set, 5 October 2002 formats day first, as 05/10/2002.
  EXPECT_EQ(tz::FormatDate(tz::Date{2002, 10, 5}), "05/10/2002");
  tz::SetDateFormat(saved);
}

TEST(SexWordsTest, SplitAtTheFirstSlash) {
  // SexWordsOf splits at the first slash only, so "A/B/C" gives "B/C" as the second word, and both
  // parts are trimmed. With no slash, an empty first part, or Unknown in any case, the words fall
  // back to Dog and Bitch.
  struct Case {
    const char* stored;
    const char* male;
    const char* female;
  };
  const Case cases[] = {
      {"Dog/Bitch", "Dog", "Bitch"},
      {"Machos/Hembras", "Machos", "Hembras"},
      {"  Male /  Female ", "Male", "Female"},
      {"A/B/C", "A", "B/C"},
      {"Unknown", "Dog", "Bitch"},
      {"UNKNOWN", "Dog", "Bitch"},
      {"Dogs", "Dog", "Bitch"},  // no slash: two words cannot be had
      {"/Hembras", "Dog", "Bitch"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    EXPECT_EQ(SexWordsOf(c.stored), (SexWords{c.male, c.female}));
  }
}

// ---- Club settings -------------------------------------------------------------------------

TEST_F(SettingsTest, ClubSectionNames) {
  // The club number goes into the section name unpadded, so 10 gives Club10-Info.
  EXPECT_EQ(ClubSectionName(1), QStringLiteral("Club1-Info"));
  EXPECT_EQ(ClubSectionName(10), QStringLiteral("Club10-Info"));
  WriteBytes(
      "[ClubInfo]\n1=ABC\n10=XYZ\n[Club10-Info]\nClubName=Tenth\n[Club1-Info]\nClubName=First\n");
  EXPECT_EQ(ReadClubName(ini_, 10), QStringLiteral("Tenth"));
  EXPECT_EQ(ReadClubName(ini_, 1), QStringLiteral("First"));
  // ReadClubSlots gives one entry per slot from the [ClubInfo] keys 1, 2 and so on, kClubSlotCount
  // in all, with slot 10 last. A missing slot reads as "Club" plus its number on the club screens,
  // and as kUnknownSetting for the main window.
  const QStringList screens = ReadClubSlots(ini_, ClubSlotReader::kClubScreens);
  ASSERT_EQ(screens.size(), kClubSlotCount);
  EXPECT_EQ(screens.front(), QStringLiteral("ABC"));
  EXPECT_EQ(screens[1], QStringLiteral("Club2"));
  EXPECT_EQ(screens.back(), QStringLiteral("XYZ"));
  EXPECT_EQ(ReadClubSlots(ini_, ClubSlotReader::kMainWindow)[1], kUnknownSetting);
}

TEST_F(SettingsTest, ClubSettingsOfTheMainWindow) {
  // Values are trimmed, flags are read as integers, and the sections list has exactly
  // NumberOfSections entries.
  WriteBytes(
      "[Club2-Info]\nClubID= ABC \nDefaultBreed= Briard \nNumberOfVarieties=2\n"
      "DefaultVariety=Fawn \nDefaultSection=Regular\nDefaultKennel=AKC\nPrintKennel=1\n"
      "UsePlaceBorn=0\nUseAgents=1\nUseHeight=1\nUseCallName=0\n"
      "NumberOfSections=3\nSection1= Regular \nSection2=Sweeps\n");
  const ClubSettings s = ReadClubSettings(ini_, 2);
  EXPECT_EQ(s.club_id, QStringLiteral("ABC"));
  EXPECT_EQ(s.default_breed, QStringLiteral("Briard"));
  EXPECT_EQ(s.number_of_varieties, 2);
  EXPECT_EQ(s.default_variety, QStringLiteral("Fawn"));
  EXPECT_EQ(s.default_section, QStringLiteral("Regular"));
  EXPECT_EQ(s.default_kennel, QStringLiteral("AKC"));
  EXPECT_TRUE(s.print_kennel);
  EXPECT_FALSE(s.use_place_born);
  EXPECT_TRUE(s.use_agents);
  EXPECT_TRUE(s.use_height);
  EXPECT_FALSE(s.use_call_name);
  // The count rules; a missing Section3 reads "Unknown".
  EXPECT_EQ(s.sections, (QStringList{"Regular", "Sweeps", "Unknown"}));

  // A club without NumberOfSections has no sections, whatever Section keys exist.
  WriteBytes("[Club1-Info]\nSection1=Regular\n");
  EXPECT_TRUE(ReadClubSettings(ini_, 1).sections.isEmpty());
  EXPECT_EQ(ReadClubSettings(ini_, 1).club_id, kUnknownSetting);

  // A damaged count does not make the reader walk millions of keys.
  WriteBytes("[Club1-Info]\nNumberOfSections=2000000000\nNumberOfVarieties=-5\n");
  // The section count is clamped to kMaxSettingsListLength, and a negative variety count gives an
  // empty order.
  EXPECT_EQ(ReadSectionList(ini_, 1).size(), kMaxSettingsListLength);
  EXPECT_TRUE(ReadVarietyOrder(ini_, 1, VarSortReader::kVarietyKeyLookup).isEmpty());
}

// A club section as an older edit left it: more list keys than the counts say.
const char kOldClub[] =
    "[ClubInfo]\n1=OLD\n"
    "[Club1-Info]\n"
    "ClubName=Old Name\nClubID=OLD\nDefaultBreed=Collie\nNumberOfVarieties=4\n"
    "VarSort1=Rough\nVarSort2=Smooth\nVarSort3=Blue\nVarSort4=Sable\nDefaultVariety=Rough\n"
    "NumberOfSections=3\nSection1=Regular\nSection2=Sweeps\nSection3=Obedience\nSection7=Stray\n"
    "NumberOfCombinedSections=2\nCombinedSection1=Sweeps\nCombinedSection2=Obedience\n"
    "EntryFee=20\n"
    "[Club2-Info]\nSection1=Other club\n";

// Defaults for a Collie club with two varieties and one section. Both lists are shorter than in
// kOldClub, so applying them has extra numbered keys to remove.
ClubDefaults NewCollieDefaults() {
  ClubDefaults v;
  v.club_name = QStringLiteral("New Name");
  v.club_id = QStringLiteral("NEW");
  v.default_breed = QStringLiteral("Collie");
  v.number_of_varieties = 2;
  v.variety_order = {QStringLiteral("Smooth"), QStringLiteral("Rough")};
  v.default_variety = QStringLiteral("Smooth");
  v.sections = {QStringLiteral("Regular")};
  v.combined_sections = {QStringLiteral("Regular")};
  v.default_section = QStringLiteral("Regular");
  v.default_kennel = QStringLiteral("CKC");
  v.use_agents = true;
  return v;
}

// With all three ClubDefaultsChanges flags set, every list is rewritten from v, and keys numbered
// past the new counts are deleted. That includes Section7, which lay past even the old count.
// Reading the defaults back gives v, and the [ClubInfo] slot takes the new id.
TEST_F(SettingsTest, ApplyingAClubDeletesOldListKeys) {
  WriteBytes(kOldClub);
  const ClubDefaults v = NewCollieDefaults();
  ASSERT_TRUE(
      ApplyClubDefaults(ini_, 1, QStringLiteral("NEW"), v, ClubDefaultsChanges{true, true, true}));
  const QString club = ClubSectionName(1);
  const QStringList keys = ini_.SectionKeys(club);
  for (const char* gone :
       {"Section2", "Section3", "Section7", "VarSort3", "VarSort4", "CombinedSection2"}) {
    SCOPED_TRACE(gone);
    EXPECT_FALSE(keys.contains(QString::fromLatin1(gone), Qt::CaseInsensitive));
  }
  EXPECT_EQ(ReadClubDefaults(ini_, 1), v);
  EXPECT_EQ(ReadClubSlotId(ini_, 1, ClubSlotReader::kMainWindow), QStringLiteral("NEW"));
  // Keys the screen does not own and other clubs stay.
  EXPECT_DOUBLE_EQ(ini_.ReadFloat(club, QStringLiteral("EntryFee"), 0), 20);
  EXPECT_EQ(ini_.ReadString(ClubSectionName(2), QStringLiteral("Section1"), QString()),
            QStringLiteral("Other club"));
}

// With no flags set, the section and combined-section lists stay as kOldClub stored them, while
// the variety order is still rewritten from v.
TEST_F(SettingsTest, ApplyingAClubLeavesUnchangedListsAlone) {
  WriteBytes(kOldClub);
  ClubDefaults v = NewCollieDefaults();
  ASSERT_TRUE(ApplyClubDefaults(ini_, 1, QStringLiteral("NEW"), v, ClubDefaultsChanges{}));
  const QString club = ClubSectionName(1);
  EXPECT_EQ(ReadSectionList(ini_, 1), (QStringList{"Regular", "Sweeps", "Obedience"}));
  EXPECT_EQ(ReadCombinedSectionList(ini_, 1), (QStringList{"Sweeps", "Obedience"}));
  // Breed unchanged: the new order replaces the old one, a shorter order leaves no tail.
  EXPECT_EQ(ReadVarietyOrder(ini_, 1, VarSortReader::kVarietyKeyLookup),
            (QStringList{"Smooth", "Rough"}));
  EXPECT_FALSE(ini_.ValueExists(club, QStringLiteral("VarSort3")));
  EXPECT_EQ(ReadDefaultVariety(ini_, 1), QStringLiteral("Smooth"));

  // A breed with one variety: NumberOfVarieties 1 and no VarSort keys at all.
  v.default_breed = QStringLiteral("Beagle");
  v.number_of_varieties = 1;
  v.variety_order.clear();
  v.default_variety = kUnknownSetting;
  ASSERT_TRUE(ApplyClubDefaults(ini_, 1, QStringLiteral("NEW"), v,
                                ClubDefaultsChanges{false, true, false}));
  EXPECT_EQ(ReadNumberOfVarieties(ini_, 1), 1);
  for (const QString& key : ini_.SectionKeys(club))
    EXPECT_FALSE(key.startsWith(QStringLiteral("VarSort"), Qt::CaseInsensitive))
        << key.toStdString();

  // A slot number past kClubSlotCount is refused.
  EXPECT_FALSE(ApplyClubDefaults(ini_, kClubSlotCount + 1, QStringLiteral("X"), v, {}).ok);
}

TEST_F(SettingsTest, SweepsAmounts) {
  // ClassPercent is not a number and SpecialsPercent is absent; both read as 0.
  WriteBytes("[Club1-Info]\nEntryFee=20\nClubPercent=0.25\nClassPercent=abc\nPercent4=0.1\n");
  SweepsAmounts read = ReadSweepsAmounts(ini_, 1);
  EXPECT_DOUBLE_EQ(read.entry_fee, 20);
  EXPECT_DOUBLE_EQ(read.club_percent, 0.25);
  EXPECT_DOUBLE_EQ(read.class_percent, 0);     // not a number
  EXPECT_DOUBLE_EQ(read.specials_percent, 0);  // absent
  EXPECT_DOUBLE_EQ(read.percent4, 0.1);

  SweepsAmounts a{12.5, 0.25, 0.5, 0.25, 0.4, 0.3, 0.2, 0.1, 0.4, 0.3, 0.2, 0.1};
  ASSERT_TRUE(WriteSweepsAmounts(ini_, 1, a));
  EXPECT_EQ(ReadSweepsAmounts(ini_, 1), a);
  EXPECT_EQ(ini_.ReadString(ClubSectionName(1), QStringLiteral("BestOppositePercent"), QString()),
            QStringLiteral("0.3"));

  // One infinite amount makes the whole write fail, so none of the amounts change and the file
  // keeps its bytes.
  const QByteArray before = Bytes();
  a.class_third = std::numeric_limits<double>::infinity();
  EXPECT_FALSE(WriteSweepsAmounts(ini_, 1, a).ok);
  EXPECT_EQ(Bytes(), before);
}

// ---- Grid columns --------------------------------------------------------------------------

TEST_F(SettingsTest, GridColumnsRoundTripAndShrink) {
  // Columns are stored by index under keys TzGrid1[0], TzGrid1[1] and so on. The field is in
  // ShowGridFields, the width in ShowGridWidths, and the alignment, as text such as Center, in
  // ShowGridAlignment. With no file there are no columns.
  EXPECT_TRUE(ReadGridColumns(ini_).empty());
  const std::vector<GridColumn> three = {
      {"LASTNAME", "Last Name", 120, GridAlignment::kLeft},
      {"ARMBAND", "Arm #", 40, GridAlignment::kRight},
      {"", "", 1, GridAlignment::kCenter},  // a column without a field still counts
  };
  ASSERT_TRUE(WriteGridColumns(ini_, three));
  EXPECT_EQ(
      ini_.ReadString(QStringLiteral("ShowGridFields"), QStringLiteral("TzGrid1[1]"), QString()),
      QStringLiteral("ARMBAND"));
  EXPECT_EQ(
      ini_.ReadString(QStringLiteral("ShowGridAlignment"), QStringLiteral("TzGrid1[2]"), QString()),
      QStringLiteral("Center"));
  EXPECT_EQ(ReadGridColumns(ini_), three);

  const std::vector<GridColumn> one = {three[1]};
  // Writing fewer columns must delete the keys of the higher indexes; otherwise a later read would
  // bring those columns back.
  ASSERT_TRUE(WriteGridColumns(ini_, one));
  EXPECT_EQ(ReadGridColumns(ini_), one);  // no stale column 1 or 2
  EXPECT_FALSE(ini_.ValueExists(QStringLiteral("ShowGridWidths"), QStringLiteral("TzGrid1[2]")));
}

TEST_F(SettingsTest, GridColumnsWithMissingOrOddValues) {
  // Reading stops at the first index without a field, so TzGrid1[3], after the gap at index 2, is
  // never read. A width that is not a number reads as 1. Alignment is matched without regard to
  // case, an unknown one such as Justify reads as left, and a missing title reads as
  // kUnknownSetting.
  WriteBytes(
      "[ShowGridFields]\nTzGrid1[0]=NAME\nTzGrid1[1]=CLASS\nTzGrid1[3]=AFTER A GAP\n"
      "[ShowGridWidths]\nTzGrid1[0]=wide\n"
      "[ShowGridAlignment]\nTzGrid1[0]=right\nTzGrid1[1]=Justify\n");
  const std::vector<GridColumn> columns = ReadGridColumns(ini_);
  ASSERT_EQ(columns.size(), 2u);  // stops at the first missing index
  EXPECT_EQ(columns[0].width, 1);
  EXPECT_EQ(columns[0].alignment, GridAlignment::kRight);
  EXPECT_EQ(columns[0].title, kUnknownSetting);
  EXPECT_EQ(columns[1].alignment, GridAlignment::kLeft);
}

// ---- Data folder ---------------------------------------------------------------------------

class EnvGuard {
 public:
  // Records whether the variable was set and its value, and the destructor puts back the old value
  // or unsets it. name_ keeps only the pointer, so the name must outlive the guard, as a string
  // literal does.
  explicit EnvGuard(const char* name)
      : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
  ~EnvGuard() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }
  // A null value unsets the variable, while an empty string sets it to empty. ChooseRoot treats an
  // empty BENCHWICK_DATA like an unset one.
  void Set(const char* value) { value ? qputenv(name_, value) : qunsetenv(name_); }

 private:
  const char* name_;
  bool had_;
  QByteArray old_;
};

TEST(DataPathsTest, ChoosesTheRoot) {
  // HOME is guarded too, because the last fallback builds the root from it.
  EnvGuard data("BENCHWICK_DATA"), xdg("XDG_DATA_HOME"), home("HOME");
  struct Case {
    QStringList args;
    const char* benchwick_data;
    const char* xdg_data_home;
    const char* root;
    bool error;
  };
  // --data, in either form and with any trailing slash dropped, wins over BENCHWICK_DATA. That in
  // turn wins over XDG_DATA_HOME plus "/benchwick". A relative XDG_DATA_HOME is ignored, and the
  // final fallback is $HOME/.local/share/benchwick. --data with no value is an error and gives an
  // empty root.
  const Case cases[] = {
      {{"benchwick", "--data", "/srv/club"}, "/env", "/xdg", "/srv/club", false},
      {{"benchwick", "--data=/srv/club/"}, "/env", "/xdg", "/srv/club", false},
      {{"benchwick"}, "/env", "/xdg", "/env", false},
      {{"benchwick"}, "", "/xdg", "/xdg/benchwick", false},
      {{"benchwick"}, nullptr, "relative/xdg", "/home/sec/.local/share/benchwick", false},
      {{"benchwick"}, nullptr, nullptr, "/home/sec/.local/share/benchwick", false},
      {{"benchwick", "--data"}, "/env", nullptr, "", true},
      {{"benchwick", "--data="}, "/env", nullptr, "", true},
  };
  home.Set("/home/sec");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(u' ').toStdString());
    data.Set(c.benchwick_data);
    xdg.Set(c.xdg_data_home);
    const DataPaths::Choice choice = DataPaths::ChooseRoot(c.args);
    EXPECT_EQ(choice.root, QString::fromUtf8(c.root));
    EXPECT_EQ(!choice.error.isEmpty(), c.error);
  }
}

TEST(DataPathsTest, FoldersAndTheSettingsFileFoundWithoutRegardToCase) {
  // SetRoot changes process-wide paths, so the root is reset to empty at the end.
  QTemporaryDir root;
  DataPaths::SetRoot(root.path());
  EXPECT_EQ(DataPaths::Shows(), root.path() + QStringLiteral("/shows/"));
  EXPECT_EQ(DataPaths::Indexs(), root.path() + QStringLiteral("/indexs/"));
  EXPECT_EQ(DataPaths::Maildata(), root.path() + QStringLiteral("/maildata/"));
  // New file: the name as given.
  EXPECT_EQ(DataPaths::SettingsFile(), root.path() + QStringLiteral("/gendefs.ini"));

  // Once GENDEFS.INI exists in upper case, SettingsFile returns that spelling. Writing through it
  // then updates that one file instead of creating a second gendefs.ini beside it.
  QFile upper(root.filePath(QStringLiteral("GENDEFS.INI")));
  ASSERT_TRUE(upper.open(QIODevice::WriteOnly));
  upper.write("[ClubInfo]\n1=ABC\n");
  upper.close();
  EXPECT_EQ(DataPaths::SettingsFile(), root.filePath(QStringLiteral("GENDEFS.INI")));
  IniFile settings = SettingsFile();
  EXPECT_EQ(ReadClubSlotId(settings, 1, ClubSlotReader::kMainWindow), QStringLiteral("ABC"));
  ASSERT_TRUE(WriteLastOpenedShow(settings, QStringLiteral("/x/ABC-00001-01-02-2024.dbf")));
  EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"GENDEFS.INI"});
  DataPaths::SetRoot(QString());
}

}  // namespace
}  // namespace bw
