/*
 * Walks each checked catalog group and sends what the catalog shows to a CatalogOutput, in print
 * order: headings, entries, money lines, score blocks and footers. ReadGroup first reads one
 * group's entries from the open show table through a filter and an index order. It fills per-group
 * state (group code, variety digit, entries, entry counts per day), which the Walk methods then
 * consume while they track the current class and variety. The last variety heading printed is kept
 * across groups, so a run of groups of one variety is headed once. The free functions build the
 * group filter, list the ticked keys and copy the chosen section into the run setup, refusing when
 * nothing can print.
 */
#include "output/catalog_walk.h"

#include <vector>

#include "data/data_module.h"
#include "data/user_prompt.h"
#include "output/catalog_selection.h"
#include "output/catalog_sweeps.h"
#include "storage/table.h"

namespace bw {

namespace {

// One entry of the group being walked, read once.
struct GroupEntry {
  // The class key: when it changes between consecutive entries, a new class starts.
  QString srtkey;  // as stored
  // Kept untrimmed; it is padded to 32 characters to build the point schedule search key.
  QString breed_raw;
  EntryFields fields;
};

// One Walker serves a whole run; ReadGroup overwrites its group state for each key, while
// last_variety_heading_ carries over.
class Walker {
 public:
  // The references must outlive the Walker; counts_ is built once here, before any group filter is
  // set on the table.
  Walker(Tdmod& dm, const CatalogRunSetup& setup, CatalogOutput& out, const CatalogHooks& hooks)
      : dm_(dm), setup_(setup), info_(setup.info), out_(out), hooks_(hooks) {
    text_settings_.print_kennel = info_.print_kennel;
    text_settings_.default_kennel = info_.default_kennel;
    text_settings_.number_of_varieties = info_.number_of_varieties;
    text_settings_.combined_section = setup.combined;
    text_settings_.all_breed_obed = info_.all_breed_obed;
    counts_.Build(dm.TzDbf1());
  }

  void Run(const QStringList& keys) {
    // Tells the output which group opens the run, so it can treat the first one differently.
    bool first = true;
    for (const QString& key : keys) {
      out_.BeforeGroup(first);
      first = false;
      WalkGroup(key);
    }
    out_.Finish();
  }

 private:
  // Reads the group's entries through the filter and order of its mode.
  bool ReadGroup(const QString& key) {
    // An obedience section in variety mode still splits the key, but neither filters nor orders by
    // variety.
    const bool by_variety = setup_.variety_mode && setup_.kind != SectionKind::kObed;
    if (setup_.variety_mode) {
      // A variety-mode key is the digit then the code: "2HND" gives digit "2" and code "HND".
      digit_ = key.left(1);
      code_ = key.mid(1);
    } else {
      digit_.clear();
      code_ = key;
    }
    TTzDbf& show = dm_.TzDbf1();
    const QString filter = GroupFilter(code_, by_variety ? digit_ : QString());
    // The filter is empty when the code holds both quote characters; the field checks below then
    // do all the choosing.
    show.SetFilterTo(filter.toStdString());
    show.SetOrderToTag(by_variety ? "VARSRTKEY" : "SRTKEYARM");
    const QString wanted_code = Tdmod::TrimRight(code_);
    entries_.clear();
    // Every entry of the group is counted per day before the steward check, so day counts follow
    // the whole group, not only the steward's day.
    day_counts_.fill(0);
    for (show.GoTop(); !show.IsEof(); show.Next()) {
      if (show.Deleted()) continue;
      // The filter already chose these; the check covers a code no quote can hold.
      if (Tdmod::TrimRight(QString::fromStdString(show.GetFieldText("cat_group"))) != wanted_code)
        continue;
      if (by_variety && QString::fromStdString(show.GetFieldText("varkey")) != digit_) continue;
      GroupEntry e;
      e.srtkey = QString::fromStdString(show.GetFieldText("srtkey"));
      e.breed_raw = QString::fromStdString(show.GetFieldText("breed"));
      e.fields = ReadEntryFields(show);
      for (int d = 0; d < 4; ++d)
        if (e.fields.days[d]) ++day_counts_[d];
      // The index is in 0..3 because steward() allows only days 1 to 4; entries of other days are
      // counted above but not kept.
      if (steward() && !e.fields.days[setup_.steward_day - 1]) continue;
      entries_.push_back(std::move(e));
    }
    // False when deleted records or the steward day left nothing, and the group then prints
    // nothing.
    return !entries_.empty();
  }

