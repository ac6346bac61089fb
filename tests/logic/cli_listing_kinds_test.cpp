// `benchwick-cli listing` over the demo show and a mailing list filled from it: the show's
// listings and the mailing list's listings written as text are exactly what the listing windows
// hold, rich text and PDF come out in the listing's orientation, and wrong requests are refused
// without creating anything. Also `labels --kind mailing`.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "communication/mailing_list.h"
#include "communication/show_listings.h"
#include "data/data_module.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "qstring_print.h"

namespace bw {
namespace {

struct CliResult {
  int code = -1;
  QString out, err;
};

// Starts the binary whose path the BW_CLI macro gives and waits up to two minutes. A timeout is
// recorded as a test failure, but the result is still returned so the calling test goes on.
CliResult Cli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(BW_CLI), args);
  if (!p.waitForFinished(120000)) ADD_FAILURE() << "benchwick-cli did not finish";
  // A crash or abnormal exit gives the code -1, which no expected status uses. Stdout and stderr
  // are read whole and decoded as UTF-8.
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

QString Read(const QString& path) {
  QFile f(path);
  // Gives an empty string when the file cannot be opened, so a missing output never equals a
  // nonempty expected text.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Runs a program and gives its stdout ("" when it is not installed).
QString Tool(const QString& program, const QStringList& args) {
  // Looks on PATH first, so a missing tool gives an empty string instead of a start failure.
  // Callers take empty output to mean the check cannot be made.
  if (QStandardPaths::findExecutable(program).isEmpty()) return QString();
  QProcess p;
  p.start(program, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// One demo data folder for the suite, with the Dachshund list filled from the demo show.
class CliListingKindsTest : public ::testing::Test {
 protected:
  // Runs once for every test in the suite, so the data folder and the filled Dachshund list are
  // shared. The tests only read them or write new output files. The pointers are allocated here
  // and freed in TearDownTestSuite.
  static void SetUpTestSuite() {
    dir_ = new QTemporaryDir;
    ASSERT_TRUE(dir_->isValid());
    ASSERT_EQ(Cli({"init", "--data", dir_->path(), "--demo"}).code, 0);
    // entryList gives bare file names, not paths, and the commands take that bare name after
    // --show.
    const QStringList shows = QDir(dir_->path() + QStringLiteral("/shows")).entryList({"*.dbf"});
    ASSERT_EQ(shows.size(), 1);
    show_ = new QString(shows.first());
    // Fills the Dachshund mailing list from the demo show. The mailing listings and the mailing
    // labels below rely on this.
    const CliResult filled =
        Cli({"mailing", "--data", dir_->path(), "--list", "Dachshund", "--process-show", *show_});
    ASSERT_EQ(filled.code, 0) << filled.err.toStdString();
  }
  static void TearDownTestSuite() {
    delete dir_;
    delete show_;
  }
  static QString Data() { return dir_->path(); }
  // Output files go inside the data folder, so they are removed along with it.
  static QString Out(const QString& name) { return dir_->path() + u'/' + name; }

  // The texts the listing windows hold, made here from the same files (after the command ended:
  // the tables are opened exclusively).
  struct Expected {
    QString notes, prepaid, emails, strings, check_input, check_name;
    QString mail_full, mail_emails, mail_strings;
  };
  // Builds the expected texts in this process, through the same data module the windows use. It
  // must be called only after every CLI command of the test has finished.
  static Expected Windows() {
    Expected e;
    ScriptedPrompt prompt;
    PromptScope scope(&prompt);
    // Points the data module at the suite's folder before Startup opens anything.
    DataPaths::SetRoot(Data());
    Tdmod dm;
    EXPECT_EQ(dm.Startup().status, StartupStatus::kOk);
    EXPECT_EQ(OpenShowFile(dm, Data() + QStringLiteral("/shows/") + *show_).outcome,
              OpenShowOutcome::kOpened);
    e.notes = NotesListingText(dm);
    e.prepaid = PrePaidListingText(dm);
    e.emails = OwnerEmailListingText(dm);
    e.strings = EmailAddressStringsText(dm);
    e.check_input = VerifyListingText(dm, VerifyOrder::kRecordNumber);
    e.check_name = VerifyListingText(dm, VerifyOrder::kOwnerName);
    // The show table is closed before the mailing list opens, and the mailing list is closed at
    // the end. Nothing stays open for a later CLI run.
    dm.TzDbf1().Close();
    EXPECT_TRUE(dm.Open_MailingList(QStringLiteral("Dachshund")));
    // Uses the NAME tag order, so the CLI's mailing listings must come out in that same order to
    // compare equal.
    dm.Mail().SetOrderToTag("NAME");
    e.mail_full = MailingListingText(dm, QStringLiteral("full"));
    e.mail_emails = MailingListingText(dm, QStringLiteral("emails"));
    e.mail_strings = MailingListingText(dm, QStringLiteral("strings"));
    dm.Mail().Close();
    return e;
  }

  // Both pointers are null until SetUpTestSuite runs.
  static QTemporaryDir* dir_;
  static QString* show_;
};
QTemporaryDir* CliListingKindsTest::dir_ = nullptr;
QString* CliListingKindsTest::show_ = nullptr;

TEST_F(CliListingKindsTest, TextIsWhatTheListingWindowHolds) {
  const QString data = Data();
  // Each case holds the words after `listing`, a pointer to the Expected member it must equal, and
  // the text the written file must start with. The case with no --order must give the same text as
  // `--order input`. The lowercase list name must still find the Dachshund list.
  const struct {
    QStringList args;
    QString Expected::*text;
    const char* first_line;
  } cases[] = {
      {{"notes", "--show", *show_}, &Expected::notes, "Special Notes in Database"},
      {{"prepaid", "--show", *show_},
       &Expected::prepaid,
       "Pre-Paid Catalogs Ordered   ***  Total = "},
      {{"emails", "--show", *show_}, &Expected::emails, "Owner Email Addresses in Current Show"},
      {{"email-strings", "--show", *show_}, &Expected::strings, "Email Addresses in Show Database"},
      {{"checklist", "--show", *show_},
       &Expected::check_input,
       "Verify Data Input of Entries - Sort Order is by Input Record #"},
      {{"checklist", "--show", *show_, "--order", "input"},
       &Expected::check_input,
       "Verify Data Input of Entries - Sort Order is by Input Record #"},
      {{"checklist", "--show", *show_, "--order", "name"},
       &Expected::check_name,
       "Verify Data Input of Entries - Sort Order is by Owner's Last Name"},
      {{"mailing", "--list", "Dachshund"},
       &Expected::mail_full,
       "Address Info for Individuals in Dachshund Database"},
      {{"mailing", "--list", "Dachshund", "--form", "emails"},
       &Expected::mail_emails,
       "Email Addresses in Dachshund Database"},
      {{"mailing", "--list", "dachshund", "--form", "strings"},
       &Expected::mail_strings,
       "Addresses are separated by a comma and can be copied directly into the SEND TO field of "
       "an email.  Now split into groups of 20."},
  };
  // Holds the written texts in case order. Its size also numbers the output files, so the third
  // case writes listing2.txt.
  QStringList written;
  for (const auto& c : cases) {
    const QString txt = Out(QStringLiteral("listing%1.txt").arg(written.size()));
    const CliResult r =
        Cli(QStringList{"listing"} + c.args + QStringList{"--data", data, "--txt", txt});
    ASSERT_EQ(r.code, 0) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
    // Stdout must be exactly "wrote ", the path and a newline, with nothing else.
    EXPECT_EQ(r.out, QStringLiteral("wrote ") + txt + u'\n');
    written << Read(txt);
    EXPECT_TRUE(written.last().startsWith(QString::fromUtf8(c.first_line)))
        << c.args.join(u' ').toStdString() << "\n"
        << written.last().toStdString();
  }
  // Called only after the loop, because the tables cannot be opened while a command holds them.
  const Expected expected = Windows();
  // Compares each written file with the Expected member its case points to.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(written[static_cast<qsizetype>(i)], expected.*(cases[i].text))
        << cases[i].args.join(u' ').toStdString();
  // The demo's listings are not empty: the heading and entries are there.
  EXPECT_TRUE(expected.notes.contains(QStringLiteral("\n   Demo Valley Dachshund Club  --  ")));
  // More than ten entries, counted by their sire lines.
  EXPECT_GT(expected.check_input.count(QStringLiteral("\t\tSire: ")), 10);
  // The two checklist orders list the same entries in another order.
  EXPECT_NE(expected.check_input, expected.check_name);
  // Same count of entries in both orders.
  EXPECT_EQ(expected.check_input.count(QStringLiteral("\t\tSire: ")),
            expected.check_name.count(QStringLiteral("\t\tSire: ")));
  // 11 of the 12 owners on the list have an e-mail address, all on one line of the strings.
  EXPECT_EQ(expected.mail_strings.split(u'\n')[2].count(u','), 11);
}

// Checks one listing as RTF, then the PDF page shape and title of three listings.
TEST_F(CliListingKindsTest, RichTextAndPagesInTheListingsOrientation) {
  const QString rtf = Out(QStringLiteral("notes.rtf"));
  ASSERT_EQ(Cli({"listing", "notes", "--data", Data(), "--show", *show_, "--rtf", rtf}).code, 0);
  // Any RTF document begins with this control word.
  EXPECT_TRUE(Read(rtf).startsWith(QStringLiteral("{\\rtf1")));
  EXPECT_TRUE(Read(rtf).contains(QStringLiteral("Special Notes in Database")));

  // Notes and the mailing list print landscape, prepaid prints portrait.
  const struct {
    QStringList args;
    const char* title;
    bool landscape;
  } cases[] = {
      {{"notes", "--show", *show_}, "Special Notes in Database", true},
      {{"prepaid", "--show", *show_}, "Pre-Paid Catalogs Ordered", false},
      {{"mailing", "--list", "Dachshund"}, "Address Info for Individuals", true},
  };
  for (const auto& c : cases) {
    // All cases reuse one path. The file is removed first so a PDF left by an earlier case cannot
    // pass.
    const QString pdf = Out(QStringLiteral("listing.pdf"));
    QFile::remove(pdf);
    const CliResult r =
        Cli(QStringList{"listing"} + c.args + QStringList{"--data", Data(), "--out", pdf});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString info = Tool(QStringLiteral("pdfinfo"), {pdf});
    // Skips the rest of the test when pdfinfo is missing. The RTF checks above have already run.
    if (info.isEmpty()) GTEST_SKIP() << "poppler-utils not installed";
    // pdfinfo gives the page size as width by height in points, so the first figure being larger
    // marks landscape.
    EXPECT_TRUE(
        info.contains(c.landscape ? QStringLiteral("792 x 612") : QStringLiteral("612 x 792")))
        << c.title << "\n"
        << info.toStdString();
    // With "-", pdftotext writes the text to stdout.
    EXPECT_TRUE(Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")})
                    .contains(QString::fromLatin1(c.title)))
        << c.title;
  }
}

TEST_F(CliListingKindsTest, WrongRequestsAreRefusedAndCreateNothing) {
  const QString txt = Out(QStringLiteral("refused.txt"));
  // Each case gives the expected exit status and a text stderr must contain. Status 2 is for a bad
  // option value or a missing --list, and 1 is for the other refusals here.
  const struct {
    QStringList args;
    int code;
    const char* in_stderr;
  } cases[] = {
      {{"notes"}, 1, "the notes listing needs --show FILE"},
      {{"checklist", "--show", *show_, "--order", "armband"}, 2, "--order must be input or name"},
      {{"mailing"}, 1, "the mailing listing needs --list NAME"},
      {{"mailing", "--list", "Dachshund", "--form", "labels"},
       2,
       "--form must be full, emails or strings"},
      {{"mailing", "--list", "Poodle"}, 1, "no mailing list Poodle"},
      {{"mailing", "--list", "../shows/x"}, 1, "no mailing list ../shows/x"},
      {{"prepaid", "--show", "nosuch.dbf"}, 1, "no show file nosuch.dbf"},
  };
  // Every case is given the same --txt path, and none may create it.
  for (const auto& c : cases) {
    const CliResult r =
        Cli(QStringList{"listing"} + c.args + QStringList{"--data", Data(), "--txt", txt});
    EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString() << "\n" << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.in_stderr))) << r.err.toStdString();
    // One line of ours (Qt may add a note of its own about the session's runtime folder).
    EXPECT_EQ(r.err.count(QStringLiteral("benchwick-cli: ")), 1) << r.err.toStdString();
  }
  // Holds only if no refused request wrote the text file.
  EXPECT_FALSE(QFileInfo::exists(txt));
  // Neither Poodle nor the name with a path in it may have created a list file.
  EXPECT_EQ(QDir(Data() + QStringLiteral("/maildata")).entryList({"*.dbf"}),
            QStringList{"Dachshund.dbf"});
}

TEST_F(CliListingKindsTest, MailingLabelsFromTheCommandLine) {
  const QString pdf = Out(QStringLiteral("mailing-labels.pdf"));
  const CliResult all =
      Cli({"labels", "--data", Data(), "--kind", "mailing", "--list", "Dachshund", "--out", pdf});
  ASSERT_EQ(all.code, 0) << all.err.toStdString();
  // All 12 owners on the list fit on a single page.
  EXPECT_EQ(all.out, QStringLiteral("wrote ") + pdf + QStringLiteral(": 12 labels on 1 page\n"));
  EXPECT_TRUE(all.err.contains(QStringLiteral("You have  12  records to print")));
  // The one owner without an e-mail address.
  const CliResult snail = Cli({"labels", "--data", Data(), "--kind", "mailing", "--list",
                               "Dachshund", "--snail-mail", "--out", pdf});
  ASSERT_EQ(snail.code, 0) << snail.err.toStdString();
  // Only the one owner without an e-mail address is printed, the 12th next to the 11 with
  // addresses.
  EXPECT_TRUE(snail.out.contains(QStringLiteral(": 1 labels on 1 page")));
  const QString text = Tool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  // The names are checked only when pdftotext is installed.
  if (!text.isEmpty()) {
    EXPECT_TRUE(text.contains(QStringLiteral("Karen Mitchell")));
    EXPECT_FALSE(text.contains(QStringLiteral("Thomas Brandt")));
  }
  // A mailing kind without --list ends with status 2.
  EXPECT_EQ(Cli({"labels", "--data", Data(), "--kind", "mailing", "--out", pdf}).code, 2);
  const CliResult missing =
      Cli({"labels", "--data", Data(), "--kind", "mailing", "--list", "Poodle", "--out", pdf});
  EXPECT_EQ(missing.code, 1);
  // A missing list is refused without being created as an empty file.
  EXPECT_FALSE(QFileInfo::exists(Data() + QStringLiteral("/maildata/Poodle.dbf")));
}

}  // namespace
}  // namespace bw
