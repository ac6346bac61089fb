// Where the program's save dialogs start and the name they propose. Files the secretary saves
// (catalogs as PDF or RTF, listings) belong with the user's documents, not in the program's data
// folder: a dialog starts in the folder used last (remembered in the settings file as
// "Preferences" LastSaveFolder), else in the XDG Documents folder, and proposes a name that says
// which show and product it is ("TST-00001 Breed catalog.pdf").
#pragma once

#include <QString>

#include <optional>

#include "data/data_module.h"
#include "data/ini_file.h"
#include "data/user_prompt.h"

namespace bw {

// The user's documents folder (XDG_DOCUMENTS_DIR, else ~/Documents); the home folder when that
// folder does not exist.
QString DocumentsFolder();

// The folder remembered by the last save when it still exists; otherwise DocumentsFolder().
QString SaveFolder(const IniStore& ini);
// Remembers the folder of `chosen_file` for the next save dialog. False when the settings file
// could not be written (the save itself is not affected).
bool RememberSaveFolder(IniStore& ini, const QString& chosen_file);

// "TST-00001": the club ID and the show number in 5 digits; empty when no show is named (blank
// club ID or show number 0).
QString ShowIdText(const QString& club_id, int show_number);
QString ShowIdText(const ShowState& show);

// The show ID of the show open in the main window, for screens that do not hold the data module
// (the listing window). Set by the main window when a show is opened, cleared when it closes.
void SetOpenShowId(const QString& show_id);
QString OpenShowId();

// show ID + " " + product + "." + extension, characters a file name cannot hold ("/", "\", ":",
// "*", "?", '"', "<", ">", "|", control characters) turned into "-". Without a show ID the name is
// the product alone; an empty product gives "Benchwick". `extension` with or without its dot.
QString ProposedSaveName(const QString& show_id, const QString& product, const QString& extension);

// A save request starting in SaveFolder(SettingsFile()) with the proposed name as a full path.
FileRequest SaveFileRequest(const QString& title, const QString& filter, const QString& extension,
                            const QString& product, const QString& show_id);

// ChooseFile for a save request; the chosen file's folder is remembered for the next dialog.
std::optional<QString> ChooseSaveFile(const FileRequest& request);

}  // namespace bw
