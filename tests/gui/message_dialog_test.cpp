// The message and input dialogs driven with QTest on the offscreen platform.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "modal_util.h"

#include <functional>

#include "data/message_dialog.h"

namespace bw {
namespace {

QPushButton* FindButton(QWidget* dialog, const QString& name) {
  // Returns nullptr when no push button has that object name.
  return dialog->findChild<QPushButton*>(name);
}

// Shows the dialog and waits until it can take keys.
void ShowActive(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

using bwtest::WhenModalOpens;

TEST(MessageDialogTest, EachButtonReturnsItsLetter) {
  struct Case {
    const char* buttons;
    QStringList names;  // object names in order
    QStringList texts;  // captions shown
    QString letters;
  };
  // Object names drop any "&". The letter is the one after "&" when there is one, otherwise the
  // caption's first letter: "E&xit" gives X. An empty button list gives a single "&OK" button that
  // answers 'O'.
  const Case cases[] = {
      {"No Yes", {"button_No", "button_Yes"}, {"No", "Yes"}, "NY"},
      {"Cancel Pack", {"button_Cancel", "button_Pack"}, {"Cancel", "Pack"}, "CP"},
      {"Okay Cancel", {"button_Okay", "button_Cancel"}, {"Okay", "Cancel"}, "OC"},
      {"", {"button_OK"}, {"&OK"}, "O"},
      {"E&xit &Retry", {"button_Exit", "button_Retry"}, {"E&xit", "&Retry"}, "XR"},
  };
  for (const Case& c : cases) {
    for (qsizetype i = 0; i < c.names.size(); ++i) {
      SCOPED_TRACE(std::string(c.buttons) + " -> " + c.names[i].toStdString());
      // A fresh dialog is built for every button, because clicking one closes the dialog.
      TMessageDialog dialog(MakeMessageRequest(QString(), QStringLiteral("?"),
                                               QStringLiteral("Save Changes?"),
                                               QString::fromUtf8(c.buttons)));
      dialog.show();
      const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
      // The dialog holds exactly the listed buttons and no others.
      ASSERT_EQ(buttons.size(), c.names.size());
      QPushButton* button = FindButton(&dialog, c.names[i]);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), c.texts[i]);
      QTest::mouseClick(button, Qt::LeftButton);
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(dialog.PressedIndex(), i);
      EXPECT_EQ(dialog.PressedLetter(), c.letters[i]);
    }
  }
}

TEST(MessageDialogTest, KeysPressTheRightButton) {
  struct Case {
    const char* buttons;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QChar letter;  // null: no button pressed, the dialog stays open
  };
  // Escape presses Cancel or No when either is present, otherwise the last button, or OK when no
  // buttons are given. With an "&" caption the bare letter works as well as Alt+letter, and
  // without one a letter key does nothing.
  const Case cases[] = {
      {"No Yes", Qt::Key_Escape, Qt::NoModifier, u'N'},
      {"Yes No", Qt::Key_Escape, Qt::NoModifier, u'N'},
      {"Okay Cancel", Qt::Key_Escape, Qt::NoModifier, u'C'},
      {"Pack Later", Qt::Key_Escape, Qt::NoModifier, u'L'},  // no Cancel or No: the last
      {"", Qt::Key_Escape, Qt::NoModifier, u'O'},
      {"No Yes", Qt::Key_Return, Qt::NoModifier, u'N'},  // Enter: the first button
      {"&Yes &No", Qt::Key_N, Qt::AltModifier, u'N'},
      {"&Yes &No", Qt::Key_N, Qt::NoModifier, u'N'},
      {"E&xit &Retry", Qt::Key_X, Qt::NoModifier, u'X'},
      {"Yes No", Qt::Key_Y, Qt::NoModifier, QChar()},  // no "&", no accelerator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.buttons) + " key " + std::to_string(c.key) + " modifiers " +
                 std::to_string(c.modifiers.toInt()));
    TMessageDialog dialog(
        MakeMessageRequest(QString(), QString(), QStringLiteral("Go on?"), c.buttons));
    ShowActive(dialog);
    // Keys go to the focused button when there is one, as a user's keys would.
    QTest::keyClick(dialog.focusWidget() ? dialog.focusWidget() : &dialog, c.key, c.modifiers);
    // Qt answers Alt+letter with an animated click that lands a moment later.
    if (!c.letter.isNull()) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
    }
    EXPECT_EQ(dialog.PressedLetter(), c.letter);
    EXPECT_EQ(dialog.isVisible(), c.letter.isNull());
  }
}