  void WalkGroup(const QString& key) {
    // A group with no entries left (all marked deleted) prints nothing, not even its footers.
    if (!ReadGroup(key)) return;
    // A section of any other kind reads its group but emits nothing.
    if (setup_.kind == SectionKind::kObed)
      WalkObedGroup();
    else if (setup_.kind == SectionKind::kBreed || setup_.kind == SectionKind::kSweeps)
      WalkBreedGroup();
  }

  // A steward day of 0, or any value outside 1..4, means the catalog itself.
  bool steward() const { return setup_.steward_day >= 1 && setup_.steward_day <= 4; }

  // Outside variety mode the variety is empty, so class names and counts are not split by variety.
  QString VarietyOf(const GroupEntry& e) const {
    return setup_.variety_mode ? e.fields.variety : QString();
  }

  // "Judge: name", or one "<day>'s Judge: name" per day the group has entries on.
  QStringList JudgeLines(const QString& sort_key) {
    QStringList lines;
    if (steward()) {
      // The chosen day's judge, when the group has entries that day.
      const int d = setup_.steward_day;
      // No entries on the steward's day gives no judge line at all.
      if (day_counts_[d - 1] == 0) return lines;
      lines << (info_.num_days <= 1 ? QStringLiteral("Judge: ")
                                    : info_.DayLabel(d) + QStringLiteral("'s Judge: ")) +
                   dm_.Get_JudgeName(info_.club_id, sort_key, d);
      return lines;
    }
    if (info_.num_days <= 1) {
      lines << QStringLiteral("Judge: ") + dm_.Get_JudgeName(info_.club_id, sort_key, 1);
      return lines;
    }
    // Only days that have entries in this group get a judge line, for example only "Sat's Judge:
    // ..." when Sunday has none.
    for (int d = 1; d <= info_.num_days; ++d)
      if (day_counts_[d - 1] > 0)
        lines << info_.DayLabel(d) + QStringLiteral("'s Judge: ") +
                     dm_.Get_JudgeName(info_.club_id, sort_key, d);
    return lines;
  }

  EntryLayoutText Layout(const GroupEntry& e) const {
    // Breed gives the full entry, Sweeps the brief one, and every other kind the obedience one.
    const EntryVariant variant = setup_.kind == SectionKind::kBreed    ? EntryVariant::kFull
                                 : setup_.kind == SectionKind::kSweeps ? EntryVariant::kBrief
                                                                       : EntryVariant::kObed;
    if (steward()) return MakeStewardEntryLayout(variant, e.fields, text_settings_);
    return MakeEntryLayout(variant, e.fields, text_settings_, info_.num_days,
                           setup_.options.caps_names);
  }

  void WalkBreedGroup() {
    const bool sweeps = setup_.kind == SectionKind::kSweeps;
    for (size_t i = 0; i < entries_.size(); ++i) {
      const GroupEntry& e = entries_[i];
      // The first entry brings the group headings; its class heading follows them.
      if (i == 0) {
        current_class_ = e.srtkey;
        current_variety_ = VarietyOf(e);
        GroupHeadingTexts h;
        h.kind = setup_.kind;
        // The heading is given only when the variety differs from the last one headed, even if
        // that was in an earlier group.
        if (setup_.variety_mode && current_variety_ != last_variety_heading_) {
          h.variety_heading = e.fields.breed + u' ' + current_variety_;
          last_variety_heading_ = current_variety_;
        }
        // Kept for the sweepstakes profit message written after the entries.
        group_heading_ = dm_.Get_CatGroupHeader(code_);
        h.group_heading = group_heading_;
        // The judge is looked up with the first class's key.
        h.judge_lines = JudgeLines(current_class_);
        out_.GroupHeadings(h);
        StartClass(e, sweeps);
      } else if (e.srtkey != current_class_) {
        current_class_ = e.srtkey;
        current_variety_ = VarietyOf(e);
        StartClass(e, sweeps);
      }
      out_.Entry(Layout(e));
    }
    // Footers follow the group's last entry.
    if (sweeps)
      SweepsFooters();
    else
      Footers();
  }

