/*
 * Builds and drives the exhibitor-slip print run on the label engine. DesignExhibitorSlips lays
 * out named, empty elements once. For each record the printer visits, the callback installed by
 * Prepare asks SlipRunFilter whether the entry starts a new owner-and-dog run. It then builds the
 * texts from the entry and the dog's pre-gathered entries, and FillSlip writes them into the
 * elements by name. ExhibitorSlipJob sets the show table's order and filter for the chosen kind of
 * slip, and restores the agent filter and deleted-records setting when it is destroyed. Slips that
 * could not hold every class are collected for SlipOverflowMessage at the end.
 */
#include "communication/exhibitor_slips.h"

#include "data/data_module.h"

namespace bw {

namespace {

QString Trim(const TTzDbf& t, const char* field) {
  return QString::fromStdString(t.GetFieldTrim(field));
}

// Element boxes in screen units (96 to the inch) from the slip's top-left corner.
constexpr double kClassTops[kSlipClassLines] = {126, 139, 152, 165, 178, 191};
constexpr double kJuniorTops[5] = {212, 225, 238, 252, 266};

}  // namespace

QStringList SlipChoiceCaptions() {
  return {QStringLiteral("All Entries for the Show"),
          QStringLiteral("Entries for One Owner (Jon P Smith differs from Jon Smith)"),
          QStringLiteral("One Dog (by Reg #)"), QStringLiteral("By Agent Name")};
}

// The tag is the order the show is set to, and each column pairs a field with its grid title; kAll
// has no grid title, so the form hides its grid, and kAgent has no find name.
SlipChoiceInfo SlipChoiceInfoOf(SlipChoice choice) {
  switch (choice) {
    case SlipChoice::kAll:
      return {"NAMREG", QString(), {}, QStringLiteral("Last Name")};
    case SlipChoice::kOwner:
      return {"NAMREG",
              QStringLiteral("Select Owner"),
              {{"last", QStringLiteral("last")},
               {"first", QStringLiteral("first")},
               {"reg", QStringLiteral("reg")},
               {"dog", QStringLiteral("dog")}},
              QStringLiteral("Last Name")};
    case SlipChoice::kDog:
      return {"REGNUM",
              QStringLiteral("Select Dog"),
              {{"reg", QStringLiteral("reg")},
               {"dog", QStringLiteral("dog")},
               {"last", QStringLiteral("last")},
               {"first", QStringLiteral("first")}},
              QStringLiteral("Reg #")};
    case SlipChoice::kAgent:
      return {"AGENTREG",
              QStringLiteral("Select Agent"),
              {{"agent", QStringLiteral("Agent")},
               {"reg", QStringLiteral("reg")},
               {"last", QStringLiteral("last")},
               {"first", QStringLiteral("first")}},
              QString()};
  }
  // Reached only for a value outside the enum; returns empty info.
  return {};
}

void DesignExhibitorSlips(TTzPrintLabel& printer) {
  TLabelPage& g = printer.LabelSelection();
  g.FormType = 0;
  g.Dimension = 1;
  g.PaperType = 1;
  // The stock adds up to the page exactly: down, 76 + 3 × 873 + 2 × 16 + 67 = 2794; across, 102 +
  // 1924 + 133 = 2159.
  g.PaperWidth = 2159;
  g.PaperHeight = 2794;
  g.Width = 1924;
  g.Height = 873;
  g.Left = 102;
  g.Top = 76;
  g.Right = 133;
  g.Bottom = 67;
  g.Vertical = 16;
  g.Horizontal = 0;
  printer.Font = LabelFontPoints(10);
  // Starting from an empty element list means designing the same printer again does not duplicate
  // names that FillSlip looks up.
  printer.Elements().clear();

  const QFont normal = LabelFontPoints(10);
  // Every static element starts with empty text that FillSlip supplies per slip; top alignment is
  // always added to the requested horizontal alignment.
  auto text = [&](const char* name, QRectF box, const QFont& font,
                  Qt::Alignment align = Qt::AlignLeft) -> LabelElement& {
    LabelElement& e = printer.AddStatic(QLatin1String(name), box, font, QString());
    e.alignment = align | Qt::AlignTop;
    return e;
  };
  text("club", {16, 8, 720, 24}, LabelFontPoints(14, true), Qt::AlignHCenter);
  text("dates", {13, 32, 720, 18}, LabelFontPoints(10, true), Qt::AlignHCenter);
  text("dog", {28, 56, 690, 17}, normal);
  text("reg", {28, 73, 690, 17}, normal);
  text("breeder", {28, 89, 690, 17}, normal);
  text("agent", {29, 106, 360, 17}, normal);
  text("prepaid", {29, 124, 360, 17}, normal);
  text("note", {48, 146, 300, 32}, normal).word_wrap = true;
  text("heading", {392, 111, 330, 14}, LabelFontPoints(8, true));
  for (int i = 0; i < kSlipClassLines; ++i)
    text(QStringLiteral("class%1").arg(i + 1).toLatin1().constData(), {392, kClassTops[i], 330, 13},
         LabelFontPoints(8));
  text("owner", {125, 200, 265, 17}, normal);
  // Address, city and country are expressions the engine evaluates on the current record, so
  // FillSlip never sets them; the city line reads like "Springfield, IL     62701", with five
  // blanks before the zip.
  printer.AddExpression(QStringLiteral("address"), {125, 215, 265, 17}, normal,
                        QStringLiteral("trim(address)"));
  printer.AddExpression(QStringLiteral("city"), {125, 230, 265, 17}, normal,
                        QStringLiteral("trim(city)+', '+trim(state)+'     '+zip"));
  printer.AddExpression(QStringLiteral("country"), {126, 250, 252, 17}, normal,
                        QStringLiteral("country"));
  for (int i = 0; i < 5; ++i)
    text(QStringLiteral("junior%1").arg(i + 1).toLatin1().constData(),
         {431, kJuniorTops[i], 290, 14}, LabelFontPoints(9));
  text("correction", {2, 280, 720, 17}, normal, Qt::AlignHCenter);
  text("secretary", {2, 295, 720, 17}, normal);
  // A grey dash-dot-dot line near the bottom of each slip's box, drawn as a shape with no text.
  LabelElement cut;
  cut.kind = LabelElementKind::kShape;
  cut.name = QStringLiteral("cutline");
  cut.shape = LabelShape::kHorizontalLine;
  cut.box = {25, 319, 730, 2};
  cut.color = QColor(128, 128, 128);
  cut.pen_style = Qt::DashDotDotLine;
  printer.Add(std::move(cut));
}

// Elements are looked up by the names DesignExhibitorSlips gave, and a name missing from the
// design is skipped. The note and the five junior lines are hidden rather than blanked when
// absent. Every other element is made visible each time, since the same elements carry every slip
// of the run.
void FillSlip(TTzPrintLabel& printer, const SlipTexts& t) {
  auto set = [&](const QString& name, const QString& value, bool visible = true) {
    if (LabelElement* e = printer.Element(name)) {
      e->text = value;
      e->visible = visible;
    }
  };
  set(QStringLiteral("club"), t.club);
  set(QStringLiteral("dates"), t.dates);
  set(QStringLiteral("dog"), t.dog_line);
  set(QStringLiteral("reg"), t.reg_line);
  set(QStringLiteral("breeder"), t.breeder_line);
  set(QStringLiteral("agent"), t.agent_line);
  set(QStringLiteral("prepaid"), t.prepaid_line);
  set(QStringLiteral("note"), t.note.value_or(QString()), t.note.has_value());
  set(QStringLiteral("heading"), t.heading);
  for (int i = 0; i < kSlipClassLines; ++i)
    set(QStringLiteral("class%1").arg(i + 1), t.class_lines[static_cast<size_t>(i)]);
  set(QStringLiteral("owner"), t.owner_name);
  for (int i = 0; i < 5; ++i)
    set(QStringLiteral("junior%1").arg(i + 1),
        t.junior_lines ? (*t.junior_lines)[static_cast<size_t>(i)] : QString(),
        t.junior_lines.has_value());
  set(QStringLiteral("correction"), t.correction_line);
  set(QStringLiteral("secretary"), t.secretary_line);
}

// ---- Which entries print ----

void SlipRunFilter::Start(SlipChoice choice, const QString& selected) {
  // Forgetting the last key means the first live entry visited prints whenever its value matches.
  choice_ = choice;
  selected_ = selected;
  last_key_.clear();
  have_last_ = false;
}

bool SlipRunFilter::Visit(bool deleted, const QString& value, const QString& run_key) {
  // A deleted entry heading its run must not take the slip away from the live entries after it.
  if (deleted) return false;
  // The run key is remembered for every live entry, even one the choice value then rejects. For
  // keys "JonSmithR1", "JonSmithR1", "AnnLeeR2", the first and third print; a run split by a
  // rejected entry starts again after it.
  const bool same_run = have_last_ && run_key == last_key_;
  last_key_ = run_key;
  have_last_ = true;
  if (choice_ != SlipChoice::kAll && value != selected_) return false;
  return !same_run;
}

// The value is built the same way from the entry selected in Prepare and from each visited entry,
// so the same owner, dog or agent compares equal.
QString SlipChoiceValue(const TTzDbf& show, SlipChoice choice) {
  switch (choice) {
    case SlipChoice::kAll:
      return {};
    case SlipChoice::kOwner:
      return Trim(show, "first") + u' ' + Trim(show, "last");
    case SlipChoice::kDog:
      return Trim(show, "reg");
    case SlipChoice::kAgent:
      return Trim(show, "agent");
  }
  return {};
}

QString SlipRunKey(const TTzDbf& show) {
  // Trimmed first name, last name and registration joined with no separator: Jon, Smith, AB123
  // gives "JonSmithAB123".
  return Trim(show, "first") + Trim(show, "last") + Trim(show, "reg");
}

// ---- The job ----

ExhibitorSlipJob::ExhibitorSlipJob(Tdmod& dm) : dm_(dm), settings_(ReadConfirmationSettings(dm)) {
  TTzDbf& show = dm_.TzDbf1();
  // With the table closed the job keeps its defaults: no pre-paid line, and hide-deleted false to
  // restore.
  if (!show.Active()) return;
  hide_deleted_ = show.HideDeletedRecs();
  const int prepaid = show.FieldNo("prepaidcat");
  const uint32_t count = show.RecordCount();
  // Scans raw records by number, not the current order, skipping those whose deleted mark in field
  // 0 is "*". It stops at the first live record flagged T/t/Y/y; without a "prepaidcat" field the
  // loop never runs.
  for (uint32_t r = 1; r <= count && prepaid > 0 && !show_prepaid_; ++r) {
    if (show.Peek(0, r) == "*") continue;
    const std::string flag = show.Peek(prepaid, r);
    show_prepaid_ = flag == "T" || flag == "t" || flag == "Y" || flag == "y";
  }
}

ExhibitorSlipJob::~ExhibitorSlipJob() {
  TTzDbf& show = dm_.TzDbf1();
  if (!show.Active()) return;
  // Only the agent choice sets a filter, so only then is it cleared; hide-deleted goes back to the
  // value read at construction.
  if (choice_ == SlipChoice::kAgent) show.SetFilterTo("");
  show.SetHideDeletedRecs(hide_deleted_);
}

void ExhibitorSlipJob::SetChoice(SlipChoice choice) {
  TTzDbf& show = dm_.TzDbf1();
  choice_ = choice;
  if (!show.Active()) return;
  // Switching away from kAgent clears the agent filter before the new order is set.
  show.SetFilterTo(choice == SlipChoice::kAgent ? kAgentFilter : "");
  show.SetOrderToTag(SlipChoiceInfoOf(choice).tag);
  // The top of the new order becomes the current entry, which FillGrid and Prepare read from.
  show.GoTop();
}

QString ExhibitorSlipJob::FindPrompt() const {
  return QStringLiteral("Enter ") + SlipChoiceInfoOf(choice_).find_name +
         QStringLiteral(" to find: ");
}

QString ExhibitorSlipJob::Find(const QString& text) {
  TTzDbf& show = dm_.TzDbf1();
  // Only trailing blanks go: " smith " is sought as " SMITH".
  const QString wanted = Tdmod::TrimRight(text).toUpper();
  if (!show.Active()) return {};
  const uint32_t before = show.RecNo();
  if (show.Find(wanted.toStdString())) return {};
  // Record 0 means there was no current entry, so there is nothing to return to.
  if (before != 0) show.Go(before);
  return QStringLiteral("Could not find ") + SlipChoiceInfoOf(choice_).find_name + u' ' + wanted;
}

void ExhibitorSlipJob::Prepare(TTzPrintLabel& printer) {
  TTzDbf& show = dm_.TzDbf1();
  printer.SetDataSource(&show);
  // The selected value comes from the current entry before the run starts. At end of file or with
  // no record it is empty, and then only entries with an empty value match; kAll ignores it.
  filter_.Start(choice_, show.Active() && !show.IsEof() && show.RecNo() != 0
                             ? SlipChoiceValue(show, choice_)
                             : QString());
  // Gathered in one pass before printing, so each slip needs only a map lookup by registration,
  // and afresh on each Prepare, so changes since the last run show.
  dogs_ = GatherAllDogs(show, settings_);
  printed_ = 0;
  overflows_.clear();
  // Drops any after-print handler left by an earlier wiring of the same printer.
  printer.OnAfterPrint = nullptr;
  printer.OnBeforePrint = [this, &show](TTzPrintLabel& p, uint8_t& result) {
    // Once stopped, or past the end of the table, the run stays stopped.
    if (result == kLabelStop || !show.Active() || show.IsEof()) {
      result = kLabelStop;
      return;
    }
    if (!filter_.Visit(show.Deleted(), SlipChoiceValue(show, choice_), SlipRunKey(show))) {
      result = kLabelSkip;
      return;
    }
    const EntryFacts entry = ReadEntryFacts(show);
    const auto it = dogs_.find(entry.reg);
    // A registration missing from the map gets an empty DogEntries, whose count is 0.
    const SlipTexts texts = MakeSlipTexts(entry, it != dogs_.end() ? it->second : DogEntries{},
                                          settings_, show_prepaid_);
    if (texts.hidden_classes > 0)
      overflows_.push_back({entry.dog, entry.reg, entry.first + u' ' + entry.last,
                            it != dogs_.end() ? it->second.count : 0});
    FillSlip(p, texts);
    ++printed_;
  };
}

// The ";;" leaves a blank line in the dialog, then one line per dog, such as "Rex (AB1), Jon
// Smith: 8 classes".
QString SlipOverflowMessage(const std::vector<SlipOverflow>& overflows) {
  QString text = QStringLiteral("All Done!");
  if (overflows.empty()) return text;
  text += QStringLiteral(
      ";;A slip has room for six classes. These dogs have more; their slips "
      "list five and say how many more:");
  for (const SlipOverflow& o : overflows)
    text += QStringLiteral(";   %1 (%2), %3: %4 classes").arg(o.dog, o.reg, o.owner).arg(o.classes);
  return text;
}

}  // namespace bw
