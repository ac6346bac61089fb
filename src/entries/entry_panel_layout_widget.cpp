// TEntryPanel: the fields of the entry screen and their places. Three groups: the dog, the owner
// and the entry itself; the tab order is the order the secretary types an entry in.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "entries/entry_junior_widget.h"
#include "entries/entry_panel_widget.h"
#include "entries/entry_rules.h"

namespace bw {

namespace {

// Widths of the show table's fields, for the edits' sizes before a show is open.
int CharsWide(QWidget* w, int chars) {
  // Example: 6 characters give the width of "XXXXXX" plus 12 pixels.
  return w->fontMetrics().horizontalAdvance(QString(chars, u'X')) + 12;
}

// Captions are right-aligned and centred vertically so each one sits against its field in the
// grids below.
QLabel* Caption(const char* text, QWidget* parent) {
  auto* label = new QLabel(QString::fromUtf8(text), parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// Each text field is recorded twice: its binding, which pairs the show table's field with the
// edit, goes into bindings_ and the edit itself into field_widgets_. The event filter routes the
// edit's events through this panel.
QLineEdit* TEntryPanel::AddText(const char* field, const char* name) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(QLatin1String(name));
  auto* b = new TextBinding(Show(), field, edit, *this);
  bindings_.push_back(b);
  field_widgets_.push_back(edit);
  edit->installEventFilter(this);
  return edit;
}

void TEntryPanel::BuildFields() {
  // Fields typed in capitals, and fields with automatic capitals.
  auto capitals = [](QLineEdit* e) { e->setValidator(new UpperCaseValidator(e)); };
  // This only collects the edit; nothing is set on it here.
  auto auto_caps = [this](QLineEdit* e) { auto_caps_fields_.push_back(e); };
  // NoInsert means text typed into an editable combo never becomes a new item. The filter goes on
  // the combo and on its line edit, because focus in an editable combo sits in the line edit.
  auto combo = [this](const char* name, bool editable) {
    auto* c = new QComboBox(this);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->installEventFilter(this);
    if (c->lineEdit() != nullptr) c->lineEdit()->installEventFilter(this);
    field_widgets_.push_back(c);
    return c;
  };
  // Works like AddText but for a check box: its binding is kept, but the box is not added to
  // field_widgets_.
  auto check = [this](const char* field, const char* name, const QString& caption) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(QLatin1String(name));
    box->installEventFilter(this);
    bindings_.push_back(new CheckBinding(Show(), field, box, *this));
    return box;
  };

  // ---- The dog.
  reg_ = AddText("reg", "regEdit");
  capitals(reg_);
  kennel_ = AddText("kennelclub", "kennelClubEdit");
  capitals(kennel_);
  dog_ = AddText("dog", "dogEdit");
  auto_caps(dog_);
  place_born_ = combo("placeBornCombo", true);
  place_born_->addItems(PlaceBornChoices());
  // Typed text in Place Born is capped at 7 characters.
  place_born_->lineEdit()->setMaxLength(7);
  // Index -1 leaves the combo blank instead of showing the first choice.
  place_born_->setCurrentIndex(-1);
  breed_ = AddText("breed", "breedEdit");
  breed_list_ = combo("breedList", false);
  variety_ = combo("varietyCombo", false);
  sex_ = combo("sexCombo", false);
  // The birth date edit is built by hand rather than with AddText because it needs a DateBinding,
  // whose pointer is kept for the Refused connection below.
  birthdate_ = new QLineEdit(this);
  birthdate_->setObjectName(QStringLiteral("birthdateEdit"));
  birthdate_->installEventFilter(this);
  birthdate_binding_ = new DateBinding(Show(), "bdate", birthdate_, *this);
  bindings_.push_back(birthdate_binding_);
  field_widgets_.push_back(birthdate_);
  // A refused date is reported, and focus is put back on the birth date through FocusLater.
  connect(static_cast<DateBinding*>(birthdate_binding_), &DateBinding::Refused, this,
          [this](const QString& message) {
            Report(message);
            FocusLater(birthdate_);
          });
  height_ = AddText("height", "heightEdit");
  call_name_ = AddText("callname", "callNameEdit");
  auto_caps(call_name_);
  QLineEdit* breeder = AddText("breeder", "breederEdit");
  QLineEdit* sire = AddText("sire", "sireEdit");
  QLineEdit* dam = AddText("dam", "damEdit");
  for (QLineEdit* e : {breeder, sire, dam}) auto_caps(e);

  // ---- The owner.
  agent_ = AddText("agent", "agentEdit");
  QLineEdit* first = AddText("first", "firstEdit");
  QLineEdit* last = AddText("last", "lastEdit");
  QLineEdit* owner2 = AddText("owner2", "owner2Edit");
  QLineEdit* address = AddText("address", "addressEdit");
  QLineEdit* city = AddText("city", "cityEdit");
  state_ = AddText("state", "stateEdit");
  QLineEdit* zip = AddText("zip", "zipEdit");
  capitals(zip);
  country_ = AddText("country", "countryEdit");
  for (QLineEdit* e : {agent_, first, last, owner2, address, city, state_, country_}) auto_caps(e);
  // Phone numbers are kept as typed: an input mask would garble the many stored as
  // "(319) 555-0142". Ten digits typed together are put in the 999-999-9999 form on leaving.
  phone_ = AddText("phone", "phoneEdit");
  QLineEdit* phone = phone_;
  // The validator allows any number of digits, blanks, brackets, "+", ".", "/", "x", "X" and "-",
  // so "+1 319.555.0142" and an empty field are both accepted.
  phone->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9 ()+./xX-]*")), phone));
  QLineEdit* email = AddText("email", "emailEdit");