  void StartClass(const GroupEntry& e, bool sweeps) {
    if (!sweeps) {
      out_.ClassHeading(dm_.Get_FullClassName(e.srtkey, e.fields.breed, current_variety_));
      return;
    }
    out_.ClassHeading(dm_.Get_SweepsClassName(e.srtkey, e.fields.breed, current_variety_));
    // The steward list has no money lines.
    if (steward()) return;
    // A null variety asks for counts over all varieties.
    const QString* variety = setup_.variety_mode ? &current_variety_ : nullptr;
    for (int d = 1; d <= info_.num_days; ++d) {
      // For a day with no entries in the class, MoneyLineText is empty and the output keeps a
      // blank line.
      const int n = counts_.ClassCount(e.srtkey, variety, d);
      out_.MoneyLine(
          MoneyLineText(n, ClassPrizes(n, setup_.sweeps), info_.num_days, info_.day_labels[d - 1]));
    }
  }

  void WalkObedGroup() {
    for (size_t i = 0; i < entries_.size(); ++i) {
      const GroupEntry& e = entries_[i];
      if (i == 0) {
        current_class_ = e.srtkey;
        current_variety_.clear();
        group_heading_ = dm_.Get_CatGroupHeader(code_);
        out_.ObedGroupHeading(group_heading_);
        StartObedClass();
      } else if (e.srtkey != current_class_) {
        // The finished class's score block is written before current_class_ moves on, because
        // ScoreBlocks reads it.
        ScoreBlocks();
        current_class_ = e.srtkey;
        StartObedClass();
      }
      out_.Entry(Layout(e));
    }
    // The last class's score block, then the group's footers.
    ScoreBlocks();
    Footers();
  }

  void StartObedClass() {
    out_.ObedClassHeading(dm_.Get_ObedClassName(current_class_));
    out_.ObedJudgeLines(JudgeLines(current_class_));
  }

  // The score block of the finished class: once on a one-day show, else per show day.
  void ScoreBlocks() {
    if (steward()) {
      // The chosen day only, counted over the whole show; no day line, no all-breed lines.
      const int n = counts_.ClassCount(current_class_, nullptr, setup_.steward_day);
      if (n == 0) return;
      ScoreBlockTexts block;
      block.lines = ScoreLines(n);
      out_.ScoreBlock(block);
      return;
    }
    // A day count of 0 or 1 gives one pass, for day 1.
    const int days = info_.num_days <= 1 ? 1 : info_.num_days;
    for (int d = 1; d <= days; ++d) {
      const int n = counts_.ClassCount(current_class_, nullptr, d);
      if (n == 0) continue;
      ScoreBlockTexts block;
      if (info_.num_days > 1) {
        // With all-breed obedience the line is "<day> - <default breed> Placements:", otherwise
        // "<day>:".
        block.day_line = info_.all_breed_obed
                             ? info_.DayLabel(d) + QStringLiteral(" - ") + info_.default_breed +
                                   QStringLiteral(" Placements:")
                             : info_.DayLabel(d) + u':';
      }
      block.lines = ScoreLines(n);
      block.all_breed = info_.all_breed_obed;
      out_.ScoreBlock(block);
    }
  }

  // The footer block of a "Breed" or "Obed" group, with its point scale.
  void Footers() {
    std::array<QString, 4> footers;
    dm_.Get_CatGroupFooters(code_, footers);
    bool wanted = false;
    bool dogs = false;
    QStringList printed;
    bool any = false;
    for (const QString& f : footers) {
      if (f.trimmed().isEmpty()) continue;
      any = true;
      // A "##" footer is never printed: it asks for a point scale, dogs' when it holds "DOG" in
      // any case, otherwise bitches'; when several ask, the last one decides.
      if (f.contains(QStringLiteral("##"))) {
        wanted = true;
        dogs = f.toUpper().contains(QStringLiteral("DOG"));
      } else {
        printed << f;
      }
    }
    // When all footers are blank there is no block, so no point scale either.
    if (!any) return;
    FooterBlockTexts block;
    if (steward()) {
      // The footers alone: no day lines and no point scale.
      block.lines = printed;
      // day_labels runs parallel to lines; false marks an ordinary footer.
      block.day_labels = QList<bool>(printed.size(), false);
      out_.FooterBlock(block);
      return;
    }
    if (info_.num_days <= 1) {
      block.lines = printed;
      block.day_labels = QList<bool>(printed.size(), false);
    } else {
      // On a show of several days, each day with entries gets a label line and then every footer:
      // two such days and two footers give six lines.
      for (int d = 1; d <= info_.num_days; ++d) {
        if (day_counts_[d - 1] == 0) continue;
        block.lines << info_.DayLabel(d) + QStringLiteral(": ");
        block.day_labels << true;
        block.lines << printed;
        block.day_labels << QList<bool>(printed.size(), false);
      }
    }
    block.point_scale = wanted;
    // The scale is looked up for the breed and variety of the group's last entry.
    if (wanted) block.scale = LookUpScale(dogs);
    out_.FooterBlock(block);
  }

