// The desktop program.
//
//   benchwick [--data DIR] [--demo] [--screenshot FILE.png]
//   benchwick --help | --version
//
// --data DIR      the data folder (else $BENCHWICK_DATA, else $XDG_DATA_HOME/benchwick)
// --demo          a demo data folder ($XDG_DATA_HOME/benchwick-demo, or DIR when --data is
//                 given) set up with a demo club and show when it has none; the demo show is
//                 opened at start
// --screenshot F  saves a picture of the main window to F once it is shown, then ends
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "app/menu_commands.h"
#include "data/app_info.h"
#include "data/data_module.h"
#include "data/demo_data.h"
#include "data/message_dialog.h"
#include "data/paths.h"
#include "data/show_files.h"
#include "data/user_prompt.h"
#include "entries/main_window.h"
#include "storage/engine_error.h"
#include "tools/about_text.h"
#include "tools/remembered_window.h"

namespace {

bw::Tdmod* g_dm = nullptr;

// An engine error outside the guarded operations ends the program: the box "Program halted."
// with the code's standard text and the detail, the tables closed, the code as exit status.
void HaltProgram(int code, const std::string& standard_text, const std::string& detail) {
  static bool halting = false;
  if (!halting) {
    halting = true;
    QMessageBox::critical(
        QApplication::activeWindow(), QStringLiteral("Program halted."),
        QString::fromStdString(standard_text) + u'\n' + QString::fromStdString(detail));
    if (g_dm != nullptr) {
      for (bw::TableId id : bw::AllCatalogTables()) {
        try {
          g_dm->Table(id).Close();
        } catch (...) {
          // Closing what can be closed; a table that cannot be closed is left to the system.
        }
      }
    }
  }
  std::_Exit(code == 0 ? 1 : code);
}

QString OptionValue(const QStringList& args, const QString& option) {
  const int at = static_cast<int>(args.indexOf(option));
  return at >= 0 && at + 1 < args.size() ? args[at + 1] : QString();
}

bool HasDataOption(const QStringList& args) {
  for (const QString& arg : args)
    if (arg == QStringLiteral("--data") || arg.startsWith(QStringLiteral("--data="))) return true;
  return false;
}

QString DemoFolder() {
  const QString xdg = qEnvironmentVariable("XDG_DATA_HOME").trimmed();
  const QString base = !xdg.isEmpty() && QDir::isAbsolutePath(xdg)
                           ? xdg
                           : QDir::homePath() + QStringLiteral("/.local/share");
  return base + QStringLiteral("/benchwick-demo");
}

// The demo show's table, made first when the data folder has none. Empty on failure (told).
QString PrepareDemoShow(bw::Tdmod& dm) {
  const bw::DemoOptions options;
  const QString path = bw::Tdmod::DataFile(
      bw::DataFolder::kShows,
      bw::NewShowFileName(options.club_id, options.show_number, options.first_day));
  if (QFileInfo::exists(path)) return path;
  const bw::DemoResult demo = bw::GenerateDemoData(dm, options);
  if (!demo.ok) {
    bw::MessageDlg(QString(), QStringLiteral("!"),
                   QStringLiteral("The demo show could not be set up:;") + demo.error, QString());
    return {};
  }
  return demo.show_path;
}

constexpr char kUsage[] =
    "usage: benchwick [--data DIR] [--demo] [--screenshot FILE.png]\n"
    "       benchwick --help | --version\n"
    "\n"
    "The desktop program of Benchwick, the office of a dog club's show secretary.\n"
    "\n"
    "  --data DIR           the data folder (else $BENCHWICK_DATA, else\n"
    "                       $XDG_DATA_HOME/benchwick, by default ~/.local/share/benchwick)\n"
    "  --demo               a demo data folder with a demo club and show, opened at start\n"
    "                       ($XDG_DATA_HOME/benchwick-demo unless --data names another)\n"
    "  --screenshot FILE    save a picture of the main window to FILE once shown, then end\n"
    "  --help               print this help and end\n"
    "  --version            print the version and end\n";

}  // namespace

int main(int argc, char** argv) {
  // Answered before any window system is needed.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--version") {
      std::printf("benchwick %s\n", BENCHWICK_VERSION);
      return 0;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(kApplicationTitle);
  QApplication::setApplicationVersion(bw::FileVersion());
  QApplication::setDesktopFileName(QStringLiteral("org.benchwick.Benchwick"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/benchwick/benchwick.png")));
  // Every window comes back where the user left it, inside the screen.
  QSettings places(bw::UserSettingsFile(), QSettings::IniFormat);
  bw::WindowPlaces window_places(places);
  app.installEventFilter(&window_places);
  const QStringList args = QApplication::arguments();

  bw::QtPrompt prompt;
  bw::SetCurrentPrompt(&prompt);
  tz::SetHaltHandler(HaltProgram);
  tz::SetWarningHandler(
      [](const std::string& text) { bw::ShowPlainMessage(QString::fromStdString(text)); });

  const bool demo = args.contains(QStringLiteral("--demo"));
  const QString screenshot = OptionValue(args, QStringLiteral("--screenshot"));
  if (args.contains(QStringLiteral("--screenshot")) && screenshot.isEmpty()) {
    std::fprintf(stderr, "benchwick: --screenshot needs a file name\n");
    return 2;
  }
  bw::DataPaths::Choice root = bw::DataPaths::ChooseRoot(args);
  if (!root.error.isEmpty()) {
    std::fprintf(stderr, "benchwick: %s\n", qPrintable(root.error));
    return 2;
  }
  if (demo && !HasDataOption(args)) root.root = DemoFolder();
  bw::DataPaths::SetRoot(root.root);

  bw::Tdmod dm;
  g_dm = &dm;
  const bw::StartupReport report = dm.Startup();
  if (report.status == bw::StartupStatus::kAlreadyRunning) {
    bw::MessageDlg(QString(), QStringLiteral("H"), report.message, QString());
    g_dm = nullptr;
    return 3;
  }

  TVantryMainForm window(dm);
  ConnectScreens(window, dm);
  window.show();
  if (demo) {
    const QString path = PrepareDemoShow(dm);
    if (!path.isEmpty()) window.OpenShowPath(path);
  }
  if (!screenshot.isEmpty()) {
    QTimer::singleShot(300, &window, [&window, screenshot] {
      const bool saved = window.grab().save(screenshot);
      if (!saved) std::fprintf(stderr, "benchwick: could not save %s\n", qPrintable(screenshot));
      QApplication::exit(saved ? 0 : 1);
    });
  }
  const int status = QApplication::exec();
  g_dm = nullptr;
  return status;
}