  // ---- The entry.
  QLineEdit* note = AddText("note", "noteEdit");
  QCheckBox* print_it =
      check("printit", "printItCheck", QStringLiteral("Print this Note on\ntheir Exhibitor Slip"));
  QCheckBox* prepaid = check("prepaidcat", "prePaidCheck", QStringLiteral("Pre-Paid Catalog"));
  section_ = combo("sectionCombo", false);
  class_ = combo("classCombo", false);
  division_ = combo("divisionCombo", false);
  all_days_ = new QPushButton(QStringLiteral("All Days"), this);
  all_days_->setObjectName(QStringLiteral("allDaysButton"));
  all_days_->setToolTip(QStringLiteral("Check Off ALL Days as Entered"));
  all_days_->setStatusTip(QStringLiteral("Check Off ALL Days as Entered"));
  all_days_->setAutoDefault(false);
  // Four days: fields "day1" to "day4", objects "day1Check" to "day4Check", captions "Day1" to
  // "Day4".
  for (int i = 0; i < 4; ++i) {
    const std::string field = "day" + std::to_string(i + 1);
    days_[i] = check(field.c_str(), ("day" + std::to_string(i + 1) + "Check").c_str(),
                     QStringLiteral("Day%1").arg(i + 1));
  }
  armband_ = AddText("arm", "armbandEdit");
  jr_info_ = new QPushButton(QStringLiteral("Jr Info"), this);
  jr_info_->setObjectName(QStringLiteral("jrInfoButton"));
  jr_info_->setAutoDefault(false);
  // Jr Info starts disabled.
  jr_info_->setEnabled(false);
  QLineEdit* brace = AddText("teamcode", "braceEdit");
  // A brace number is one digit, 0 to 9.
  brace->setValidator(new QIntValidator(0, 9, brace));

  deleted_ = new QLabel(this);
  deleted_->setObjectName(QStringLiteral("deletedLabel"));
  QFont big = deleted_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.6);
  deleted_->setFont(big);
  deleted_->setStyleSheet(QStringLiteral("color: #c00000;"));
  // The label is wide enough for kDeletedMark from the start, so showing the mark does not shift
  // the row.
  deleted_->setMinimumWidth(deleted_->fontMetrics().horizontalAdvance(kDeletedMark) + 8);
  armband_mode_ = new QLabel(this);
  armband_mode_->setObjectName(QStringLiteral("armbandModeLabel"));
  highest_brace_label_ = new QLabel(HighestBraceText(0), this);
  highest_brace_label_->setObjectName(QStringLiteral("highestBraceLabel"));

