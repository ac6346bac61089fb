/*
 * Turns the show's entries and the club's catalog groups into section tabs and, for the chosen
 * section, a checklist of groups. Load comes first: it saves and forces the show table's
 * hide-deleted setting, scans the entries into the sets of used groups, builds the tabs by the tab
 * rule and chooses the first one. ChooseSection and SetDay then refill the items from the catalog
 * groups table and those sets. Every mutator keeps checked_count_ equal to the number of checked
 * items, and select_all_next_ decides the toggle caption. Release puts back the saved setting.
 */
#include "output/catalog_selection.h"

#include "data/data_module.h"
#include "data/user_prompt.h"
#include "storage/code_page.h"

namespace bw {

namespace {

QString PeekRaw(TTzDbf& table, int field, uint32_t recno) {
  // A field number of 0 is treated as no such field and gives empty text without reading the
  // table.
  if (field == 0) return {};
  // Peek reads the raw field of record `recno` by number, so the current record and filter are not
  // involved; the bytes are converted from the table's code page.
  return QString::fromStdString(tz::FromCodePage(table.Peek(field, recno), table.ExprCodePage()));
}

QString RawField(TTzDbf& table, const char* field) {
  return QString::fromStdString(table.GetFieldText(field));
}

}  // namespace

void CatalogSelection::Load() {
  info_ = ReadCatalogShowInfo(dm_);
  tabs_.clear();
  items_.clear();
  checked_count_ = 0;
  select_all_next_ = true;

  QSet<QString> used_sections;
  TTzDbf& show = dm_.TzDbf1();
  if (show.Active()) {
    // Only the first Load keeps the setting it finds, so a second Load does not save the value
    // already forced to true; Release clears the flag again.
    if (!hide_deleted_saved_) {
      saved_hide_deleted_ = show.HideDeletedRecs();
      hide_deleted_saved_ = true;
    }
    show.SetHideDeletedRecs(true);
    show.SetOrderToTag("SRTKEY");
    show.GoTop();
  }
  // The scan reads by record number, so entries marked deleted still count as using a section or
  // group even though the table now hides them.
  ScanEntries(&used_sections);
  for (const QString& name : info_.sections) {
    // With entries, a section's trimmed name must be among the trimmed sections used; otherwise
    // the sections record decides, checking the sweepstakes format for kBrief and the obedience
    // kind for kWithScore.
    const bool tab =
        tab_rule_ == SectionTabRule::kWithEntries
            ? used_sections.contains(Tdmod::TrimRight(name))
            : SectionHasFormat(
                  dm_, name,
                  tab_rule_ == SectionTabRule::kBrief ? SectionKind::kSweeps : SectionKind::kObed);
    if (tab) tabs_ << name;
  }
  loaded_ = true;
  // Cleared so that, when no tab qualifies, Section() stays empty and SetDay does not fill a list.
  section_.clear();
  if (!tabs_.isEmpty()) ChooseSection(0);
}

void CatalogSelection::ScanEntries(QSet<QString>* used_sections) {
  used_groups_.clear();
  used_variety_groups_.clear();
  // One pass over the entries (deleted ones included) tells which sections and groups are used.
  TTzDbf& show = dm_.TzDbf1();
  if (!show.Active()) return;
  const int section = show.FieldNo("section");
  const int group = show.FieldNo("cat_group");
  const int varkey = show.FieldNo("varkey");
  // A day outside 1..4 gives field 0, and day_ then also stays 0, so every record is scanned.
  const int day_field = day_ >= 1 && day_ <= 4 ? show.FieldNo("day" + std::to_string(day_)) : 0;
  const uint32_t count = show.RecordCount();
  for (uint32_t r = 1; r <= count; ++r) {
    if (day_ != 0) {
      const std::string mark = day_field ? show.Peek(day_field, r) : std::string();
      // Example: with day_ 2, a record whose day2 holds "T" or "y" is counted, while "F" or blank
      // skips it. A set day with no such field skips every record.
      if (mark != "T" && mark != "t" && mark != "Y" && mark != "y") continue;
    }
    if (used_sections) used_sections->insert(Tdmod::TrimRight(PeekRaw(show, section, r)));
    const QString code = PeekRaw(show, group, r);
    used_groups_.insert(code);
    // The key is the variety key followed by the group code as stored, e.g. "1" and "ABC" give
    // "1ABC", the same form FillList builds from the variety digit.
    used_variety_groups_.insert(PeekRaw(show, varkey, r) + code);
  }
}

void CatalogSelection::SetDay(int day) {
  day_ = day >= 1 && day <= 4 ? day : 0;
  if (!loaded_) return;
  // Null leaves the tabs as they are and rescans only the used groups; refilling then drops all
  // check marks.
  ScanEntries(nullptr);
  if (!section_.isEmpty()) FillList();
}

void CatalogSelection::Release() {
  TTzDbf& show = dm_.TzDbf1();
  // The setting is restored only when Load saved one, so a Release without a Load does nothing to
  // the show table.
  if (hide_deleted_saved_ && show.Active()) show.SetHideDeletedRecs(saved_hide_deleted_);
  hide_deleted_saved_ = false;
  if (dm_.ShowClasses().Active()) dm_.ShowClasses().GoTop();
  if (dm_.CatGroups().Active()) dm_.CatGroups().GoTop();
}

void CatalogSelection::RefreshSectionFacts() {
  kind_ = SectionKindOf(dm_, section_);
  combined_ = info_.IsCombined(section_);
  variety_mode_ = info_.VarietyMode(section_);
}

void CatalogSelection::ChooseSection(int index) {
  // An out-of-range index is ignored, leaving the section and its checks as they were.
  if (index < 0 || index >= tabs_.size()) return;
  section_ = Tdmod::TrimRight(tabs_[index]);
  FillList();
}

void CatalogSelection::FillList() {
  items_.clear();
  checked_count_ = 0;
  RefreshSectionFacts();

  struct Group {
    QString label, code;
  };
  std::vector<Group> groups;
  TTzDbf& cats = dm_.CatGroups();
  if (cats.Active()) {
    // The current tag is kept so the table can be put back in its own order after the scan by
    // section.
    const std::string previous = cats.CurrentTag();
    cats.SetOrderToTag("Section");
    for (cats.GoTop(); !cats.IsEof(); cats.Next()) {
      if (Tdmod::TrimRight(RawField(cats, "section")) != section_) continue;
      if (cats.Deleted()) continue;
      // The group code is kept untrimmed, as stored, because the used sets built from PeekRaw hold
      // untrimmed codes too.
      groups.push_back({Tdmod::TrimRight(RawField(cats, "descript")), RawField(cats, "cat_group")});
    }
    // The maintenance screens expect their own order back, on the first record.
    if (!previous.empty()) cats.SetOrderToTag(previous);
    cats.GoTop();
  }

  QString last_examined;
  // last_examined records every key tried, used or not, so the empty-list message can name the
  // last one.
  auto add = [&](const QString& label, const QString& key, bool used) {
    last_examined = key;
    if (!used || key.trimmed().isEmpty()) return;
    // Only an immediate repeat of the previous item's key is skipped; the same key further apart
    // is listed again.
    if (!items_.empty() && items_.back().key == key) return;
    items_.push_back({label, key, false});
  };
  if (!variety_mode_) {
    for (const Group& g : groups) add(g.label, g.code, used_groups_.contains(g.code));
  } else {
    // The variety is the outer loop, so items run by variety: two varieties and groups A, B give
    // 1A, 1B, 2A, 2B.
    for (int n = 1; n <= info_.number_of_varieties; ++n) {
      const QString digit = QString::number(n);
      for (const Group& g : groups)
        add(g.label + QStringLiteral(" - ") + info_.VarietyName(n), digit + g.code,
            used_variety_groups_.contains(digit + g.code));
    }
  }
  // When the section has no groups at all, last_examined stays empty and the message names no key.
  if (items_.empty())
    ShowPlainMessage(QStringLiteral("There is a problem with your Catgroups Database \r\nThe "
                                    "CatGroup Key of ") +
                     last_examined + QStringLiteral(" in NOT in the database or is Deleted") +
                     QStringLiteral("\r\n") +
                     QStringLiteral("Which is why no classes with checkboxes are shown for the "
                                    "Section"));
}

void CatalogSelection::SetChecked(int index, bool on) {
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  CatalogItem& item = items_[index];
  // Setting an item to the state it already has returns early, so the count is never changed
  // twice.
  if (item.checked == on) return;
  item.checked = on;
  checked_count_ += on ? 1 : -1;
}

void CatalogSelection::ToggleAll() {
  for (CatalogItem& item : items_) item.checked = select_all_next_;
  // The count is set outright rather than adjusted, since every item now has the same state.
  checked_count_ = select_all_next_ ? static_cast<int>(items_.size()) : 0;
  select_all_next_ = !select_all_next_;
}

QString CatalogSelection::ToggleCaption() const {
  return select_all_next_ ? QStringLiteral("Select All") : QStringLiteral("De-Select All");
}

void CatalogSelection::SelectOpposite() {
  checked_count_ = 0;
  for (CatalogItem& item : items_) {
    item.checked = !item.checked;
    if (item.checked) ++checked_count_;
  }
}

void CatalogSelection::ClearChecks() {
  for (CatalogItem& item : items_) item.checked = false;
  checked_count_ = 0;
}

QStringList CatalogSelection::CheckKeys(const QStringList& keys) {
  QStringList missing;
  for (const QString& wanted : keys) {
    // Both sides are right-trimmed and upper-cased; every item with the key is checked, and the
    // key is reported missing only when none matched, in its original spelling.
    const QString key = Tdmod::TrimRight(wanted).toUpper();
    bool found = false;
    for (size_t i = 0; i < items_.size(); ++i) {
      if (Tdmod::TrimRight(items_[i].key).toUpper() != key) continue;
      SetChecked(static_cast<int>(i), true);
      found = true;
    }
    if (!found) missing << wanted;
  }
  return missing;
}

}  // namespace bw
