// Pictures of the program's windows for the user guide and for looking at a change:
//   window_shots OUT_DIR
// sets up a demo data folder in a scratch folder, opens the demo show and saves main.png,
// tools-menu.png, help-menu.png, club-defaults.png, calendar.png, calculator.png, about.png,
// history.png and help.png into OUT_DIR. Run offscreen: QT_QPA_PLATFORM=offscreen
// build/tests/window_shots DIR (tools/help_shots.sh puts the guide's pictures into
// src/tools/help/).
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <cstdio>

#include "app/menu_commands.h"
#include "data/club_defaults_form.h"
#include "data/demo_data.h"
#include "data/paths.h"
#include "entries/main_window.h"
#include "tools/about_dialog.h"
#include "tools/calculator_window.h"
#include "tools/calendar_window.h"
#include "tools/help_window.h"

namespace {
// Shows the widget, then runs pending events and waits 50 ms so it is laid out and painted before
// the grab. Prints the outcome and returns false if the PNG could not be written.
bool Save(QWidget& widget, const QString& dir, const char* name) {
  widget.show();
  QApplication::processEvents();
  QTest::qWait(50);
  const QString path = dir + u'/' + QLatin1String(name);
  const bool saved = widget.grab().save(path);
  std::printf("%s %s\n", saved ? "saved" : "could not save", qPrintable(path));
  return saved;
}
}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // A wrong argument count exits with 2. Setup failures below exit with 1.
  if (argc != 2) {
    std::fprintf(stderr, "usage: window_shots OUT_DIR\n");
    return 2;
  }
  const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  QDir().mkpath(out);
  // The scratch folder is deleted when data goes out of scope at the end of main.
  QTemporaryDir data;
  bw::DataPaths::SetRoot(data.path());
  bw::Tdmod dm;
  if (dm.Startup().status != bw::StartupStatus::kOk) return 1;
  const bw::DemoResult demo = bw::GenerateDemoData(dm);
  if (!demo.ok) {
    std::fprintf(stderr, "demo data: %s\n", qPrintable(demo.error));
    return 1;
  }
  bool ok = true;
  {
    TVantryMainForm window(dm);
    ConnectScreens(window, dm);
    window.resize(1000, 680);
    window.show();
    window.OpenShowPath(demo.show_path);
    ok &= Save(window, out, "main.png");
    // Each menu is found by its object name and popped up at the window's top-left corner. It is
    // hidden again after its shot so the next menu is captured alone.
    for (const char* name : {"menuTools", "menuHelp"}) {
      auto* menu = window.menuBar()->findChild<QMenu*>(QLatin1String(name));
      menu->popup(window.mapToGlobal(QPoint(0, 0)));
      ok &=
          Save(*menu, out, name == QLatin1String("menuHelp") ? "help-menu.png" : "tools-menu.png");
      menu->hide();
    }
  }
  {
    bw::TClubDefsForm form(dm);
    ok &= Save(form, out, "club-defaults.png");
  }
  bw::TCalendarForm calendar;
  ok &= Save(calendar, out, "calendar.png");
  bw::TCalculatorForm calculator;
  calculator.show();
  // The earlier sums leave a worked result on the calculator. The last input, "88/4", has no "=",
  // so the shot shows an entry still being typed.
  QTest::keyClicks(&calculator, QStringLiteral("125*12="));
  QTest::keyClicks(&calculator, QStringLiteral("+37.5="));
  QTest::keyClicks(&calculator, QStringLiteral("1500+10%="));
  QTest::keyClicks(&calculator, QStringLiteral("88/4"));
  ok &= Save(calculator, out, "calculator.png");
  bw::TAboutForm about;
  ok &= Save(about, out, "about.png");
  bw::TVersionHistoryForm history;
  ok &= Save(history, out, "history.png");
  bw::THelpForm help;
  help.OpenPage(QStringLiteral("entries"));
  ok &= Save(help, out, "help.png");
  // Typing a search term into the help window gives a second shot of the same window.
  help.findChild<QLineEdit*>(QStringLiteral("searchField"))->setText(QStringLiteral("armband"));
  ok &= Save(help, out, "help-search.png");
  // Every shot is still attempted after a failure, and any failed save makes the exit code 1.
  return ok ? 0 : 1;
}