  // Sizes: short codes stay short, names and addresses get room.
  for (auto [edit, chars] : std::initializer_list<std::pair<QWidget*, int>>{{reg_, 13},
                                                                            {kennel_, 6},
                                                                            {height_, 6},
                                                                            {armband_, 6},
                                                                            {brace, 2},
                                                                            {birthdate_, 11},
                                                                            {phone, 13},
                                                                            {zip, 11}})
    edit->setMaximumWidth(CharsWide(edit, chars));
  // A minimum of 9 characters keeps the sex and place-born choices readable when space is tight.
  for (QComboBox* c : {sex_, place_born_}) c->setMinimumWidth(CharsWide(c, 9));

  // ---- Layout.
  auto group = [this](const char* title) {
    auto* box = new QGroupBox(QString::fromUtf8(title), this);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(5);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(3, 2);
    return std::pair{box, grid};
  };
  // Puts a caption at column c and the field at c + 1, spanning span columns. The buddy lets the
  // caption's mnemonic move focus to the field. The caption is returned, and some rows keep it in
  // a member.
  auto row = [this](QGridLayout* grid, int r, int c, const char* caption, QWidget* field,
                    int span = 1) {
    QLabel* label = Caption(caption, this);
    label->setBuddy(field);
    grid->addWidget(label, r, c);
    grid->addWidget(field, r, c + 1, 1, span);
    return label;
  };

  auto [dog_box, d] = group("Dog");
  row(d, 0, 0, "Registration #", reg_);
  row(d, 0, 2, "Kennel Club", kennel_);
  // The name spans columns 1 to 3, under both field columns.
  row(d, 1, 0, "Dog's  Registered Name", dog_, 3);
  place_born_label_ = row(d, 2, 0, "Place Born", place_born_);
  row(d, 3, 0, "Breed", breed_);
  // The breed list has no caption and takes the right half of the breed row.
  d->addWidget(breed_list_, 3, 2, 1, 2);
  variety_label_ = row(d, 4, 0, "Variety", variety_);
  row(d, 4, 2, "Sex", sex_);
  row(d, 5, 0, "Birthdate", birthdate_);
  height_label_ = row(d, 5, 2, "Shoulder Ht", height_);
  call_name_label_ = row(d, 6, 0, "Call Name", call_name_);
  row(d, 7, 0, "Breeder", breeder, 3);
  row(d, 8, 0, "Sire", sire, 3);
  row(d, 9, 0, "Dam", dam, 3);

  auto [owner_box, o] = group("Owner");
  agent_label_ = row(o, 0, 0, "Agent", agent_, 3);
  row(o, 1, 0, "First Name", first, 3);
  row(o, 2, 0, "Last Name", last, 3);
  row(o, 3, 0, "Other Owners", owner2, 3);
  row(o, 4, 0, "Address", address, 3);
  row(o, 5, 0, "City", city);
  row(o, 5, 2, "State", state_);
  row(o, 6, 0, "Zip Code", zip);
  row(o, 6, 2, "Country", country_);
  row(o, 7, 0, "Phone Number", phone);
  row(o, 8, 0, "Email Address", email, 3);

