// `benchwick-cli slips` and `benchwick-cli confirmation` on a show made by the test: selections,
// the files they write, usage errors and refusals, and the mail hand-off through a stub.
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "mail_stub.h"
#include "slips_fixture.h"

namespace bw::test {
namespace {

// Result of one run of the command-line program: `code` is the exit code, or -1 when the process
// did not end normally; `out` and `err` hold its standard output and standard error decoded as
// UTF-8.
struct CliResult {
  int code = -1;
  QString out, err;
};

// Runs the program at the build-time path BW_CLI with `args` and waits up to two minutes. The
// wait's result is ignored. Only a normal exit gives a real code, so a crash reads as -1 and
// cannot pass for success (0), a refusal (1) or a usage error (2).
CliResult Cli(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral(BW_CLI), args);
  p.waitForFinished(120000);
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
          QString::fromUtf8(p.readAllStandardOutput()),
          QString::fromUtf8(p.readAllStandardError())};
}

class CliSlipsTest : public SlipsShowTest {
 protected:
  void SetUp() override {
    SlipsShowTest::SetUp();
    // The slip checks read the text of the written PDF, so without the tool the test is skipped
    // rather than failed.
    if (!HavePdfToText()) GTEST_SKIP() << "pdftotext not installed";
    // Greta is added with blanks before her armband number. Hans (HP300) belongs to Bob Baker, has
    // the agent "Pat Handler" and a blank e-mail, which the mail refusal below relies on. Fritz
    // (HP100) and Ann Owner are not added here but are expected below, so they come from the
    // fixture's show.
    MakeSlipShow({{},
                  {{"section", "Sweepstakes"}, {"class", "Puppy 6-9"}},
                  {{"dog", "Greta"}, {"reg", "HP200"}, {"arm", "  102"}},
                  {{"dog", "Hans"},
                   {"reg", "HP300"},
                   {"first", "Bob"},
                   {"last", "Baker"},
                   {"agent", "Pat Handler"},
                   {"email", ""}}});
    // The command opens the data folder itself: the test lets go of every table.
    for (TTzDbf* t : {&dm_.Dogs(), &dm_.Breeds(), &dm_.ShowClasses(), &dm_.Sections(),
                      &dm_.ShowDates(), &dm_.CatGroups(), &dm_.Judges(), &dm_.Juniors(),
                      &dm_.Show(), &dm_.ShwJudges(), &dm_.Points(), &dm_.Mail(), &dm_.TzDbf1()})
      t->Close();
  }
  // Arguments shared by every run: the command word, then the scratch data folder and the show
  // file. Each test appends its selection and output options to these.
  QStringList Base(const char* command) const {
    return {QString::fromLatin1(command), "--data", dir_.path(), "--show",
            "TST-00001-06-07-2025.dbf"};
  }
  // Returns the whole file as UTF-8, or an empty string when it cannot be opened. A missing output
  // file then fails the content checks that follow instead of stopping the test.
  QString Read(const QString& path) const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

TEST_F(CliSlipsTest, EachSelectionPrintsItsSlips) {
  struct Case {
    QStringList selection;
    QStringList dogs;  // "Dog Info:" of each slip, in order
  };
  // With no selection all three slips print, in the order Hans, Fritz, Greta. The owner given in
  // small letters as "owner, ann" and the dog given as "hp200" still match, so these selections
  // are expected to ignore case.
  const Case cases[] = {
      {{}, {"Hans", "Fritz", "Greta"}},
      {{"--owner", "owner, ann"}, {"Fritz", "Greta"}},
      {{"--dog", "hp200"}, {"Greta"}},
      {{"--agent", "Pat Handler"}, {"Hans"}},
  };
  for (const Case& c : cases) {
    const QString pdf = Path(QStringLiteral("slips.pdf"));
    // The same file name is reused for each case. Removing it first keeps a file left by the
    // previous case from passing.
    QFile::remove(pdf);
    const CliResult r = Cli(Base("slips") + c.selection + QStringList{"--out", pdf});
    ASSERT_EQ(r.code, 0) << c.selection.join(u' ').toStdString() << r.err.toStdString();
    // The summary uses the singular for one dog, so one slip reads "1 slip on 1 page" and three
    // read "3 slips on 1 page".
    const QString slips_word =
        c.dogs.size() == 1 ? QStringLiteral(" slip on 1 page") : QStringLiteral(" slips on 1 page");
    EXPECT_TRUE(r.out.contains(QString::number(c.dogs.size()) + slips_word)) << r.out.toStdString();
    QStringList dogs;
    for (const QString& slip : SlipWords(pdf)) {
      // 10 is the length of "Dog Info: ", so `at` is where the name starts and the name runs to
      // the next space. For "Dog Info: Greta HP200" this takes "Greta". Without the label, indexOf
      // gives -1, `at` becomes 9 and the text taken fails the comparison.
      const qsizetype at = slip.indexOf(QStringLiteral("Dog Info: ")) + 10;
      dogs << slip.mid(at, slip.indexOf(u' ', at) - at);
    }
    EXPECT_EQ(dogs, c.dogs) << c.selection.join(u' ').toStdString();
  }
  // Fritz's slip lists both sections.
  const QString pdf = Path(QStringLiteral("fritz.pdf"));
  ASSERT_EQ(Cli(Base("slips") + QStringList{"--dog", "HP100", "--out", pdf}).code, 0);
  const QStringList slips = SlipWords(pdf);
  ASSERT_EQ(slips.size(), 1);
  // Fritz is entered in two sections, and his one slip must name both in this order.
  EXPECT_TRUE(InOrder(slips[0], {"Breed - Open Dogs 101", "Sweepstakes - Puppy 6-9 Dogs 101"}));
}

// A usage error must exit with 2 and a refusal after parsing with 1. In every case the message
// goes to standard error and no PDF is written.
TEST_F(CliSlipsTest, WrongUsesAndMissesWriteNothing) {
  const QString pdf = Path(QStringLiteral("none.pdf"));
  struct Case {
    QStringList args;
    int code;
    const char* says;
  };
  // The cases are, in turn: two selections at once, an owner not written as "LAST, FIRST", no
  // --out, an owner nobody has, an unknown registration, and a data folder that was never created.
  const Case cases[] = {
      {Base("slips") + QStringList{"--dog", "HP1", "--agent", "Pat", "--out", pdf}, 2,
       "at most one"},
      {Base("slips") + QStringList{"--owner", "Owner Ann", "--out", pdf}, 2, "LAST, FIRST"},
      {Base("slips"), 2, "required"},
      {Base("slips") + QStringList{"--owner", "Nobody, Ann", "--out", pdf}, 1, "no owner"},
      {Base("slips") + QStringList{"--dog", "HP1", "--out", pdf}, 1, "no dog HP1"},
      {{"slips", "--data", Path("nowhere"), "--show", "x.dbf", "--out", pdf},
       1,
       "is not a data folder"},
  };
  for (const Case& c : cases) {
    const CliResult r = Cli(c.args);
    EXPECT_EQ(r.code, c.code) << c.args.join(u' ').toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << r.err.toStdString();
    // The same path is checked after every case, so any case that wrote the file fails, along with
    // every later case.
    EXPECT_FALSE(QFile::exists(pdf));
  }
}

TEST_F(CliSlipsTest, ConfirmationAsTextAndRichText) {
  const QString txt = Path(QStringLiteral("fritz.txt"));
  const CliResult r = Cli(Base("confirmation") + QStringList{"--dog", "HP100", "--txt", txt});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QString text = Read(txt);
  // The text must begin with the heading of club and show date, a line holding a single blank, and
  // the owner's name and address.
  EXPECT_TRUE(text.startsWith(
      QStringLiteral("Entry Confirmation - Test Valley Dachshund Club   June 7, 2025\n \n"
                     "Owner:  Ann Owner    1 Main St  Ames, IA  50010\n")))
      << text.toStdString();
  // Each entry is one padded line, section and class name first, then the number 101, in the same
  // order as on the slip.
  EXPECT_TRUE(
      text.contains(QStringLiteral("     Breed - Open Dogs       101     \n"
                                   "     Sweepstakes - Puppy 6-9 Dogs       101     \n")))
      << text.toStdString();
  const QString rtf = Path(QStringLiteral("fritz.rtf"));
  ASSERT_EQ(Cli(Base("confirmation") + QStringList{"--dog", "HP100", "--rtf", rtf}).code, 0);
  const QString rich = Read(rtf);
  // An RTF document opens with "{\rtf1". On failure only the first 40 characters are printed.
  EXPECT_TRUE(rich.startsWith(QStringLiteral("{\\rtf1"))) << rich.left(40).toStdString();
  EXPECT_TRUE(rich.contains(QStringLiteral("Sweepstakes - Puppy 6-9 Dogs")));

  const CliResult missing = Cli(Base("confirmation") + QStringList{"--dog", "HP1", "--txt", txt});
  EXPECT_EQ(missing.code, 1);
  EXPECT_TRUE(missing.err.contains(QStringLiteral("no dog HP1")));
  // Asking for a confirmation with none of --txt, --rtf or --mail is a usage error.
  EXPECT_EQ(Cli(Base("confirmation") + QStringList{"--dog", "HP100"}).code, 2);
}

TEST_F(CliSlipsTest, ConfirmationMailGoesThroughTheClient) {
  // The stub takes the place of the mail client, and Arguments() returns what the program passed
  // to it.
  MailStub stub;
  const CliResult r = Cli(Base("confirmation") + QStringList{"--dog", "HP100", "--mail"});
  ASSERT_EQ(r.code, 0) << r.err.toStdString();
  const QStringList args = stub.Arguments();
  // The first three arguments are the encoding flag, --subject and the subject. Then come --body
  // and the body text, and the recipient comes last.
  ASSERT_GE(args.size(), 6);
  EXPECT_EQ(args.mid(0, 3), QStringList({"--utf8", "--subject",
                                         "Entry Confirmation - Test Valley Dachshund Club"}));
  EXPECT_EQ(args[3], QStringLiteral("--body"));
  EXPECT_TRUE(
      args[4].contains(QStringLiteral("\nOwner:  Ann Owner    1 Main St  Ames, IA  50010\n")))
      << args[4].toStdString();
  // The recipient is the owner's name followed directly by the address in angle brackets.
  EXPECT_EQ(args.last(), QStringLiteral("Ann Owner<ann@x.org>"));

  // Bob has no e-mail address: refused, the client never runs.
  stub.Reset();
  const CliResult bob = Cli(Base("confirmation") + QStringList{"--dog", "HP300", "--mail"});
  EXPECT_EQ(bob.code, 1);
  EXPECT_TRUE(bob.err.contains(
      QStringLiteral("There is NO Owner Email Address for this record - aborting")));
  EXPECT_FALSE(stub.Ran());
}

TEST_F(CliSlipsTest, ConfirmationMailClientFailureIsReported) {
  // The stub is given 3 and an error text. The program must exit with 1 and report both its own
  // explanation and the client's text.
  MailStub stub(3, "xdg-email: no method available");
  const CliResult r = Cli(Base("confirmation") + QStringList{"--dog", "HP100", "--mail"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(r.err.contains(QStringLiteral("No mail program is set up"))) << r.err.toStdString();
  EXPECT_TRUE(r.err.contains(QStringLiteral("no method available"))) << r.err.toStdString();
}

}  // namespace
}  // namespace bw::test
