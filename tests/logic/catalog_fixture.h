// Shared set-up of the catalog tests: a data folder with the starter reference tables, one club
// ("TST", Dachshunds in three varieties), a show dates record, judges and their assignments, and
// a show table filled from a short list of entries. Helpers print the catalog to PDF and read it
// back with pdftotext, the tool a reader of the file would use.
#pragma once

#include <QProcess>
#include <QSaveFile>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <vector>

#include "catalog/catalog_job.h"
#include "data/data_module.h"
#include "data/settings.h"
#include "data_module_fixture.h"
#include "output/catalog_options.h"
#include "output/catalog_selection.h"
#include "storage/code_page.h"

#include <QPdfWriter>

namespace bw::test {

// One entry of the test show. Codes come from the starter classes (151 Open Dogs / B1D, ...).
struct TestEntry {
  QString arm;
  QString dog;
  QString srtkey;
  QString cat_group;
  QString section = QStringLiteral("Breed");
  QString varkey = QStringLiteral("2");
  QString variety = QStringLiteral("Smooth");
  QString sex = QStringLiteral("Dog");
  QString breed = QStringLiteral("Dachshund");
  QString reg = QStringLiteral("HP1000");
  QString kennelclub = QStringLiteral("AKC");
  QString first = QStringLiteral("Ann");
  QString last = QStringLiteral("Owner");
  QString owner2;
  QString agent;
  QString breeder = QStringLiteral("Bea Breeder");
  QString sire = QStringLiteral("Sire");
  QString dam = QStringLiteral("Dam");
  tz::Date bdate{2020, 3, 4};
  QString jrnum, jfirst, jlast, jaddress, jcity, jstate, jzip;
  QString address, city, state, zip;  // the owner's address
  QString cls, div;                   // the class and division as the entry screen stores them
  int teamcode = 0;
  std::array<bool, 4> days{true, false, false, false};
  bool deleted = false;
};

// Club settings the tests change.
struct TestClub {
  int number_of_varieties = 3;
  QStringList sections = {"Breed", "Sweepstakes", "Junior", "Obedience"};
  QStringList combined = {"Junior", "Obedience"};
  QString default_kennel = QStringLiteral("AKC");
  bool print_kennel = false;
  bool all_breed_obed = false;
  SweepsAmounts sweeps;  // zero: no entry fee
};

// The fee, class and place shares of the examples in the tests: fee 10, class pool 50 %,
// places 40/30/20/10 %, club 25 %, specials 25 % split 60/40.
inline SweepsAmounts TenDollarSweeps() {
  SweepsAmounts s;
  s.entry_fee = 10;
  s.club_percent = 0.25;
  s.class_percent = 0.5;
  s.specials_percent = 0.25;
  s.class_first = 0.4;
  s.class_second = 0.3;
  s.class_third = 0.2;
  s.class_fourth = 0.1;
  s.best_percent = 0.6;
  s.best_opposite_percent = 0.4;
  return s;
}

class CatalogShowTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(dm_.Startup().status, StartupStatus::kOk);
    WriteClub(TestClub{});
    AddJudges();
  }

  // ---- Settings ----

  void WriteClub(const TestClub& club) {
    IniFile ini = SettingsFile();
    const QString s = ClubSectionName(1);
    auto w = ini.Update([&](IniDocument& d) {
      d.SetValue(QStringLiteral("ClubInfo"), QStringLiteral("1"), QStringLiteral("TST"));
      d.SetValue(s, QStringLiteral("ClubName"), QStringLiteral("Test Valley Dachshund Club"));
      d.SetValue(s, QStringLiteral("ClubID"), QStringLiteral("TST"));
      d.SetValue(s, QStringLiteral("DefaultBreed"), QStringLiteral("Dachshund"));
      d.SetValue(s, QStringLiteral("DefaultKennel"), club.default_kennel);
      d.SetValue(s, QStringLiteral("PrintKennel"), club.print_kennel ? "1" : "0");
      d.SetValue(s, QStringLiteral("NumberOfVarieties"), QString::number(club.number_of_varieties));
      const QStringList varieties = {"Longhaired", "Smooth", "Wirehaired"};
      for (int i = 0; i < 3; ++i)
        d.SetValue(s, QStringLiteral("VarSort%1").arg(i + 1), varieties[i]);
      d.RemoveNumberedKeys(s, QStringLiteral("Section"));
      d.SetValue(s, QStringLiteral("NumberOfSections"), QString::number(club.sections.size()));
      for (int i = 0; i < club.sections.size(); ++i)
        d.SetValue(s, QStringLiteral("Section%1").arg(i + 1), club.sections[i]);
      d.RemoveNumberedKeys(s, QStringLiteral("CombinedSection"));
      d.SetValue(s, QStringLiteral("NumberOfCombinedSections"),
                 QString::number(club.combined.size()));
      for (int i = 0; i < club.combined.size(); ++i)
        d.SetValue(s, QStringLiteral("CombinedSection%1").arg(i + 1), club.combined[i]);
      d.SetValue(QStringLiteral("SecretaryInfo"), QStringLiteral("Name"),
                 QStringLiteral("Sam Secretary"));
      d.SetValue(QStringLiteral("Preferences"), QStringLiteral("AllBreedObed"),
                 club.all_breed_obed ? "1" : "0");
    });
    ASSERT_TRUE(w.ok) << w.error.toStdString();
    ASSERT_TRUE(WriteSweepsAmounts(ini, 1, club.sweeps).ok);
  }

  // ---- Reference tables ----

  void AddJudges() {
    ASSERT_TRUE(dm_.Open_JudgeAssignments());
    TTzDbf& judges = dm_.Judges();
    const char* const names[][2] = {{"Eleanor", "Vance"}, {"Harold", "Pemberton"}};
    for (int j = 0; j < 2; ++j) {
      judges.Append();
      judges.SetFieldInt("judge_num", j + 1);
      judges.SetFieldText("first", names[j][0]);
      judges.SetFieldText("last", names[j][1]);
      judges.Post();
    }
  }

  // Judge 1 on day 1 and judge 2 on day 2 for each sort key.
  void AssignJudges(const QStringList& sort_keys, int days) {
    TTzDbf& assign = dm_.ShwJudges();
    for (const QString& key : sort_keys)
      for (int d = 1; d <= days; ++d) {
        assign.Append();
        assign.SetFieldText("clubid", "TST");
        assign.SetFieldInt("show_num", 1);
        assign.SetFieldInt("day_num", d);
        assign.SetFieldInt("judge_num", d);
        assign.SetFieldText("srtkey", key.toStdString());
        assign.Post();
      }
  }

  // Replaces the footers of the catalog group records with `code`.
  void SetFooters(const QString& code, const QStringList& footers) {
    TTzDbf& cats = dm_.CatGroups();
    for (uint32_t r = 1; r <= cats.RecordCount(); ++r) {
      cats.Go(r);
      if (QString::fromStdString(cats.GetFieldTrim("cat_group")) != code) continue;
      cats.Edit();
      for (int i = 0; i < 4; ++i)
        cats.SetFieldText("footer" + std::to_string(i + 1),
                          i < footers.size() ? footers[i].toStdString() : std::string());
      cats.Post();
    }
  }

  // Replaces the heading of the catalog group records with `code`.
  void SetHeader(const QString& code, const QString& header) {
    TTzDbf& cats = dm_.CatGroups();
    for (uint32_t r = 1; r <= cats.RecordCount(); ++r) {
      cats.Go(r);
      if (QString::fromStdString(cats.GetFieldTrim("cat_group")) != code) continue;
      cats.Edit();
      cats.SetFieldText("header", header.toStdString());
      cats.Post();
    }
  }

  void AddPointSchedule(const QString& breed, const QString& variety, const QString& division,
                        std::array<int, 5> dogs, std::array<int, 5> bitches) {
    ASSERT_TRUE(dm_.Open_PointSchedules());
    TTzDbf& points = dm_.Points();
    points.Append();
    points.SetFieldText("breed", breed.toStdString());
    points.SetFieldText("variety", variety.toStdString());
    points.SetFieldText("division", division.toStdString());
    for (int i = 0; i < 5; ++i) {
      points.SetFieldInt("d" + std::to_string(i + 1), dogs[i]);
      points.SetFieldInt("b" + std::to_string(i + 1), bitches[i]);
    }
    points.Post();
  }

  // ---- The show ----

  // Creates and opens the show (shows/TST-00001-06-07-2025.dbf) with its dates record current.
  void MakeShow(const std::vector<TestEntry>& entries, int num_days = 1) {
    TTzDbf& dates = dm_.ShowDates();
    dates.Append();
    dates.SetFieldText("clubid", "TST");
    dates.SetFieldInt("show_num", 1);
    dates.SetFieldDate("show_date", tz::Date{2025, 6, 7});
    dates.SetFieldInt("num_days", num_days);
    const char* const labels[] = {"Sat", "Sun", "Mon", "Tue"};
    for (int d = 0; d < num_days; ++d)
      dates.SetFieldText("day" + std::to_string(d + 1) + "lab", labels[d]);
    if (num_days > 1) dates.SetFieldDate("last_date", tz::Date{2025, 6, 6 + num_days});
    dates.Post();

    const QString path = Path(QStringLiteral("shows/TST-00001-06-07-2025.dbf"));
    dm_.Show().CopyStruTo(path.toStdString());
    TTzDbf& show = dm_.TzDbf1();
    show.SetDbfFileName(path.toStdString());
    show.SetExclusive(true);
    ASSERT_TRUE(show.Open());
    ASSERT_TRUE(dm_.IndexStep_Show());
    for (const TestEntry& e : entries) {
      show.Append();
      auto set = [&](const char* field, const QString& value) {
        if (!value.isEmpty()) show.SetFieldText(field, value.toStdString());
      };
      set("arm", e.arm);
      set("dog", e.dog);
      set("srtkey", e.srtkey);
      set("cat_group", e.cat_group);
      set("section", e.section);
      set("varkey", e.varkey);
      set("variety", e.variety);
      set("sex", e.sex);
      set("breed", e.breed);
      set("reg", e.reg);
      set("kennelclub", e.kennelclub);
      set("first", e.first);
      set("last", e.last);
      set("owner2", e.owner2);
      set("agent", e.agent);
      set("breeder", e.breeder);
      set("sire", e.sire);
      set("dam", e.dam);
      set("jrnum", e.jrnum);
      set("jfirst", e.jfirst);
      set("jlast", e.jlast);
      set("jaddress", e.jaddress);
      set("jcity", e.jcity);
      set("jstate", e.jstate);
      set("jzip", e.jzip);
      set("address", e.address);
      set("city", e.city);
      set("state", e.state);
      set("zip", e.zip);
      set("class", e.cls);
      set("div", e.div);
      if (e.teamcode != 0) show.SetFieldInt("teamcode", e.teamcode);
      show.SetFieldDate("bdate", e.bdate);
      for (int d = 0; d < 4; ++d) show.SetFieldBool("day" + std::to_string(d + 1), e.days[d]);
      show.Post();
      if (e.deleted) show.Delete();
    }
    show.GoTop();
    if (assign_judges_) {
      QStringList keys;
      for (const TestEntry& e : entries)
        if (!keys.contains(e.srtkey)) keys << e.srtkey;
      AssignJudges(keys, num_days);
    }
    ShowState& state = dm_.CurrentShow();
    state.club_number = 1;
    state.club_id = QStringLiteral("TST");
    state.show_number = 1;
    state.num_days = num_days;
  }

  // ---- Running the catalog ----

  // A selection of `section` with the items whose keys are given checked (all when empty).
  CatalogSelection& Select(const QString& section, const QStringList& keys = {}) {
    selection_.emplace(dm_);
    selection_->Load();
    const qsizetype tab = selection_->SectionTabs().indexOf(section);
    EXPECT_GE(tab, 0) << section.toStdString();
    if (tab > 0) selection_->ChooseSection(static_cast<int>(tab));
    if (keys.isEmpty())
      selection_->ToggleAll();
    else
      EXPECT_TRUE(selection_->CheckKeys(keys).isEmpty());
    return *selection_;
  }

  // Prints the selection to a PDF and returns its pages as pdftotext -layout gives them.
  QStringList PrintPages(const CatalogOptions& options, bool booklet = false,
                         const CatalogHooks& hooks = {}) {
    const QString pdf = Path(QStringLiteral("catalog.pdf"));
    QFile::remove(pdf);
    CatalogJob job(dm_, *selection_, options);
    EXPECT_TRUE(job.Check());
    {
      QPdfWriter writer(pdf);
      writer.setResolution(600);
      EXPECT_EQ(job.Print(writer, booklet, hooks, {}, false), CatalogRunResult::kDone);
    }
    last_pdf_ = pdf;
    return PdfPages(pdf);
  }

  static QString RunTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
      ADD_FAILURE() << tool.toStdString() << " failed: " << p.readAllStandardError().toStdString();
      return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
  }

  static QStringList PdfPages(const QString& pdf) {
    QStringList pages = RunTool(QStringLiteral("pdftotext"), {"-layout", pdf, "-"}).split(u'\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
  }

  // The non-empty lines of a page, each with its blanks collapsed and trimmed.
  static QStringList Lines(const QString& page) {
    QStringList out;
    for (const QString& line : page.split(u'\n')) {
      const QString simple = line.simplified();
      if (!simple.isEmpty()) out << simple;
    }
    return out;
  }

  // Lines of all pages, in order.
  static QStringList AllLines(const QStringList& pages) {
    QStringList out;
    for (const QString& page : pages) out << Lines(page);
    return out;
  }

  // Index of the first line at or after `from` that contains `text`, -1 when none.
  static qsizetype Find(const QStringList& lines, const QString& text, qsizetype from = 0) {
    for (qsizetype i = std::max<qsizetype>(from, 0); i < lines.size(); ++i)
      if (lines[i].contains(text)) return i;
    return -1;
  }

  Tdmod dm_;
  bool assign_judges_ = true;  // MakeShow assigns judges 1 and 2 to days 1 and 2 of each class
  std::optional<CatalogSelection> selection_;
  QString last_pdf_;
};