  std::optional<std::array<QString, 2>> LookUpScale(bool dogs) {
    // entries_ is not empty here, because WalkGroup returned early for an empty group.
    const GroupEntry& last = entries_.back();
    // Breed cut or padded to 32 characters, plus the variety to 40 in variety mode, all upper
    // case: the search key for the "Breeds" tag.
    QString key = last.breed_raw.leftJustified(32, u' ', true);
    if (setup_.variety_mode) key += current_variety_.leftJustified(40, u' ', true);
    key = key.toUpper();
    TTzDbf& points = dm_.Points();
    if (dm_.Open_PointSchedules() && points.Active()) {
      // Without its tag the table cannot be searched: the schedule counts as missing.
      if (points.SetOrderToTag("Breeds") && points.Find(key.toStdString())) {
        PointSchedule schedule;
        schedule.division = QString::fromStdString(points.GetFieldText("division"));
        for (int i = 0; i < 5; ++i) {
          schedule.dogs[i] = points.GetFieldInt("d" + std::to_string(i + 1));
          schedule.bitches[i] = points.GetFieldInt("b" + std::to_string(i + 1));
        }
        return PointScaleLines(schedule, dogs);
      }
    }
    // Any failure (the table not opened or inactive, no tag, no match) ends here; the footer block
    // still asks for a scale but carries none.
    ShowPlainMessage(QStringLiteral("No Point Schedule found for \r\n") + last.fields.breed + u' ' +
                     (setup_.variety_mode ? current_variety_ : QString()) + QStringLiteral("\r\n") +
                     QStringLiteral("Not printing lines"));
    return std::nullopt;
  }

  // The specials and footer block of a "Sweeps" group.
  void SweepsFooters() {
    std::array<QString, 4> footers;
    dm_.Get_CatGroupFooters(code_, footers);
    bool any = false;
    for (QString& f : footers) {
      // Footers are right-trimmed in place, so the lines later printed carry no trailing blanks.
      f = Tdmod::TrimRight(f);
      if (!f.trimmed().isEmpty()) any = true;
    }
    if (!any) return;
    // StewardFooter takes out the amount placeholders; footers that end up blank are left out.
    if (steward()) {
      out_.SweepsSpacing();
      for (const QString& f : footers) {
        const QString text = Tdmod::TrimRight(StewardFooter(f));
        if (!text.trimmed().isEmpty()) out_.SweepsFooterLine(text);
      }
      return;
    }
    const QString* variety = setup_.variety_mode ? &current_variety_ : nullptr;
    // When a specials percentage is set, the footers are filled with computed amounts; otherwise
    // they print as they are.
    const bool specials = setup_.sweeps.specials_percent > 0;
    if (info_.num_days <= 1) {
      // On a one-day show the profit message comes even when the group count is zero.
      const int g = counts_.GroupCount(code_, variety, 1);
      Profit(ProfitMessage(ClubProfit(g, setup_.sweeps), group_heading_, QString()));
      if (specials)
        Specials(footers, g, QString());
      else
        PlainFooters(footers);
      return;
    }
    for (int d = 1; d <= info_.num_days; ++d) {
      const int g = counts_.GroupCount(code_, variety, d);
      // Days without entries in the group get no profit message, day label or footers.
      if (g == 0) continue;
      Profit(ProfitMessage(ClubProfit(g, setup_.sweeps), group_heading_, info_.DayLabel(d)));
      out_.SweepsDayLabel(info_.DayLabel(d));
      if (specials)
        Specials(footers, g, info_.DayLabel(d));
      else
        PlainFooters(footers);
    }
  }

