// A show for the confirmation tests: the catalog fixture's club and data folder, the secretary's
// full details, and entries given field by field (every field of the show table can be set).
#pragma once

#include <QPdfWriter>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "catalog_fixture.h"
#include "communication/exhibitor_slips.h"
#include "label_pdf.h"

namespace bw::test {

// Field name and value; logical fields take "T"/"F", dates "YYYYMMDD".
using EntryFields = std::vector<std::pair<const char*, QString>>;

class SlipsShowTest : public CatalogShowTest {
 protected:
  void SetUp() override {
    CatalogShowTest::SetUp();
    WriteSecretary();
  }

  void WriteSecretary(const QString& email = QStringLiteral("sam@club.org"),
                      const QString& line1 = QString()) {
    IniFile ini = SettingsFile();
    auto w = ini.Update([&](IniDocument& d) {
      const QString s = QStringLiteral("SecretaryInfo");
      d.SetValue(s, QStringLiteral("Name"), QStringLiteral("Sam Secretary"));
      d.SetValue(s, QStringLiteral("Address"), QStringLiteral("12 Elm Road"));
      d.SetValue(s, QStringLiteral("City"), QStringLiteral("Ames"));
      d.SetValue(s, QStringLiteral("State"), QStringLiteral("IA"));
      d.SetValue(s, QStringLiteral("Zip"), QStringLiteral("50010"));
      d.SetValue(s, QStringLiteral("Phone"), QStringLiteral("515-555-0100"));
      if (email.isEmpty())
        d.RemoveKey(s, QStringLiteral("Email"));
      else
        d.SetValue(s, QStringLiteral("Email"), email);
      if (line1.isEmpty())
        d.RemoveKey(QStringLiteral("Preferences"), QStringLiteral("Line1"));
      else
        d.SetValue(QStringLiteral("Preferences"), QStringLiteral("Line1"), line1);
    });
    ASSERT_TRUE(w.ok) << w.error.toStdString();
  }

  void SetClubFlag(const char* key, const QString& value) {
    IniFile ini = SettingsFile();
    auto w = ini.Update(
        [&](IniDocument& d) { d.SetValue(ClubSectionName(1), QString::fromLatin1(key), value); });
    ASSERT_TRUE(w.ok);
  }

  // An entry with the given fields over these defaults.
  static EntryFields Defaults() {
    return {{"dog", "Fritz"},         {"sex", "Dog"},         {"breed", "Dachshund"},
            {"variety", ""},          {"reg", "HP100"},       {"kennelclub", "AKC"},
            {"first", "Ann"},         {"last", "Owner"},      {"address", "1 Main St"},
            {"city", "Ames"},         {"state", "IA"},        {"zip", "50010"},
            {"country", "USA"},       {"email", "ann@x.org"}, {"section", "Breed"},
            {"class", "Open"},        {"div", "Dogs"},        {"arm", "  101"},
            {"breeder", "Bea Breed"}, {"sire", "Sir Sire"},   {"dam", "Dame Dam"},
            {"bdate", "20200304"},    {"srtkey", "151"},      {"cat_group", "RGD"},
            {"varkey", "2"},          {"day1", "T"}};
  }

  // Creates the show (MakeShow) and appends the entries in order; `deleted` marks by index.
  void MakeSlipShow(const std::vector<EntryFields>& entries, int num_days = 1,
                    const std::vector<size_t>& deleted = {}) {
    MakeShow({}, num_days);
    TTzDbf& show = dm_.TzDbf1();
    for (size_t i = 0; i < entries.size(); ++i) {
      EntryFields fields = Defaults();
      for (const auto& [name, value] : entries[i]) {
        bool replaced = false;
        for (auto& f : fields)
          if (std::string(f.first) == name) {
            f.second = value;
            replaced = true;
          }
        if (!replaced) fields.emplace_back(name, value);
      }
      show.Append();
      for (const auto& [name, value] : fields) {
        if (value.isEmpty()) continue;
        const int no = show.FieldNo(name);
        ASSERT_GT(no, 0) << name;
        const char type = show.Fields()[static_cast<size_t>(no - 1)].type;
        if (type == 'D')
          show.SetFieldDate(name, tz::ParseDtos(value.toStdString()));
        else if (type == 'L')
          show.SetFieldBool(name, value == u"T");
        else
          show.SetFieldText(name, value.toStdString());
      }
      ASSERT_TRUE(show.Post());
      for (const size_t d : deleted)
        if (d == i) show.Delete();
    }
    show.GoTop();
  }

  // Runs the slips of `choice` from the entry `start` (a record number; 0 the first in the
  // choice's order) to a PDF. Returns each slip's words joined by blanks, in print order.
  QStringList PrintSlips(SlipChoice choice, uint32_t start = 0, LabelJobResult* result = nullptr,
                         std::vector<SlipOverflow>* overflows = nullptr) {
    ExhibitorSlipJob job(dm_);
    EXPECT_TRUE(job.MayOpen());
    job.SetChoice(choice);
    if (start != 0) dm_.TzDbf1().Go(start);
    TTzPrintLabel printer;
    DesignExhibitorSlips(printer);
    job.Prepare(printer);
    const QString pdf = Path(QStringLiteral("slips.pdf"));
    QFile::remove(pdf);
    LabelJobResult r;
    {
      QPdfWriter writer(pdf);
      writer.setResolution(600);
      r = printer.Print(writer, 1, 1, true, 1);
    }
    if (result) *result = r;
    if (overflows) *overflows = job.Overflows();
    EXPECT_EQ(job.SlipsPrinted(), r.labels);
    last_pdf_ = pdf;
    if (r.labels == 0) return {};
    return SlipWords(pdf);
  }

  // The words of each slip of a PDF, line by line from the top and left to right within a line
  // (a slip is the third of a page its top falls in).
  static QStringList SlipWords(const QString& pdf) {
    std::vector<PdfPage> pages;
    std::vector<PdfWord> words = ReadPdfWords(pdf, &pages);
    // Slip pitch: 873 + 16 tenths of a millimetre, from the top margin of 76.
    const double top = TenthsToPoints(76), pitch = TenthsToPoints(889);
    auto slip = [&](const PdfWord& w) { return static_cast<int>((w.y - top) / pitch); };
    std::stable_sort(words.begin(), words.end(), [&](const PdfWord& a, const PdfWord& b) {
      return std::tuple(a.page, slip(a), qRound(a.y2), a.x) <
             std::tuple(b.page, slip(b), qRound(b.y2), b.x);
    });
    std::map<std::pair<int, int>, QString> slips;
    for (const PdfWord& w : words) {
      QString text = w.text;
      text.replace(QStringLiteral("&amp;"), QStringLiteral("&"))
          .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
          .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
          .replace(QStringLiteral("&quot;"), QStringLiteral("\""));
      QString& s = slips[{w.page, slip(w)}];
      s += (s.isEmpty() ? QString() : QStringLiteral(" ")) + text;
    }
    QStringList out;
    for (const auto& [key, text] : slips) out << text;
    return out;
  }
};

}  // namespace bw::test