  // The entry group has three caption and field pairs across six columns, so its grid is built
  // here rather than with group.
  auto* entry_box = new QGroupBox(QStringLiteral("Entry"), this);
  auto* e = new QGridLayout(entry_box);
  e->setHorizontalSpacing(8);
  e->setVerticalSpacing(5);
  row(e, 0, 0, "Section", section_);
  row(e, 0, 2, "Class", class_);
  row(e, 0, 4, "Division", division_);
  for (int c : {1, 3, 5}) e->setColumnStretch(c, 2);
  auto* days_row = new QHBoxLayout();
  days_row->addWidget(all_days_);
  for (QCheckBox* day : days_) days_row->addWidget(day);
  days_row->addStretch(1);
  auto* days_label = Caption("Days Entered", this);
  e->addWidget(days_label, 1, 0);
  e->addLayout(days_row, 1, 1, 1, 3);
  auto* numbers = new QHBoxLayout();
  numbers->addWidget(armband_);
  numbers->addSpacing(12);
  numbers->addWidget(Caption("Brace #", this));
  numbers->addWidget(brace);
  numbers->addSpacing(12);
  numbers->addWidget(jr_info_);
  numbers->addStretch(1);
  auto* arm_label = Caption("Armband #", this);
  arm_label->setBuddy(armband_);
  e->addWidget(arm_label, 2, 0);
  e->addLayout(numbers, 2, 1, 1, 3);
  auto* texts = new QGridLayout();
  texts->setHorizontalSpacing(6);
  texts->addWidget(new QLabel(QStringLiteral("Armband #'s assigned"), this), 0, 0);
  texts->addWidget(armband_mode_, 0, 1);
  texts->addWidget(highest_brace_label_, 1, 0, 1, 2);
  texts->setColumnStretch(1, 1);
  // This grid spans rows 1 and 2 of columns 4 and 5, beside the days and the armband.
  e->addLayout(texts, 1, 4, 2, 2);
  row(e, 3, 0, "Special Notes", note, 3);
  auto* checks = new QHBoxLayout();
  checks->addWidget(print_it);
  checks->addSpacing(16);
  checks->addWidget(prepaid);
  checks->addStretch(1);
  checks->addWidget(deleted_);
  e->addLayout(checks, 3, 4, 1, 2);

  // Dog and owner sit side by side at the top, with the entry group across both columns below; the
  // empty row 2 takes any spare height so the groups stay at the top.
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(6, 4, 6, 4);
  layout->addWidget(dog_box, 0, 0, Qt::AlignTop);
  layout->addWidget(owner_box, 0, 1, Qt::AlignTop);
  layout->addWidget(entry_box, 1, 0, 1, 2);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
  layout->setRowStretch(2, 1);

  // Focus moves through the three groups in typing order, ending with the days, armband, Jr Info
  // and brace.
  SetTabOrderChain({reg_,     kennel_,    dog_,      place_born_, breed_,   breed_list_, variety_,
                    sex_,     birthdate_, height_,   call_name_,  breeder,  sire,        dam,
                    agent_,   first,      last,      owner2,      address,  city,        state_,
                    zip,      country_,   phone,     email,       note,     print_it,    prepaid,
                    section_, class_,     division_, all_days_,   days_[0], days_[1],    days_[2],
                    days_[3], armband_,   jr_info_,  brace});

  // activated fires only on the user's choice, not when code sets the index, so filling the combos
  // does not run these handlers.
  connect(section_, &QComboBox::activated, this, &TEntryPanel::SectionChosen);
  connect(class_, &QComboBox::activated, this, &TEntryPanel::ClassChosen);
  connect(division_, &QComboBox::activated, this, &TEntryPanel::DivisionChosen);
  for (QComboBox* c : {sex_, variety_, place_born_})
    connect(c, &QComboBox::activated, this, &TEntryPanel::ChoiceTouched);
  // textEdited likewise fires only for the user's own typing in Place Born.
  connect(place_born_->lineEdit(), &QLineEdit::textEdited, this, &TEntryPanel::ChoiceTouched);
  // Choosing from the breed list counts as a touched choice and then runs the breed list's leave
  // step at once.
  connect(breed_list_, &QComboBox::activated, this, [this] {
    ChoiceTouched();
    BreedListLeft();
  });
  connect(all_days_, &QPushButton::clicked, this, &TEntryPanel::AllDaysClick);
  connect(jr_info_, &QPushButton::clicked, this, &TEntryPanel::JrInfoClick);
}

}  // namespace bw