TEST(MessageDialogTest, ShowsLinesIconAndTitle) {
  // "CENTERTEXT;" and the space before it become a line break, and the text is then centred. A "?"
  // or "i" icon adds an icon label, and an empty title falls back to the application title.
  TMessageDialog centred(MakeMessageRequest(QString(), QStringLiteral("i"),
                                            QStringLiteral("All Done! CENTERTEXT;<b>2</b> labels"),
                                            QString()));
  auto* text = centred.findChild<QLabel*>(QStringLiteral("textLabel"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), QStringLiteral("All Done!\n<b>2</b> labels"));
  EXPECT_EQ(text->textFormat(), Qt::PlainText);  // markup in user data is shown as typed
  EXPECT_TRUE(text->alignment() & Qt::AlignHCenter);
  EXPECT_NE(centred.findChild<QLabel*>(QStringLiteral("iconLabel")), nullptr);
  EXPECT_EQ(centred.windowTitle(), QStringLiteral("Benchwick System Ver 3.1"));

  // With no marker the text stays left-aligned, and with no icon letter there is no icon label.
  TMessageDialog plain(MakeMessageRequest(QStringLiteral("WARNING!!!"), QString(),
                                          QStringLiteral("left"), QString()));
  EXPECT_TRUE(plain.findChild<QLabel*>(QStringLiteral("textLabel"))->alignment() & Qt::AlignLeft);
  EXPECT_EQ(plain.findChild<QLabel*>(QStringLiteral("iconLabel")), nullptr);
  EXPECT_EQ(plain.windowTitle(), QStringLiteral("WARNING!!!"));
}

TEST(MessageDialogTest, MessageDlgThroughTheQtPrompt) {
  QtPrompt qt_prompt;
  // QtPrompt is installed so that MessageDlg shows a real dialog. The previous prompt is put back
  // at the end.
  UserPrompt* previous = SetCurrentPrompt(&qt_prompt);
  const std::pair<const char*, QChar> cases[] = {{"button_Yes", u'Y'}, {"button_No", u'N'}};
  for (const auto& [name, letter] : cases) {
    SCOPED_TRACE(name);
    QString seen_title;
    // The callback is armed before MessageDlg because that call does not return until the dialog
    // is answered. The callback receives the modal window and clicks the named button.
    WhenModalOpens([&seen_title, name = QString::fromUtf8(name)](QWidget* modal) {
      seen_title = modal->windowTitle();
      QTest::mouseClick(FindButton(modal, name), Qt::LeftButton);
    });
    EXPECT_EQ(MessageDlg(QStringLiteral("Save"), QStringLiteral("?"),
                         QStringLiteral("Save Changes?"), QStringLiteral("&Yes &No")),
              letter);
    EXPECT_EQ(seen_title, QStringLiteral("Save"));
  }
  // Closing the window counts as Escape.
  WhenModalOpens([](QWidget* modal) { modal->close(); });
  EXPECT_EQ(
      MessageDlg(QString(), QString(), QStringLiteral("Pack?"), QStringLiteral("Cancel Pack")),
      QChar(u'C'));
  SetCurrentPrompt(previous);
}