  void Profit(const QString& text) {
    if (hooks_.profit)
      hooks_.profit(text);
    else
      MessageDlg(QString(), QStringLiteral("i"), text, QString());
  }

  // `day_label` empty on a one-day show.
  void Specials(const std::array<QString, 4>& footers, int group_count, const QString& day_label) {
    // The hook may change the amounts in place; the footers are filled with whatever it leaves.
    std::array<double, 4> amounts = SpecialsAmounts(group_count, setup_.sweeps);
    if (hooks_.specials)
      hooks_.specials(amounts, day_label.isEmpty()
                                   ? QString()
                                   : QStringLiteral("Calc For ") + day_label + u';');
    // On a show of several days the day label written before this call takes the place of the
    // spacing step.
    if (day_label.isEmpty()) out_.SweepsSpacing();
    for (const QString& f : footers) {
      const QString text = FillFooter(f, amounts);
      if (!text.trimmed().isEmpty()) out_.SweepsFooterLine(text);
    }
  }

  void PlainFooters(const std::array<QString, 4>& footers) {
    out_.SweepsSpacing();
    for (const QString& f : footers)
      if (!f.trimmed().isEmpty()) out_.SweepsFooterLine(f);
  }

  Tdmod& dm_;
  const CatalogRunSetup& setup_;
  const CatalogShowInfo& info_;
  CatalogOutput& out_;
  const CatalogHooks& hooks_;
  EntryTextSettings text_settings_;
  // Class and group counts for money lines, score blocks and profit, built once per run.
  ShowCounts counts_;

  // Set by ReadGroup from each key; digit_ is empty outside variety mode.
  QString code_, digit_;
  std::vector<GroupEntry> entries_;
  // Entries per show day in the current group, counted before the steward-day check.
  std::array<int, 4> day_counts_{};
  QString current_class_, current_variety_, group_heading_;
  // Not reset between groups, so a variety heading is not repeated across groups of one variety.
  QString last_variety_heading_;
};

}  // namespace

// Code "HND  " with digit "2" gives varkey+trim(cat_group)=="2HND"; with no digit,
// trim(cat_group)=="HND".
QString GroupFilter(const QString& group_code, const QString& variety_digit) {
  const QString value = variety_digit + Tdmod::TrimRight(group_code);
  QChar quote = u'"';
  if (value.contains(u'"')) {
    // No quote character can hold this text; the empty filter leaves the choice to the checks in
    // ReadGroup.
    if (value.contains(u'\'')) return {};
    quote = u'\'';
  }
  const QString field = variety_digit.isEmpty() ? QStringLiteral("trim(cat_group)")
                                                : QStringLiteral("varkey+trim(cat_group)");
  return field + QStringLiteral("==") + quote + value + quote;
}

void WalkCatalog(Tdmod& dm, const CatalogRunSetup& setup, const QStringList& keys,
                 CatalogOutput& out, const CatalogHooks& hooks) {
  Walker walker(dm, setup, out, hooks);
  walker.Run(keys);
}

QStringList CheckedKeys(const CatalogSelection& selection) {
  QStringList keys;
  for (const CatalogItem& item : selection.Items())
    if (item.checked) keys << item.key;
  return keys;
}

bool TakeCatalogSelection(CatalogSelection& selection, CatalogRunSetup& setup) {
  // Both the count and the key list must be non-empty before anything is read from the selection.
  if (selection.CheckedCount() <= 0 || CheckedKeys(selection).isEmpty()) {
    MessageDlg(QString(), QStringLiteral("i"), QStringLiteral("No Classes have been selected"),
               QString());
    return false;
  }
  // Refreshed first, so the kind, combined and variety facts copied below belong to the current
  // section.
  selection.RefreshSectionFacts();
  setup.info = selection.Info();
  setup.section = selection.Section();
  setup.kind = selection.Kind();
  setup.combined = selection.Combined();
  setup.variety_mode = selection.VarietyMode();
  if (setup.kind == SectionKind::kNone) {
    // Nothing of such a section can be printed: say so rather than make an empty page.
    ShowPlainMessage(QStringLiteral("The Section ") + Tdmod::TrimRight(setup.section) +
                     QStringLiteral(" has no Catalog Format.\r\nChoose Full Format, Brief with "
                                    "Money or With Score Line for it under Show Sections.\r\n"
                                    "   Nothing printed."));
    return false;
  }
  return true;
}

}  // namespace bw
