/*
 * Builds and runs the junior handler panel: a hidden frame whose line edits hold a working copy of
 * the entry's junior fields. Open fills them from the current entry record and shows the panel. An
 * event filter on each edit runs IdLeft, AddressLeft or StateLeft when focus really leaves that
 * edit; these look up the handler table, copy the owner's address or tidy the state. JrSaveClick
 * checks the typed values, writes the handler table first and then, once host_ agrees to a change,
 * the entry record, emitting EntryChanged whenever the entry changes.
 */
#include "entries/entry_junior_widget.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/user_prompt.h"
#include "entries/entry_rules.h"

namespace bw {

namespace {

// Returns the entry's field with blanks trimmed, as a QString, for copying into an edit.
QString Trimmed(const TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldTrim(field));
}

}  // namespace

TJuniorPanel::TJuniorPanel(Tdmod& dm, FieldBindingHost& host, QWidget* parent)
    : QFrame(parent), dm_(dm), host_(host) {
  setObjectName(QStringLiteral("juniorPanel"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(2);
  setAutoFillBackground(true);
  // The panel is built once and starts hidden; only Open shows it.
  Build();
  hide();
}

void TJuniorPanel::Build() {
  auto* outer = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("Enter Special Junior Info"), this);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.15);
  title->setFont(bold);
  outer->addWidget(title);

  auto* form = new QFormLayout();
  form->setLabelAlignment(Qt::AlignRight);
  auto edit = [this, form](const char* caption, const char* name, int width) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(width);
    // The minimum width is half the width of as many "M"s as the field holds, capped at 30: a
    // 25-character field gets room for about twelve and a half "M"s.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(std::min(width, 30), u'M')) / 2);
    form->addRow(QString::fromUtf8(caption), e);
    // Every edit passes its events through eventFilter, which is how leaving the ID, Address and
    // State fields is noticed.
    e->installEventFilter(this);
    return e;
  };
  id_ = edit("Jr Handler ID#", "jrNumEdit", 12);
  id_->setValidator(new UpperCaseValidator(id_));
  birthdate_ = edit("Birthdate", "jrBirthdateEdit", 10);
  // With the mask, an untouched date still shows mask characters; Typed and JrSaveClick use
  // MaskHoldsNoDigit to tell that from a typed date.
  birthdate_->setInputMask(DateInputMask());
  first_ = edit("First Name", "jrFirstEdit", 25);
  last_ = edit("Last Name", "jrLastEdit", 20);
  address_ = edit("Address", "jrAddressEdit", 30);
  city_ = edit("City", "jrCityEdit", 20);
  state_ = edit("State", "jrStateEdit", 12);
  zip_ = edit("Zip", "jrZipEdit", 10);
  zip_->setValidator(new UpperCaseValidator(zip_));
  relation_ = edit("Relationship", "jrRelationEdit", 20);
  outer->addLayout(form);

  auto* note = new QLabel(
      QStringLiteral(
          "If Address is the SAME as the Parents - Enter   [ same ]  in the ADDRESS field"),
      this);
  note->setWordWrap(true);
  outer->addWidget(note);

  auto* buttons = new QHBoxLayout();
  auto button = [this, buttons](const char* caption, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    buttons->addWidget(b);
    return b;
  };
  save_ = button("Jr Save", "jrSaveButton");
  cancel_ = button("Jr Cancel", "jrCancelButton");
  close_ = button("Jr Close", "jrCloseButton");
  outer->addLayout(buttons);
  connect(save_, &QPushButton::clicked, this, &TJuniorPanel::JrSaveClick);
  connect(cancel_, &QPushButton::clicked, this, &TJuniorPanel::JrCancelClick);
  connect(close_, &QPushButton::clicked, this, &TJuniorPanel::JrCloseClick);
  SetTabOrderChain({id_, birthdate_, first_, last_, address_, city_, state_, zip_, relation_, save_,
                    cancel_, close_});
}

QList<QLineEdit*> TJuniorPanel::AutoCapsFields() const {
  // The ID, birth date and zip are left out: they have a capitals validator or a date mask of
  // their own.
  return {first_, last_, address_, city_, state_, relation_};
}

void TJuniorPanel::Show(const JuniorDetails& d) {
  id_->setText(d.jrnum);
  birthdate_->setText(DateText(d.birthdate));
  first_->setText(d.first);
  last_->setText(d.last);
  address_->setText(d.address);
  city_->setText(d.city);
  state_->setText(d.state);
  zip_->setText(d.zip);
  relation_->setText(d.relation);
}

JuniorDetails TJuniorPanel::Typed() const {
  JuniorDetails d;
  // Only the ID is trimmed; the other fields are taken exactly as typed.
  d.jrnum = id_->text().trimmed();
  // A mask holding no digit gives an empty date; otherwise the result is whatever ParseDate
  // returns, which JrSaveClick refuses when it is empty.
  d.birthdate = MaskHoldsNoDigit(birthdate_->displayText())
                    ? tz::Date{}
                    : tz::ParseDate(birthdate_->displayText().toStdString());
  d.first = first_->text();
  d.last = last_->text();
  d.address = address_->text();
  d.city = city_->text();
  d.state = state_->text();
  d.zip = zip_->text();
  d.relation = relation_->text();
  return d;
}

