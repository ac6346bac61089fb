// TVantryMainForm: the main window. It holds at most one show open (Tdmod::TzDbf1), offers the
// whole main menu, the speed buttons, the show orders with Find, and the four status panels.
//
// Menu items whose windows are not plugged in yet are shown disabled. A window is plugged in with
// ConnectCommand: the main window then runs, around it, the checks and steps its menu item needs
// (club and secretary set, obedience or rally entries present, detaching the entry screen,
// remembering the order and entry, ...).
//
// Every action has a stable object name ("actNewShow", "actIndexLastName", ...); menus are
// "menuFile", "menuDatabases", ...; the status panels are the status bar's message (hints) and
// the labels "statusShowNumber", "statusRecord" and "statusIndex"; the start picture is the label
// "startPicture" and the entry panel the widget "entryPanel".
#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>

#include "data/app_info.h"
#include "data/data_module.h"
#include "data/settings.h"
#include "entries/show_orders.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class TNewShw;
// ---- entry screen hook (entries/entrypanel_widget.h)
namespace bw {
class TEntryPanel;
}
// ---- end entry screen hook

// The application title (message titles, the window before a show is open).
inline const QString kApplicationTitle = bw::ApplicationTitle();
// The caption while a show is open is this + the show file's name.
inline const QString kShowCaptionPrefix = QStringLiteral("Benchwick Secretary System - ");

class TVantryMainForm : public QMainWindow {
  Q_OBJECT
 public:
  // The orders of the "Index" menu.
  using ShowOrder = bw::ShowOrder;

  // REQUIRES: dm outlives the window; dm.Startup() has run.
  explicit TVantryMainForm(bw::Tdmod& dm, QWidget* parent = nullptr);
  ~TVantryMainForm() override;

  // Plugs in the window behind a menu item or speed button: the item becomes available (enabled
  // whenever the show rules allow) and choosing it runs `handler` with the item's checks and
  // surrounding steps. For "actGeneralPreferences", "actClubDefaults" and
  // "actSweepsPercentages" the handler is the settings screen; the window closes the show first
  // and re-reads the settings afterwards as those items require. False for an unknown name.
  bool ConnectCommand(const QString& object_name, std::function<void()> handler);

  // The action of an object name, or nullptr.
  QAction* Action(const QString& object_name) const;

  // True while a show is open and its entry screen prepared.
  bool ShowLoaded() const { return loaded_; }
  // Opens the show at `path` as File Open does after the file was chosen (the demo start uses
  // it). True when the show is now loaded.
  bool OpenShowPath(const QString& path);

  // Texts of status panels 1 to 3; panel 0 is the status bar's current message.
  QString StatusText(int panel) const;
  // The club settings read when the show was opened or created.
  const bw::ClubSettings& Club() const { return club_; }
  // The tag of "Sort Key (Catalog) Order" for the open show: "srtkeyarm" or "varsrtkey".
  const QString& CatalogTag() const { return catalog_tag_; }
  // The breed's varieties for the entry screen (empty with no show).
  const QStringList& Varieties() const { return varieties_; }
  TNewShw& NewShowDialog() { return *new_show_dialog_; }
  // ---- entry screen hook: the panel shown as "entryPanel" while a show is open.
  bw::TEntryPanel* EntryScreen() const { return entry_screen_; }
  // ---- end entry screen hook

  // Reads the entry preferences (and with them the date format) and the club list, as at every
  // activation of the window.
  void ReadPreferences();

 public slots:
  void NewShowClick();
  void OpenShowClick();
  void CloseShowClick();
  void ExitClick();
  void FindClick();
  void HideDeletesClick();
  void ChooseOrder(ShowOrder order);
  void FirstClick();
  void PriorClick();
  void NextClick();
  void LastClick();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // One item of the menu map and what the window does around it.
  struct Command {
    QAction* action = nullptr;
    unsigned rules = 0;  // CommandRule bits (mainmenuwindow.cpp)
    bool needs_show = false;
    bool available = false;
    std::function<void()> handler;
  };

  // mainmenuwindow.cpp
  void BuildMenus();
  void BuildSpeedBar();
  QAction* AddCommand(QMenu* menu, const char* caption, const char* object_name, const char* hint,
                      unsigned rules, bool needs_show);
  void RunCommand(const QString& object_name);
  bool CommandChecksPass(unsigned rules);
  void UpdateCommandStates();
  void SetHideDeletesCaption();

  // mainwindow.cpp
  void BuildCentral();
  void BuildStatusBar();
  void PrepareEntryScreen();
  void ShowNoShowScreen();
  void SetShowCaption(const QString& path);
  void ShowRecordPosition();
  void SettingsScreenClick(const QString& object_name, bool closes_show);

  bw::Tdmod& dm_;
  std::map<QString, Command> commands_;
  QActionGroup* order_group_ = nullptr;
  std::map<ShowOrder, QAction*> order_actions_;
  QMenu* menu_index_ = nullptr;
  QMenu* menu_view_ = nullptr;
  QMenu* menu_reports_ = nullptr;
  QMenu* menu_tasks_ = nullptr;
  QToolBar* speed_bar_ = nullptr;
  QLabel* start_picture_ = nullptr;
  QWidget* entry_panel_ = nullptr;
  bw::TEntryPanel* entry_screen_ = nullptr;  // entry screen hook: the same widget as entry_panel_
  QLabel* status_show_ = nullptr;
  QLabel* status_record_ = nullptr;
  QLabel* status_index_ = nullptr;
  TNewShw* new_show_dialog_ = nullptr;

  bool loaded_ = false;
  bool attached_ = true;  // the entry screen follows moves in the show table
  bw::ClubSettings club_;
  bw::EntryPreferences preferences_;
  QStringList club_slots_;
  QStringList varieties_;
  QString catalog_tag_ = QStringLiteral("srtkeyarm");
  QString last_find_text_;
};
