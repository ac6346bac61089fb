// benchwick-cli labels --kind sweeps|scores on the demo show (two days, three varieties): the
// envelopes of the chosen groups with a specials envelope, score sheet labels of a day, and the
// exit status of what cannot be printed.
#include <QProcess>

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/demo_data.h"
#include "data_module_fixture.h"
#include "label_pdf.h"
#include "logic/cli_process.h"

namespace bw {
namespace {

using test::CliRun;
using test::RunCli;

class CliRingLabelsTest : public test::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    if (!test::HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
    Tdmod dm;  // closed again before the command runs: it takes the tables exclusively
    ASSERT_EQ(dm.Startup().status, StartupStatus::kOk);
    const DemoResult demo = GenerateDemoData(dm);
    ASSERT_TRUE(demo.ok) << demo.error.toStdString();
    show_ = demo.show_path;
    TTzDbf& cats = dm.CatGroups();
    for (uint32_t r = 1; r <= cats.RecordCount(); ++r) {
      cats.Go(r);
      // Only the dogs' groups pay a special, on one footer.
      const std::string code = cats.GetFieldTrim("cat_group");
      if (code != "S1D" && code != "S2B") continue;
      cats.Edit();
      for (int i = 1; i <= 4; ++i) cats.SetFieldText("footer" + std::to_string(i), "");
      if (code == "S1D") cats.SetFieldText("footer1", "Best Dog in Sweepstakes ($%1)");
      ASSERT_TRUE(cats.Post());
    }
  }

  CliRun Cli(const QStringList& args) { return RunCli(args); }
  QStringList Labels(const QString& kind, const QString& day) {
    return {QStringLiteral("labels"),
            QStringLiteral("--data"),
            Root(),
            QStringLiteral("--show"),
            show_,
            QStringLiteral("--kind"),
            kind,
            QStringLiteral("--day"),
            day,
            QStringLiteral("--out"),
            Pdf()};
  }
  QString Pdf() const { return Path(QStringLiteral("ring.pdf")); }
  QString Words() const {
    QStringList words;
    for (const test::PdfWord& w : test::ReadPdfWords(Pdf(), nullptr)) words << w.text;
    return words.join(u' ');
  }

  QString show_;
};

TEST_F(CliRingLabelsTest, EnvelopesOfTheChosenGroupsWithTheirSpecial) {
  CliRun run = Cli(Labels(QStringLiteral("sweeps"), QStringLiteral("1")));
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  QString words = Words();
  const int labels = static_cast<int>(words.count(QStringLiteral("Demo Valley")));
  // One envelope per placement, and one per dogs' group (one per variety with dogs that day).
  const int places = static_cast<int>(words.count(QStringLiteral(" Place ")));
  const int specials = static_cast<int>(words.count(QStringLiteral("Best Dog in Sweepstakes")));
  EXPECT_GT(places, 0);
  EXPECT_GT(specials, 0);
  EXPECT_EQ(labels, places + specials) << words.toStdString();
  EXPECT_TRUE(run.out.contains(QStringLiteral(": %1 labels on 1 page").arg(labels)))
      << run.out.toStdString();
  // The specials the dialog would offer are logged for every group with footers (the bitches'
  // groups too, whose footers hold no placeholder).
  EXPECT_GE(run.err.count(QStringLiteral("specials:")), specials) << run.err.toStdString();

  run = Cli(Labels(QStringLiteral("sweeps"), QStringLiteral("1"))
            << QStringLiteral("--groups") << QStringLiteral("2S1D"));
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  words = Words();
  EXPECT_EQ(words.count(QStringLiteral("Best Dog in Sweepstakes")), 1);
  EXPECT_EQ(words.count(QStringLiteral("Bitches.")), 0) << words.toStdString();
  EXPECT_EQ(words.count(QStringLiteral("Longhaired")) + words.count(QStringLiteral("Wirehaired")),
            0);
  EXPECT_EQ(words.count(QStringLiteral("Smooth")), words.count(QStringLiteral("Demo Valley")));
}

TEST_F(CliRingLabelsTest, ScoreSheetLabelsOfTheDay) {
  const CliRun run = Cli(Labels(QStringLiteral("scores"), QStringLiteral("2")));
  ASSERT_EQ(run.status, 0) << run.err.toStdString();
  const QString words = Words();
  const int labels = static_cast<int>(words.count(QStringLiteral("Demo Valley")));
  EXPECT_GT(labels, 0);
  EXPECT_TRUE(run.out.contains(QStringLiteral(": %1 labels on 1 page").arg(labels)));
  EXPECT_EQ(words.count(QStringLiteral("10/05/2025")), labels) << words.toStdString();
}

TEST_F(CliRingLabelsTest, WhatCannotBePrintedEndsWithItsStatus) {
  const struct {
    QStringList args;
    int status;
    const char* says;
  } cases[] = {
      // The demo show has no obedience entries on its first day.
      {Labels(QStringLiteral("scores"), QStringLiteral("1")), 1, "have entries on day 1"},
      {Labels(QStringLiteral("sweeps"), QStringLiteral("3")), 1, "the show has 2 days"},
      {Labels(QStringLiteral("scores"), QStringLiteral("2"))
           << QStringLiteral("--section") << QStringLiteral("Breed"),
       1, "no section \"Breed\" in the With Score Line format"},
      {Labels(QStringLiteral("sweeps"), QStringLiteral("1"))
           << QStringLiteral("--groups") << QStringLiteral("XYZ"),
       1, "no catalog group XYZ"},
      {Labels(QStringLiteral("sweeps"), QStringLiteral("0")), 2, "--day must be 1 to 4"},
      {{QStringLiteral("labels"), QStringLiteral("--data"), Root(), QStringLiteral("--kind"),
        QStringLiteral("scores"), QStringLiteral("--day"), QStringLiteral("1"),
        QStringLiteral("--out"), Pdf()},
       2,
       "needs --show FILE"},
  };
  for (const auto& c : cases) {
    QFile::remove(Pdf());
    const CliRun r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.says))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(Pdf()));
  }
}

}  // namespace
}  // namespace bw
