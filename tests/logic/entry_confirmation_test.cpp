// The text confirmation of one dog compared line for line, its document, and its e-mail: what
// is refused and what reaches the mail client (a stub xdg-email on PATH).
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "communication/confirmation.h"
#include "communication/mapi_mail.h"
#include "mail_stub.h"
#include "output/rtf_writer.h"
#include "slips_fixture.h"

namespace bw::test {
namespace {

TEST(ConfirmationDays, DaysTextAndHeadings) {
  ConfirmationSettings s;
  s.day_labels = {"Fri", "Sat", "Sun", "Mon"};
  struct Case {
    int num_days;
    std::array<bool, 4> days;
    const char* text;
  };
  // With one show day no days are listed. Otherwise each entered day up to num_days gives its
  // label, followed by three blanks except after the fourth: {2, Fri and Sat} gives "Fri   Sat   "
  // and {4, Fri and Mon} gives "Fri   Mon".
  const Case cases[] = {
      {1, {true, false, false, false}, ""},       {2, {true, true, false, false}, "Fri   Sat   "},
      {2, {false, true, false, false}, "Sat   "}, {4, {true, false, false, true}, "Fri   Mon"},
      {4, {false, false, false, false}, ""},
  };
  for (const Case& c : cases) {
    s.num_days = c.num_days;
    // The same settings are reused for every case, and only num_days changes.
    EXPECT_EQ(DaysText(c.days, s), QString::fromUtf8(c.text)) << c.num_days;
  }
  // A day count of 1 here, or 0 for the text heading, gives the heading without "Days Entered".
  EXPECT_EQ(SlipEntriesHeading(1), QStringLiteral("Classes Entered and Armband #:"));
  EXPECT_EQ(SlipEntriesHeading(2), QStringLiteral("Classes Entered, Armband # and Days Entered:"));
  EXPECT_EQ(TextEntriesHeading(0), QStringLiteral("Classes Entered & Armband #:  "));
  EXPECT_EQ(TextEntriesHeading(3), QStringLiteral("Classes Entered, Armband # & Days Entered:  "));
}

class ConfirmationTest : public SlipsShowTest {
 protected:
  // Fritz in two classes over two days, with every extra: second owner, agent, junior, a printed
  // note (and one not to print), a pre-paid catalog, another kennel club, place born.
  void MakeFullDog() {
    // Without this club flag the Place Born part of the registration line would not appear.
    SetClubFlag("UsePlaceBorn", QStringLiteral("1"));
    // The first and third entries are Fritz's. The middle one is another dog with reg HP999, which
    // must stay out of his confirmation. The trailing 2 goes with the two-date heading and the day
    // labels in the expected text.
    MakeSlipShow({{{"owner2", "Carl Owner"},
                   {"agent", "Pat Handler"},
                   {"kennelclub", "UKC"},
                   {"variety", "Smooth"},
                   {"placeborn", "USA"},
                   {"day2", "T"},
                   {"note", "Not for the slip"},
                   {"printit", "F"}},
                  {{"dog", "Other"}, {"reg", "HP999"}, {"first", "Zed"}},
                  {{"section", "Sweepstakes"},
                   {"class", "Puppy 6-9"},
                   {"day1", "F"},
                   {"day2", "T"},
                   {"note", "Wants bench space"},
                   {"printit", "T"},
                   {"prepaidcat", "T"},
                   {"jrnum", "J123"},
                   {"jrbdate", "20100506"},
                   {"jfirst", "Jo"},
                   {"jlast", "Owner"},
                   {"jaddress", "9 Oak Ave"},
                   {"jcity", "Boone"},
                   {"jstate", "IA"},
                   {"jzip", "50036"},
                   {"jrelation", "Daughter"}}},
                 2);
    // Record 1 is made current because CurrentLines builds the confirmation of the current entry.
    dm_.TzDbf1().Go(1);
  }

