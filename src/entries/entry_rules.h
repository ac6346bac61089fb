// The entry screen's rules that need no widgets: how typed values are tidied when a field is
// left, how armband numbers are made, the automatic capitals test, the highest brace number and
// the texts the screen shows. The screen (entrypanel_widget.h) applies them; tests call them
// directly.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

#include "data/settings.h"
#include "storage/table.h"

namespace bw {

// ---- Messages of the entry screen ------------------------------------------------------------

inline const QString kNoSexMessage = QStringLiteral("Please select a Sex for this entry");
inline const QString kNoSectionMessage =
    QStringLiteral("Please select a Show Section for this entry");
inline const QString kNoClassMessage = QStringLiteral("Please select a Show Class for this entry");
inline const QString kNoVarietyMessage = QStringLiteral("Please select a Variety for this entry");
inline const QString kNoDayMessage = QStringLiteral("You haven't marked a Day as Entered!");
inline const QString kShownNoClassMessage =
    QStringLiteral("No Class has been selected for this dog!");
inline const QString kShownNoSexMessage = QStringLiteral("No SEX has been selected for this dog!");
inline const QString kDeleteQuestion = QStringLiteral("Delete Record ?");
inline const QString kNoJuniorIdMessage = QStringLiteral("You must specify a Junior ID#");
inline const QString kPackDeletesQuestion = QStringLiteral(
    "Packing the database will permanently remove;    all the records marked as \"Deleted\".;;"
    "    Are you sure that is what you want?");
inline const QString kRemoveAllQuestion =
    QStringLiteral("Are you sure you want to permanently remove all Dogs?");
// No class record matches the section, class and division: the entry would be saved without a
// sort key and so be left out of the catalog's classes.
inline const QString kNoSortKeyMessage = QStringLiteral(
    "There is no Show Class for this Section, Class and Division.;"
    "Please select a Division for this entry");
// Asked before anything would move off, or close, an entry that is still being typed.
inline const QString kUnsavedEntryQuestion =
    QStringLiteral("The entry you are working on has not been saved.;;Save it now?");
inline const QString kUnsavedEntryButtons = QStringLiteral("&Save &Discard &Cancel");

// "'" + text + "' is not a valid date".
QString InvalidDateMessage(const QString& text);

// ---- Texts shown around the fields -----------------------------------------------------------

inline const QString kDeletedMark = QStringLiteral("DELETED");
inline const QString kDeleteCaption = QStringLiteral("&Delete");
inline const QString kUndeleteCaption = QStringLiteral("Un&Delete");
// "Highest Brace # used is:   " + n.
QString HighestBraceText(int highest);
// "Adding Rec # " + n.
QString AddingRecordText(uint32_t record_number);

// The place born choices.
QStringList PlaceBornChoices();

// ---- Rules applied when a field is left -------------------------------------------------------

// The armband as stored after the field is left: the typed text read as a whole number (0 when
// empty or not a number), right-aligned in `digits` characters with blanks when the format
// starts with "B", with zeros when it starts with "Z"; any other format gives a blank armband.
QString ArmbandOnLeave(const QString& typed, const QString& armband_format, int digits);

// The armband given on save when armbands are assigned as they are input and the field is
// empty: the entry's record number counted from `start` (the ArmbandStart preference; 101 when
// it is 0 or less), so record 1 gets `start`; when adding, the new record's number is the
// record count + 1. Plain digits.
QString InputArmband(bool adding, uint32_t record_number, uint32_t record_count, int start = 0);

// A state of fewer than 3 characters (trimmed) is put in capitals; longer ones stay as typed.
QString StateOnLeave(const QString& typed);
// A country that trimmed and in capitals reads "USA" becomes "USA".
QString CountryOnLeave(const QString& typed);
// Ten digits typed together become 999-999-9999; anything else stays as typed.
QString PhoneOnLeave(const QString& typed);

// Automatic capitals: whether a typed letter becomes a capital. True when the field is empty or
// wholly selected and the caret is at its start, or else when the text ends in a blank or a
// hyphen.
bool AutoCapsApplies(const QString& text, int cursor_position, bool all_selected);

// True for a junior showmanship section (starts with "J", either case).
bool IsJuniorSection(const QString& section);

// The position of `stored` among `choices`, or -1. A choice matches when it equals the trimmed
// stored text, or when it is longer than the field and its first `field_width` characters equal
// it (the table keeps "Hembras" as "Hembra" in its 6-character sex field).
int ChoiceIndex(const QStringList& choices, const QString& stored, int field_width);

// ---- Reading the show ------------------------------------------------------------------------

// The largest brace number (teamcode) over every record of the show, deleted ones included; 0
// for an empty show. Reads by record number: the position and any record being typed are left
// alone.
int HighestBraceNumber(TTzDbf& show);

// The owner fields Fill-In copies from the previous entry, in that order.
const QStringList& OwnerFields();

}  // namespace bw
