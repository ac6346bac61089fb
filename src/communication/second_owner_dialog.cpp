/*
 * Builds the modal question shown when an owner's second owner differs between the list and the
 * show. It shows the owner's name in bold, the two sides' second owner and address side by side,
 * and one pair of radio buttons for each choice. Ask shows the dialog and reads Answers once exec
 * returns.
 */
#include "communication/second_owner_dialog.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace bw {

TSecondOwnerDialog::TSecondOwnerDialog(const SecondOwnerCase& c, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Second Owners Differ"));
  auto* layout = new QVBoxLayout(this);
  // Every label is plain text, so names and addresses holding markup characters are shown as typed
  // rather than read as rich text.
  auto plain = [this](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    return label;
  };
  layout->addWidget(
      plain(QStringLiteral("Second Owners differ between Mailing List and Current "
                           "Show for:")));
  QLabel* owner = plain(c.owner);
  QFont bold = owner->font();
  bold.setBold(true);
  owner->setFont(bold);
  layout->addWidget(owner);
  auto* sides = new QHBoxLayout;
  auto side = [&](const QString& title, const QString& owner2, const QString& address) {
    auto* box = new QGroupBox(title, this);
    auto* grid = new QGridLayout(box);
    grid->addWidget(plain(QStringLiteral("Owner2:")), 0, 0);
    grid->addWidget(plain(owner2), 0, 1);
    grid->addWidget(plain(QStringLiteral("Address:")), 1, 0);
    grid->addWidget(plain(address), 1, 1);
    sides->addWidget(box);
  };
  side(QStringLiteral("Mailing List Info"), c.list_owner2, c.list_address);
  side(QStringLiteral("Current Show Data"), c.show_owner2, c.show_address);
  layout->addLayout(sides);

  // Returns only the "Mailing List" button. The button group makes the pair exclusive, so when
  // that button is unchecked, the show's value was chosen.
  auto choice = [&](const QString& question, const char* list_name, const char* show_name,
                    bool list_preset) {
    auto* box = new QGroupBox(question, this);
    auto* row = new QHBoxLayout(box);
    auto* list = new QRadioButton(QStringLiteral("Mailing List"), box);
    list->setObjectName(QString::fromLatin1(list_name));
    auto* show = new QRadioButton(QStringLiteral("Current Show"), box);
    show->setObjectName(QString::fromLatin1(show_name));
    auto* group = new QButtonGroup(box);
    group->addButton(list);
    group->addButton(show);
    (list_preset ? list : show)->setChecked(true);
    row->addWidget(list);
    row->addWidget(show);
    layout->addWidget(box);
    return list;
  };
  owner2_list_ =
      choice(QStringLiteral("Which  OWNER2  Shall I Use?  "), "owner2List", "owner2Show", true);
  address_list_ = choice(QStringLiteral("Which   ADDRESS  Shall I Use?  "), "addressList",
                         "addressShow", false);
  auto* okay = new QPushButton(QStringLiteral("Okay"), this);
  okay->setObjectName(QStringLiteral("okayButton"));
  okay->setDefault(true);
  connect(okay, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(okay, 0, Qt::AlignRight);
}

// The two flags come in the order second owner, then address; true means keep the mailing list's
// value.
SecondOwnerAnswers TSecondOwnerDialog::Answers() const {
  return {owner2_list_->isChecked(), address_list_->isChecked()};
}

// The result of exec is not looked at, so closing the window without Okay still returns the
// presets or whatever the user had picked.
SecondOwnerAnswers TSecondOwnerDialog::Ask(const SecondOwnerCase& c, QWidget* parent) {
  TSecondOwnerDialog dialog(c, parent);
  dialog.exec();
  return dialog.Answers();
}

}  // namespace bw
