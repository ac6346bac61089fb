// The junior handler panel ("Enter Special Junior Info") shown over the entry screen for a junior
// showmanship entry. It holds its own copy of the entry's junior fields: "Jr Save" writes them
// into the junior handlers table and into the entry (which the entry's Save then posts).
//
// Object names: "juniorPanel", the fields "jrNumEdit", "jrBirthdateEdit", "jrFirstEdit",
// "jrLastEdit", "jrAddressEdit", "jrCityEdit", "jrStateEdit", "jrZipEdit", "jrRelationEdit" and
// the buttons "jrSaveButton", "jrCancelButton", "jrCloseButton".
#pragma once

#include <QFrame>

#include "data/data_module.h"
#include "entries/field_binding_widget.h"
#include "entries/related_updates.h"

class QLineEdit;
class QPushButton;

namespace bw {

class TJuniorPanel : public QFrame {
  Q_OBJECT
 public:
  // host: asked before the entry's record is changed (it may start editing the entry).
  TJuniorPanel(Tdmod& dm, FieldBindingHost& host, QWidget* parent);

  // "Jr Info": loads the entry's junior fields, enables "Jr Save" and "Jr Cancel", shows the
  // panel and puts the focus on the ID.
  void Open();
  // "Jr Save": the handler's record is written and posted, the entry's fields are set.
  // Refused, with the reason, for a blank ID or a birth date that is no date.
  void JrSaveClick();
  // "Jr Cancel" and "Jr Close" hide the panel. A handler added when the ID was left stays.
  void JrCancelClick();
  void JrCloseClick();

  // Leaving the fields, as focus changes run them (tests may call them directly).
  void IdLeft();
  void AddressLeft();
  void StateLeft();

  // The fields typed with automatic capitals (the entry screen applies the preference).
  QList<QLineEdit*> AutoCapsFields() const;

 signals:
  // The entry's record buffer changed (the ID put on the entry, or Jr Save).
  void EntryChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Build();
  JuniorDetails Typed() const;
  void Show(const JuniorDetails& details);
  void FocusLater(QWidget* widget);

  Tdmod& dm_;
  FieldBindingHost& host_;
  QLineEdit* id_ = nullptr;
  QLineEdit* birthdate_ = nullptr;
  QLineEdit* first_ = nullptr;
  QLineEdit* last_ = nullptr;
  QLineEdit* address_ = nullptr;
  QLineEdit* city_ = nullptr;
  QLineEdit* state_ = nullptr;
  QLineEdit* zip_ = nullptr;
  QLineEdit* relation_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* close_ = nullptr;
};

}  // namespace bw