// `count` entries of one class, armbands from `first_arm`, dogs named `name` + " " + n.
inline std::vector<TestEntry> ClassEntries(const QString& srtkey, const QString& group, int count,
                                           int first_arm, const QString& name,
                                           const QString& section = QStringLiteral("Breed")) {
  std::vector<TestEntry> out;
  for (int i = 0; i < count; ++i) {
    TestEntry e;
    e.arm = QString::number(first_arm + i);
    e.dog = name + u' ' + QString::number(i + 1);
    e.srtkey = srtkey;
    e.cat_group = group;
    e.section = section;
    e.sex = srtkey.startsWith(u'2') || srtkey.startsWith(u'7') ? QStringLiteral("Bitch")
                                                               : QStringLiteral("Dog");
    out.push_back(e);
  }
  return out;
}

inline std::vector<TestEntry> operator+(std::vector<TestEntry> a, const std::vector<TestEntry>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The lines joined by single blanks: entry texts broken over lines read as one text.
inline QString Joined(const QStringList& lines) {
  return lines.join(u' ');
}

// Each text found in `text` after the one before it.
inline ::testing::AssertionResult InOrder(const QString& text, const QStringList& parts) {
  qsizetype at = 0;
  for (const QString& part : parts) {
    const qsizetype found = text.indexOf(part, at);
    if (found < 0)
      return ::testing::AssertionFailure()
             << "\"" << part.toStdString() << "\" not found after position " << at << " in:\n"
             << text.toStdString();
    at = found + part.size();
  }
  return ::testing::AssertionSuccess();
}

}  // namespace bw::test
