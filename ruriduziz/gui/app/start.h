#pragma once

// How the window starts: the project file named on the command line, and `main()`, which builds
// the application and the main window and runs the event loop.

#include <QString>
#include <QStringList>

namespace ruriduziz {

// The project file named on the command line (the whole argument list, the program first): the
// first argument when it ends in ".tfr" in any letter case and names an existing entry.
QString file_argument(const QStringList &args);

// Loads Qt's own Turkish texts for its boxes, dialogs and menus; false when the catalogue is
// not installed.
bool install_qt_translation();

// The window's start-up; the event loop's result.
int main(int argc, char **argv);

} // namespace ruriduziz