  // The lines are built from the current show record: its facts, then every entry of the same
  // registration number gathered by GatherDog, formatted with the settings read from the data
  // module.
  QStringList CurrentLines() {
    const ConfirmationSettings s = ReadConfirmationSettings(dm_);
    TTzDbf& show = dm_.TzDbf1();
    const EntryFacts e = ReadEntryFacts(show);
    return ConfirmationLines(e, GatherDog(show, e.reg, s), s);
  }
};

TEST_F(ConfirmationTest, FullDogWordForWord) {
  MakeFullDog();
  // A second owner joins the names with "&" and moves the address to its own line. The note with
  // printit F is left out, and the one with printit T appears between asterisks.
  const QStringList want = {
      "Entry Confirmation - Test Valley Dachshund Club   June 7, 2025 thru June 8, 2025",
      " ",
      "Owner:  Ann Owner & Carl Owner",
      "     1 Main St  Ames, IA  50010",
      " ",
      "Dog Info:    Fritz       Sex:  Dog",
      "     Reg #:  HP100  (UKC)   Birthdate:  03/04/2020     Place Born: USA   Variety:  Smooth",
      "     Sire: Sir Sire   Dam: Dame Dam",
      " ",
      "Breeder:  Bea Breed\t\tAgent: Pat Handler",
      " ",
      "Classes Entered, Armband # & Days Entered:  ",
      "     Breed - Open Dogs       101     Sat   Sun   ",
      "     Sweepstakes - Puppy 6-9 Dogs       101     Sun   ",
      " ",
      "Junior Handler #: J123     Birthdate:  05/06/2010",
      "Jo Owner   9 Oak Ave   Boone, IA  50036",
      "Relation:  Daughter",
      " ",
      "*** Wants bench space ***",
      " ",
      "++++ Pre-Paid Catalog = Yes ++++",
      " ",
      "Any Errors?  Please CONTACT the Show Secretary as soon as possible.",
      "Sam Secretary    12 Elm Road  Ames, IA  50010    515-555-0100    sam@club.org",
  };
  EXPECT_EQ(CurrentLines(), want);
}

TEST_F(ConfirmationTest, PlainOneDayDog) {
  // The secretary's own message replaces the closing "Any Errors?" line, as the expected text
  // shows.
  WriteSecretary(QStringLiteral("sam@club.org"), QStringLiteral("Call me about changes."));
  MakeSlipShow({{}});
  const QStringList want = {
      "Entry Confirmation - Test Valley Dachshund Club   June 7, 2025",
      " ",
      "Owner:  Ann Owner    1 Main St  Ames, IA  50010",
      " ",
      "Dog Info:    Fritz       Sex:  Dog",
      "     Reg #:  HP100   Birthdate:  03/04/2020",
      "     Sire: Sir Sire   Dam: Dame Dam",
      " ",
      "Breeder:  Bea Breed",
      " ",
      "Classes Entered & Armband #:  ",
      "     Breed - Open Dogs       101     ",
      " ",
      "Call me about changes.",
      "Sam Secretary    12 Elm Road  Ames, IA  50010    515-555-0100    sam@club.org",
  };
  EXPECT_EQ(CurrentLines(), want);
}

TEST_F(ConfirmationTest, DeletedEntriesAndOtherDogsStayOut) {
  // The third entry's reg HP1000 begins with Fritz's HP100, so a prefix match would wrongly take
  // it in. Only the Open Dogs line may remain.
  MakeSlipShow({{}, {{"class", "Veteran"}, {"arm", "  109"}}, {{"reg", "HP1000"}}}, 1, {1});
  const QStringList lines = CurrentLines();
  EXPECT_EQ(lines.filter(QStringLiteral("Breed - ")),
            QStringList({"     Breed - Open Dogs       101     "}));
}

TEST_F(ConfirmationTest, EveryClassAndNoteIsListedInTheText) {
  // Eight entries each carry a printable note, so none of them may be dropped from the listing or
  // the notes.
  std::vector<EntryFields> entries;
  for (int i = 0; i < 8; ++i)
    entries.push_back({{"class", QStringLiteral("Class %1").arg(i + 1)},
                       {"note", QStringLiteral("Note %1").arg(i + 1)},
                       {"printit", "T"}});
  MakeSlipShow(entries);
  const QStringList lines = CurrentLines();
  EXPECT_EQ(lines.filter(QStringLiteral("Breed - Class")).size(), 8);
  EXPECT_EQ(lines.filter(QStringLiteral("*** Note")).size(), 8);
}

TEST_F(ConfirmationTest, DocumentFontsAndTabStops) {
  MakeFullDog();
  QTextDocument doc;
  BuildCurrentConfirmation(dm_, ReadConfirmationSettings(dm_), doc);
  QStringList texts;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) texts << b.text();
  // The document holds the same text as the line list, one block per line.
  EXPECT_EQ(texts, CurrentLines());
  const QTextBlock first = doc.begin();
  EXPECT_EQ(first.charFormat().fontPointSize(), 10);
  EXPECT_EQ(first.charFormat().fontWeight(), QFont::Bold);
  // The second block is the blank line, so the third block is the owner line.
  const QTextBlock owner = first.next().next();
  EXPECT_EQ(owner.charFormat().fontPointSize(), 8);
  EXPECT_EQ(owner.charFormat().fontWeight(), QFont::Normal);
  const QList<QTextOption::Tab> tabs = owner.blockFormat().tabPositions();
  ASSERT_EQ(tabs.size(), 2);
  // Tab positions are in document units and are divided back into points. The owner line has stops
  // at 15 and 250 points.
  EXPECT_NEAR(tabs[0].position / DocumentUnitsPerPoint(), 15, 0.01);
  EXPECT_NEAR(tabs[1].position / DocumentUnitsPerPoint(), 250, 0.01);
}

TEST_F(ConfirmationTest, SettingsMissingKeepTheWindowsShut) {
  MakeSlipShow({{}});
  EXPECT_TRUE(ConfirmationMayOpen(ReadConfirmationSettings(dm_)));
  IniFile ini = SettingsFile();
  // Removing only the secretary's name is enough to shut both the confirmation window and the
  // exhibitor slip job.
  ASSERT_TRUE(ini.Update([](IniDocument& d) {
                   d.RemoveKey(QStringLiteral("SecretaryInfo"), QStringLiteral("Name"));
                 })
                  .ok);
  EXPECT_FALSE(ConfirmationMayOpen(ReadConfirmationSettings(dm_)));
  ExhibitorSlipJob job(dm_);
  EXPECT_FALSE(job.MayOpen());
}

// ---- E-mail ----

TEST_F(ConfirmationTest, MailRefusals) {
  struct Case {
    const char* secretary_email;  // empty: never set
    const char* owner_email;
    QString message;
  };
  // An owner address made only of blanks is refused as if it were empty.
  const Case cases[] = {
      {"", "ann@x.org", kNoSecretaryEmailMessage},
      {"sam@club.org", "", kNoOwnerEmailMessage},
      {"sam@club.org", "   ", kNoOwnerEmailMessage},
  };
  for (const Case& c : cases) {
    WriteSecretary(QString::fromUtf8(c.secretary_email));
    EntryFacts e;
    e.first = QStringLiteral("Ann");
    e.last = QStringLiteral("Owner");
    e.email = QString::fromUtf8(c.owner_email);
    TMAPIMail mail;
    // A refusal comes back as its message, and the mail is left without recipients.
    EXPECT_EQ(PrepareConfirmationMail(e, ReadConfirmationSettings(dm_), {"x"}, mail), c.message);
    EXPECT_TRUE(mail.Recipients.isEmpty());
  }
  EXPECT_EQ(kNoSecretaryEmailMessage,
            QStringLiteral("You need to fill-in your information under Task\\Defaults before you "
                           "can send"));
}

TEST_F(ConfirmationTest, MailReachesTheClientAddressedToTheOwner) {
  MakeFullDog();
  MailStub stub;
  const ConfirmationSettings s = ReadConfirmationSettings(dm_);
  const EntryFacts e = ReadEntryFacts(dm_.TzDbf1());
  // Lines as the window holds them, blanks at their ends included.
  const QStringList lines = {"Entry Confirmation - Test Valley Dachshund Club", " ",
                             "     Breed - Open Dogs       101     Sat   Sun   "};
  TMAPIMail mail;
  // An empty string means the mail was accepted.
  ASSERT_EQ(PrepareConfirmationMail(e, s, lines, mail), QString());
  EXPECT_EQ(mail.Subject, QStringLiteral("Entry Confirmation - Test Valley Dachshund Club"));
  // The first line becomes the subject. In the body each line loses its trailing blanks and ends
  // with CRLF, so " " becomes an empty line.
  EXPECT_EQ(mail.Body, QStringLiteral("Entry Confirmation - Test Valley Dachshund Club\r\n\r\n"
                                      "     Breed - Open Dogs       101     Sat   Sun\r\n"));
  EXPECT_EQ(mail.SenderName, QStringLiteral("Sam Secretary"));
  EXPECT_EQ(mail.SenderAddress, QStringLiteral("sam@club.org"));
  // The recipient is written as first and last name directly followed by the address in angle
  // brackets.
  EXPECT_EQ(mail.Recipients, QStringList({"Ann Owner<ann@x.org>"}));
  EXPECT_TRUE(mail.EditDialog);
  ASSERT_TRUE(mail.Send()) << mail.FailureDetail().toStdString();
  // The mail client receives LF line ends, the UTF-8 flag, the subject and body options and
  // finally the recipient.
  EXPECT_EQ(stub.Arguments(),
            QStringList({"--utf8", "--subject", "Entry Confirmation - Test Valley Dachshund Club",
                         "--body",
                         "Entry Confirmation - Test Valley Dachshund Club\n\n"
                         "     Breed - Open Dogs       101     Sat   Sun\n",
                         "Ann Owner<ann@x.org>"}));
}

TEST_F(ConfirmationTest, HostileOwnerAddressesFromTheTableNeverReachTheClient) {
  // One entry per case: the owner's e-mail, or a first name that would put "-" first.
  MakeSlipShow({{{"email", "a@b.org\nBcc: x@y.org"}},
                {{"email", "--help"}, {"reg", "HP2"}},
                {{"first", "--bcc"}, {"reg", "HP3"}},
                {{"email", "b@c.org\r\nCc: x@y.org"}, {"reg", "HP4"}}});
  // Each record gets a fresh stub, so Ran reflects that record's send alone.
  for (uint32_t r = 1; r <= 4; ++r) {
    MailStub stub;
    dm_.TzDbf1().Go(r);
    const EntryFacts e = ReadEntryFacts(dm_.TzDbf1());
    TMAPIMail mail;
    // Preparing the mail still succeeds; the hostile address is refused only by Send, with the
    // invalid-recipients code, before the client is started.
    ASSERT_EQ(PrepareConfirmationMail(e, ReadConfirmationSettings(dm_), {"x"}, mail), QString());
    EXPECT_FALSE(mail.Send()) << r;
    EXPECT_EQ(mail.ErrorCode(), kMapiInvalidRecipients) << r;
    EXPECT_FALSE(stub.Ran()) << r;
  }
}

}  // namespace
}  // namespace bw::test
