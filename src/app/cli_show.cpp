/*
 * Holds what the report commands share. StderrPrompt stands in for the desktop dialogs: it prints
 * each question to stderr and answers with a fixed yes or no. ShowSession::Open checks the data
 * folder, creates an offscreen QGuiApplication when no application exists yet, and then calls
 * OpenShowOfDataFolder. That function sets the data root, starts the data module and opens the
 * show file, throwing on any failure. WriteRtf, WriteText and WritePdf each print "wrote PATH" to
 * stdout and return 0, or return Fail's status 1 with the reason on stderr.
 */
#include "app/cli_show.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <iostream>
#include <stdexcept>

#include "data/paths.h"
#include "data/show_files.h"
#include "output/listing_text.h"

namespace bw::cli {

// Joins the message lines with a newline and a two-space indent. Returning 0 selects the first
// button.
qsizetype StderrPrompt::ShowMessage(const MessageRequest& request) {
  std::cerr << "benchwick-cli: " << request.text.lines.join(QStringLiteral("\n  ")).toStdString()
            << "\n";
  return 0;
}

// Never changes the text: the request's own preset value comes back, marked accepted or cancelled
// according to yes_.
InputResult StderrPrompt::AskText(const InputRequest& request) {
  std::cerr << "benchwick-cli: " << request.prompt.toStdString() << "\n";
  return {yes_, request.value};
}

void StderrPrompt::ShowPlainMessage(const QString& text) {
  QString shown = text;
  // Windows line breaks become indented continuation lines, matching ShowMessage's layout.
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n  "));
  std::cerr << "benchwick-cli: " << shown.toStdString() << "\n";
}

bool StderrPrompt::ConfirmPlain(const QString& text) {
  ShowPlainMessage(text);
  return yes_;
}

// Every failure path in this file reports through here, so the exit status for a failure is always
// 1.
int Fail(const std::string& text) {
  std::cerr << "benchwick-cli: " << text << "\n";
  return 1;
}

// prompt_ is declared before scope_, so it is fully constructed when scope_ takes its address. dm_
// is declared last, so it is destroyed first, while the prompt is still current.
ShowSession::ShowSession(StderrPrompt::Answer answer) : prompt_(answer), scope_(&prompt_) {}

bool ShowSession::Open(const QString& data, const QString& show) {
  // The data folder is checked before any application is created, so a wrong folder fails without
  // starting Qt.
  if (const QString missing = MissingDataFolderParts(data); !missing.isEmpty()) {
    Fail(data.toStdString() + " is not a data folder (" + missing.toStdString() +
         "); run benchwick-cli init --data " + data.toStdString() + " first");
    return false;
  }
  // Fonts and painting need a GUI application; no window is ever shown.
  if (!QCoreApplication::instance()) {
    // A platform the user has already set in QT_QPA_PLATFORM is respected; only an unset one
    // becomes "offscreen".
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt requires argc and argv to stay valid for the application's whole life. Making them static
    // lets them outlive app_.
    static int argc = 1;
    static char name[] = "benchwick-cli";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
  } else if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    Fail("the reports need a GUI application");
    return false;
  }
  try {
    // The prompt scope set up in the constructor is already current here, which
    // OpenShowOfDataFolder requires.
    OpenShowOfDataFolder(dm_, data, show);
  } catch (const std::runtime_error& e) {
    Fail(e.what());
    return false;
  }
  return true;
}

std::unique_ptr<QCoreApplication> MakeCoreApplication() {
  // Returns nullptr when an application already exists, so the caller owns only an application it
  // caused to be created.
  if (QCoreApplication::instance()) return nullptr;
  static int argc = 1;
  static char name[] = "benchwick-cli";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

void OpenShowOfDataFolder(Tdmod& dm, const QString& data, const QString& show) {
  if (const QString missing = MissingDataFolderParts(data); !missing.isEmpty())
    throw std::runtime_error(data.toStdString() + " is not a data folder (" +
                             missing.toStdString() + "); run benchwick-cli init --data " +
                             data.toStdString() + " first");
  // The root must be set before Startup, which works inside that data folder.
  DataPaths::SetRoot(data);
  const StartupReport report = dm.Startup();
  if (report.status != StartupStatus::kOk)
    throw std::runtime_error(report.message.split(u';').join(u'\n').toStdString());
  // An existing file path is used in absolute form. Any other text is looked up as a name in the
  // shows folder; for example, "spring" becomes FindFile(Shows(), "spring").
  const QString path = QFileInfo::exists(show) ? QFileInfo(show).absoluteFilePath()
                                               : DataPaths::FindFile(DataPaths::Shows(), show);
  if (!QFileInfo::exists(path)) throw std::runtime_error("no show file " + show.toStdString());
  if (OpenShowFile(dm, path).outcome != OpenShowOutcome::kOpened)
    throw std::runtime_error("the show " + path.toStdString() + " could not be opened");
}

namespace {

// Shared tail of WriteRtf and WriteText: status 0 after "wrote PATH", or 1 after the error text.
int Written(const QString& path, bool ok, QString error) {
  if (!ok) {
    // Name the file whatever the writer's own text says.
    if (!error.contains(path)) error = path + QStringLiteral(": ") + error;
    return Fail(error.toStdString());
  }
  std::cout << "wrote " << path.toStdString() << "\n";
  return 0;
}

}  // namespace

int WriteRtf(const QString& path, const QTextDocument& doc) {
  QString error;
  const bool ok = SaveListingRtf(path, doc, &error);
  return Written(path, ok, error);
}

int WriteText(const QString& path, const QString& text) {
  QString error;
  const bool ok = SaveListingText(path, text, &error);
  return Written(path, ok, error);
}

int WritePdf(const QString& path, const QString& title,
             const std::function<bool(QPagedPaintDevice&)>& paint, const std::string* why) {
  // The file is replaced only by a complete document.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return Fail("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  bool painted = false;
  {
    QPdfWriter writer(&file);
    // At 600 dpi, one device unit in `paint` is 1/600 inch.
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Benchwick"));
    writer.setTitle(title);
    painted = paint(writer);
  }
  if (!painted) {
    // Cancelling leaves any earlier file at `path` untouched. A reason supplied through `why`
    // takes precedence over the generic text.
    file.cancelWriting();
    if (why && !why->empty()) return Fail(*why);
    return Fail("the pages could not be written to " + path.toStdString());
  }
  // Commit is the step that replaces `path`. If it fails, the old file stays and status 1 is
  // returned.
  if (!file.commit())
    return Fail("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
  std::cout << "wrote " << path.toStdString() << "\n";
  return 0;
}

}  // namespace bw::cli
