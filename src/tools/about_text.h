// What the About window says: the program, its version, its licence and the Qt it runs on.
#pragma once

#include <QString>

namespace bw {

// The licence line of the About window and the package ("GPL-3.0-or-later").
QString LicenceName();
// The About window's text as HTML: product name, application title, version, licence, the Qt
// version the program was built with and the one it runs on, and the data folder.
QString AboutHtml(const QString& data_folder);

// Where the user's own window places and tool choices are kept (not the data folder's
// gendefs.ini: those belong to this computer's screen, not to the club's data):
// $XDG_CONFIG_HOME/benchwick/benchwick.ini.
QString UserSettingsFile();

}  // namespace bw
