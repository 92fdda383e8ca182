#pragma once

// The program's names and the two folders the window works with. The pages propose file names
// in the documents folder, the shell keeps the recovery copy; both live below either of them.

#include <QString>

namespace ruriduziz {

// The program's name: the application name given to Qt, the documents sub-folder, the window
// title and the sidebar's brand.
inline const QString APP_TITLE = QStringLiteral("Tefra Ders Programı");

// The application name of the settings store and the recovery file's stem. `main()` sets it from
// the environment once, after the command line was looked at; tests set it per test.
extern QString SETTINGS_NAME;

// Reads TEFRA_SETTINGS_NAME into SETTINGS_NAME: its value when set (empty counts), else
// "RuridUzizProgrami". The name becomes part of file paths, so a value that is not a plain name
// (a path separator, "..") is not taken and the default name stays.
void read_settings_name();

// Where every file dialog starts: the folder "Tefra Ders Programı" in the user's documents
// folder, created when missing. When it cannot be made, the nearest folder that exists (the
// documents folder, else the home folder), or empty when there is none; never an error, so that
// no dialog and no save fails for want of a starting point.
QString documents_folder();

// Where the recovery copy of unsaved work lives, its folder created when missing. Empty when
// Qt reports no data folder: a copy in the working directory would be found by nobody. An Error
// when the folder cannot be made.
QString recovery_file();

} // namespace ruriduziz
