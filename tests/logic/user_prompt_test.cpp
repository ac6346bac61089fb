// The message dialog's text and button rules, and questions answered through ScriptedPrompt.
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/user_prompt.h"
#include "qstring_print.h"

namespace bw {
namespace {

// ParseMessageText breaks the text at ';', at CR, at LF and at a CRLF pair, where a CRLF counts as
// one break, so "a\r\n\r\nb" gives one empty line and not three. Blanks around each piece stay. "
// CENTERTEXT", with its leading blank, is removed and sets centred, but the word without that
// blank stays as text. An empty string still gives one empty line.
TEST(MessageTextTest, LinesAndCentring) {
  struct Case {
    const char* text;
    QStringList lines;
    bool centred;
  };
  // ";;" makes an empty middle line, and the blank after it stays at the start of the third line.
  const Case cases[] = {
      {"Save Changes?", {"Save Changes?"}, false},
      {"That show has already been processed.;; Do you really want to process it again?",
       {"That show has already been processed.", "", " Do you really want to process it again?"},
       false},
      {"There are no Entries!\r\nAborting", {"There are no Entries!", "Aborting"}, false},
      {"a\nb\rc", {"a", "b", "c"}, false},
      {"a\r\n\r\nb", {"a", "", "b"}, false},
      {"Printing done CENTERTEXT", {"Printing done"}, true},
      {"Line one CENTERTEXT;Line two", {"Line one", "Line two"}, true},
      {"CENTERTEXT without its blank", {"CENTERTEXT without its blank"}, false},
      {"  kept blanks  ;", {"  kept blanks  ", ""}, false},
      {"", {""}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const MessageText parsed = ParseMessageText(QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.lines, c.lines);
    EXPECT_EQ(parsed.centred, c.centred);
  }
}

// ParseButtons splits the button string at runs of blanks, and an empty or all-blank string gives
// the single caption "&OK". The table expects Escape to press the No or Cancel button when there
// is one, and otherwise the last button. For example, "E&xit &Retry" gives index 1.
TEST(MessageButtonsTest, CaptionsAndLetters) {
  struct Case {
    const char* buttons;
    QStringList captions;
    QString letters;
    // A position in the parsed list, not a letter.
    int escape;  // index pressed by Escape
  };
  const Case cases[] = {
      {"No Yes", {"No", "Yes"}, "NY", 0},
      {"Yes No", {"Yes", "No"}, "YN", 1},
      {"Cancel Pack", {"Cancel", "Pack"}, "CP", 0},
      {"Okay Cancel", {"Okay", "Cancel"}, "OC", 1},
      {"", {"&OK"}, "O", 0},
      {"   ", {"&OK"}, "O", 0},
      {"&Yes  &No", {"&Yes", "&No"}, "YN", 1},
      {"E&xit &Retry", {"E&xit", "&Retry"}, "XR", 1},
      {"&Cancel Pack", {"&Cancel", "Pack"}, "CP", 0},
      {"okay", {"okay"}, "O", 0},
      {"A&&B &Go", {"A&&B", "&Go"}, "AG", 1},
      {"&&Co Next", {"&&Co", "Next"}, "&N", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buttons);
    const QList<PromptButton> parsed = ParseButtons(QString::fromUtf8(c.buttons));
    QStringList captions;
    QString letters;
    for (const PromptButton& b : parsed) {
      captions.push_back(b.caption);
      letters += b.letter;
    }
    EXPECT_EQ(captions, c.captions);
    EXPECT_EQ(letters, c.letters);
    EXPECT_EQ(EscapeButtonIndex(parsed), c.escape);
  }
}

// ButtonLetter takes the character after a lone '&' and upper-cases it, so "Ok&ay" gives 'A'. It
// skips "&&" as an escaped ampersand, so "&&x&y" gives 'Y'. A trailing '&' marks nothing, so the
// first character is used instead: "Trail&" gives 'T'. With no marker the first character is used,
// digits included, and an empty caption gives a null QChar.
TEST(MessageButtonsTest, AcceleratorLetterRules) {
  const std::pair<const char*, QChar> cases[] = {
      {"&OK", u'O'},    {"&ok", u'O'},   {"Ok&ay", u'A'}, {"Okay", u'O'},   {"okay", u'O'},
      {"Trail&", u'T'}, {"&&x&y", u'Y'}, {"", QChar()},   {"9lives", u'9'},
  };
  for (const auto& [caption, letter] : cases) {
    SCOPED_TRACE(caption);
    EXPECT_EQ(ButtonLetter(QString::fromUtf8(caption)), letter);
  }
}

// '!' and 'W' both map to the warning icon. Anything empty gives no icon.
TEST(MessageIconTest, Letters) {
  const std::pair<const char*, MessageIcon> cases[] = {
      {"?", MessageIcon::kQuestion}, {"i", MessageIcon::kInformation}, {"H", MessageIcon::kStop},
      {"!", MessageIcon::kWarning},  {"W", MessageIcon::kWarning},     {"", MessageIcon::kNone},
  };
  for (const auto& [letter, icon] : cases) {
    SCOPED_TRACE(letter);
    EXPECT_EQ(IconFromLetter(QString::fromUtf8(letter)), icon);
  }
}

// The program's filter alternates description and patterns, separated by '|'. Each pair becomes
// one Qt filter, "description (patterns)", with the ';' between patterns turned into a blank, and
// the pairs are joined by ";;". A description that already ends with its pattern list in
// parentheses is not given them a second time.
TEST(FileFilterTest, ProgramFiltersBecomeQtFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Show Databases  (*.dbf)|*.dbf", "Show Databases  (*.dbf)"},
      {"Text files (*.txt)|*.txt|Rich text|*.rtf", "Text files (*.txt);;Rich text (*.rtf)"},
      {"Tables|*.dbf;*.DBF", "Tables (*.dbf *.DBF)"},
      {"", ""},
  };
  for (const auto& [filter, qt] : cases) {
    SCOPED_TRACE(filter);
    EXPECT_EQ(QtNameFilters(QString::fromUtf8(filter)), QString::fromUtf8(qt));
  }
}

// Queued answers are used in order by the dialog functions, and each question is recorded in
// asked(). The lowercase 'y' matches the letter of "&Yes", and the caller gets back the upper-case
// 'Y'. The second call passes no buttons, so it gets "&OK", whose letter is the queued 'O'.
TEST(ScriptedPromptTest, MessageDlgRecordsTheQuestionAndReturnsTheLetter) {
  ScriptedPrompt prompt;
  prompt.AnswerMessage(u'y');
  prompt.AnswerMessage(u'O');
  EXPECT_EQ(MessageDlg(QString(), QStringLiteral("?"), QStringLiteral("Save Changes?;Now"),
                       QStringLiteral("&No &Yes")),
            QChar(u'Y'));
  EXPECT_EQ(MessageDlg(QStringLiteral("WARNING!!!"), QStringLiteral("!"),
                       QStringLiteral("Done CENTERTEXT"), QString()),
            QChar(u'O'));
  ASSERT_EQ(prompt.asked().size(), 2u);
  const ScriptedPrompt::Asked& first = prompt.asked()[0];
  EXPECT_EQ(first.kind, ScriptedPrompt::Asked::Kind::kMessage);
  EXPECT_EQ(first.title,
            QStringLiteral("Benchwick System Ver 3.1"));  // empty title: the application's
  EXPECT_EQ(first.icon, MessageIcon::kQuestion);
  EXPECT_EQ(first.lines, (QStringList{"Save Changes?", "Now"}));
  EXPECT_EQ(first.buttons, (QStringList{"&No", "&Yes"}));
  const ScriptedPrompt::Asked& second = prompt.asked()[1];
  EXPECT_EQ(second.title, QStringLiteral("WARNING!!!"));
  EXPECT_TRUE(second.centred);
  EXPECT_EQ(second.buttons, QStringList{"&OK"});
  // Zero shows that both queued answers were used up.
  EXPECT_EQ(prompt.PendingAnswers(), 0u);
}

// All three throws happen while a ScriptedPrompt exists: one with no answer queued, one with an
// answer whose letter is neither N nor Y, and one for InputDlg when only a message answer was ever
// queued. The last throw comes after the block has destroyed the prompt.
TEST(ScriptedPromptTest, UnexpectedQuestionsFailLoudly) {
  {
    ScriptedPrompt prompt;
    // No answer queued.
    EXPECT_THROW(MessageDlg(QString(), QString(), QStringLiteral("?"), QStringLiteral("No Yes")),
                 std::logic_error);
    // An answer the message does not offer.
    prompt.AnswerMessage(u'C');
    EXPECT_THROW(MessageDlg(QString(), QString(), QStringLiteral("?"), QStringLiteral("No Yes")),
                 std::logic_error);
    EXPECT_THROW(InputDlg(QString(), QString(), QStringLiteral("Find"), QString()),
                 std::logic_error);
  }
  // The scripted prompt is gone: nobody to ask.
  EXPECT_THROW(ShowPlainMessage(QStringLiteral("x")), std::logic_error);
}

// Answers of each kind are queued, and each dialog call uses the next answer of its own kind. The
// six records, in order, are: input, input, file, file, plain message, confirm.
TEST(ScriptedPromptTest, InputFileAndPlainBoxes) {
  ScriptedPrompt prompt;
  prompt.AnswerInput(QStringLiteral("BRIARD"));
  prompt.CancelInput();
  prompt.AnswerFile(QStringLiteral("/data/shows/ABC-00001-01-02-2024.dbf"));
  prompt.CancelFile();
  prompt.AnswerConfirm(false);

  EXPECT_EQ(InputDlg(QString(), QStringLiteral("?"), QStringLiteral("Enter Breed to find: "),
                     QStringLiteral("COLLIE")),
            (InputResult{true, QStringLiteral("BRIARD")}));
  // Cancel keeps the caller's previous value.
  EXPECT_EQ(InputDlg(QString(), QStringLiteral("?"), QStringLiteral("Enter Breed to find: "),
                     QStringLiteral("COLLIE")),
            (InputResult{false, QStringLiteral("COLLIE")}));
  FileRequest request;
  request.title = QStringLiteral("Open a Show");
  request.filter = QStringLiteral("Show Databases  (*.dbf)|*.dbf");
  request.file_name = QStringLiteral("ABC-00001-01-02-2024.dbf");
  EXPECT_EQ(ChooseFile(request), QStringLiteral("/data/shows/ABC-00001-01-02-2024.dbf"));
  // A cancelled file choice gives no value rather than an empty path.
  EXPECT_EQ(ChooseFile(request), std::nullopt);
  ShowPlainMessage(QStringLiteral("Lock failed\r\n[masterdb]"));
  EXPECT_FALSE(ConfirmPlain(QStringLiteral("Replace?")));

  ASSERT_EQ(prompt.asked().size(), 6u);
  // For an input question, value records the default the caller passed in.
  EXPECT_EQ(prompt.asked()[0].value, QStringLiteral("COLLIE"));
  EXPECT_EQ(prompt.asked()[0].lines, QStringList{"Enter Breed to find: "});
  EXPECT_EQ(prompt.asked()[0].buttons, (QStringList{"&OK", "&Cancel"}));
  // For a file question, value records request.file_name, the suggested name.
  EXPECT_EQ(prompt.asked()[2].value, QStringLiteral("ABC-00001-01-02-2024.dbf"));
  // A plain message is split at CRLF into lines, as message text is.
  EXPECT_EQ(prompt.asked()[4].lines, (QStringList{"Lock failed", "[masterdb]"}));
}

}  // namespace
}  // namespace bw