TEST(InputDialogTest, OkReturnsTheTextCancelKeepsTheValue) {
  // The stored value COLLIE is the text a cancelled dialog must hand back.
  InputRequest request;
  request.title = QStringLiteral("Benchwick");
  request.icon = MessageIcon::kQuestion;
  request.prompt = QStringLiteral("Enter Breed to find: ");
  request.value = QStringLiteral("COLLIE");

  struct Case {
    const char* how;
    std::function<void(TInputDialog&)> finish;
    InputResult expected;
  };
  // OK and Enter return the typed BRIARD. Cancel, Escape and Alt+C (the "&Cancel" accelerator) all
  // return false with the original COLLIE, whatever was typed.
  const Case cases[] = {
      {"OK button",
       [](TInputDialog& d) {
         QTest::mouseClick(FindButton(&d, QStringLiteral("okButton")), Qt::LeftButton);
       },
       {true, QStringLiteral("BRIARD")}},
      {"Enter",
       [](TInputDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Return); },
       {true, QStringLiteral("BRIARD")}},
      {"Cancel button",
       [](TInputDialog& d) {
         QTest::mouseClick(FindButton(&d, QStringLiteral("cancelButton")), Qt::LeftButton);
       },
       {false, QStringLiteral("COLLIE")}},
      {"Escape",
       [](TInputDialog& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); },
       {false, QStringLiteral("COLLIE")}},
      {"Alt+C",
       [](TInputDialog& d) { QTest::keyClick(&d, Qt::Key_C, Qt::AltModifier); },
       {false, QStringLiteral("COLLIE")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // A new dialog for each case, since finishing closes it.
    TInputDialog dialog(request);
    ShowActive(dialog);
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("valueEdit"));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("COLLIE"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("COLLIE"));  // typing replaces it
    EXPECT_EQ(FindButton(&dialog, QStringLiteral("okButton"))->text(), QStringLiteral("&OK"));
    EXPECT_EQ(FindButton(&dialog, QStringLiteral("cancelButton"))->text(),
              QStringLiteral("&Cancel"));
    QTest::keyClicks(edit, QStringLiteral("BRIARD"));
    c.finish(dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }));
    EXPECT_EQ(dialog.Result(), c.expected);
  }
}

TEST(InputDialogTest, InputDlgThroughTheQtPrompt) {
  QtPrompt qt_prompt;
  UserPrompt* previous = SetCurrentPrompt(&qt_prompt);
  QString prompt_text;
  WhenModalOpens([&prompt_text](QWidget* modal) {
    prompt_text = modal->findChild<QLabel*>(QStringLiteral("promptLabel"))->text();
    auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("valueEdit"));
    edit->setText(QStringLiteral("Crunched"));
    QTest::mouseClick(FindButton(modal, QStringLiteral("okButton")), Qt::LeftButton);
  });
  // The third argument becomes the prompt label, the fourth the starting value, and OK returns
  // true with the edited text.
  EXPECT_EQ(InputDlg(QStringLiteral("Too Much Data for this record"), QString(),
                     QStringLiteral("Crunch Last Show Field"), QStringLiteral("1, 2, 3")),
            (InputResult{true, QStringLiteral("Crunched")}));
  EXPECT_EQ(prompt_text, QStringLiteral("Crunch Last Show Field"));
  SetCurrentPrompt(previous);
}

TEST(PlainBoxTest, BreaksLinesAtCrLfAndAnswersYesOrNo) {
  QtPrompt qt_prompt;
  UserPrompt* previous = SetCurrentPrompt(&qt_prompt);
  QString shown;
  WhenModalOpens([&shown](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    shown = box->text();
    box->button(QMessageBox::Ok)->click();
  });
  // The CR LF pair becomes a single line break in the box's text.
  ShowPlainMessage(QStringLiteral("There are no Entries!\r\nAborting"));
  EXPECT_EQ(shown, QStringLiteral("There are no Entries!\nAborting"));

  for (const bool yes : {true, false}) {
    WhenModalOpens([yes](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      box->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    // ConfirmPlain is true only for the Yes button.
    EXPECT_EQ(ConfirmPlain(QStringLiteral("Replace the file?")), yes);
  }
  SetCurrentPrompt(previous);
}

}  // namespace
}  // namespace bw
