// Compiled into every widget test program: its texts are laid out in the font the program
// shows, put in place as the test's application starts, as the program's own start-up does.

#include "ruriduziz/output/font.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>

namespace {

void program_font()
{
    ruriduziz::use_program_font();
    QGuiApplication::setFont(QFont(ruriduziz::FONT, 10));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(program_font)