void TJuniorPanel::FocusLater(QWidget* widget) {
  // Focus moved from inside a focus change would be undone by that change.
  QTimer::singleShot(0, widget, [widget] { widget->setFocus(Qt::OtherFocusReason); });
}

void TJuniorPanel::Open() {
  TTzDbf& entry = dm_.TzDbf1();
  // With no active entry record, the panel opens blank.
  Show(entry.Active() ? ReadEntryJunior(entry) : JuniorDetails{});
  // A previous Jr Save disables these buttons; opening the panel again re-enables them.
  save_->setEnabled(true);
  cancel_->setEnabled(true);
  show();
  raise();
  id_->setFocus(Qt::OtherFocusReason);
}

void TJuniorPanel::IdLeft() {
  const QString id = id_->text().trimmed();
  if (id.isEmpty()) {
    MessageDlg(QString(), QStringLiteral("!"), kNoJuniorIdMessage, QString());
    FocusLater(id_);
    return;
  }
  // For kBlankId and kNotOpen the fields are left as typed.
  switch (LookupJunior(dm_.Juniors(), id)) {
    case JuniorLookup::kFound: {
      // Relationship is not filled from the handler record, and focus goes there as the one field
      // left to type.
      const JuniorDetails found = ReadJunior(dm_.Juniors());
      first_->setText(found.first);
      last_->setText(found.last);
      birthdate_->setText(DateText(found.birthdate));
      address_->setText(found.address);
      city_->setText(found.city);
      state_->setText(found.state);
      zip_->setText(found.zip);
      FocusLater(relation_);
      break;
    }
    case JuniorLookup::kAppended:
      // The ID goes on the entry only if the host allows the change; focus moves to the birth date
      // either way.
      if (host_.BeginFieldChange()) {
        dm_.TzDbf1().SetFieldText("jrnum", id.toStdString());
        emit EntryChanged();
      }
      FocusLater(birthdate_);
      break;
    case JuniorLookup::kBlankId:
    case JuniorLookup::kNotOpen:
      break;
  }
}

void TJuniorPanel::AddressLeft() {
  // Only the word "same", trimmed and in any case, starts the copy. The owner's address, city,
  // state and zip are then read from the entry record as it stands.
  if (address_->text().trimmed().toUpper() != u"SAME") return;
  TTzDbf& entry = dm_.TzDbf1();
  address_->setText(Trimmed(entry, "address"));
  city_->setText(Trimmed(entry, "city"));
  state_->setText(Trimmed(entry, "state"));
  zip_->setText(Trimmed(entry, "zip"));
  FocusLater(relation_);
}

void TJuniorPanel::StateLeft() {
  state_->setText(StateOnLeave(state_->text()));
}

void TJuniorPanel::JrSaveClick() {
  const JuniorDetails details = Typed();
  // The ID is checked here as well as when the field is left.
  if (details.jrnum.isEmpty()) {
    MessageDlg(QString(), QStringLiteral("!"), kNoJuniorIdMessage, QString());
    id_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // A date with some digits that does not parse is refused; an untouched mask means no date and is
  // allowed.
  if (!MaskHoldsNoDigit(birthdate_->displayText()) && details.birthdate.IsEmpty()) {
    MessageDlg(QString(), QStringLiteral("!"),
               InvalidDateMessage(birthdate_->displayText().trimmed()), QString());
    birthdate_->setFocus(Qt::OtherFocusReason);
    return;
  }
  // The handler table is written before the entry, so a failed write leaves the entry untouched
  // and the buttons enabled.
  if (!WriteJunior(dm_.Juniors(), details)) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The junior handler ") + details.jrnum +
                   QStringLiteral(" could not be written to the Junior Handlers table."),
               QString());
    return;
  }
  // The buttons are disabled once the table holds the record and before the host is asked, so they
  // stay disabled even when the entry change is refused.
  save_->setEnabled(false);
  cancel_->setEnabled(false);
  if (!host_.BeginFieldChange()) {
    MessageDlg(QString(), QStringLiteral("!"),
               QStringLiteral("The junior details could not be put on this entry."), QString());
    return;
  }
  WriteJuniorIntoEntry(dm_.TzDbf1(), details);
  emit EntryChanged();
}

void TJuniorPanel::JrCancelClick() {
  hide();
}

void TJuniorPanel::JrCloseClick() {
  hide();
}

bool TJuniorPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Focus lost because the window was deactivated or a popup opened does not count as leaving
    // the field, and a hidden panel runs nothing.
    const bool leaving =
        reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible();
    if (leaving) {
      // When focus moves to Jr Cancel, the ID check is skipped, so the panel can be cancelled with
      // a blank ID without the message.
      if (watched == id_ && QApplication::focusWidget() != cancel_)
        IdLeft();
      else if (watched == address_)
        AddressLeft();
      else if (watched == state_)
        StateLeft();
    }
  }
  // The base result is returned, so the event is not swallowed here and still reaches the edit.
  return QFrame::eventFilter(watched, event);
}

}  // namespace bw
