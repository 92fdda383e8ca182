#pragma once

// The look of the whole window: one application style sheet over Qt's Fusion style, selecting
// widgets by class and by object name ("page", "card", "step", ...).

#include <QString>

class QStyle;

namespace ruriduziz {

// Qt's Fusion style, the ground the sheet lies on, with one thing the desktop would otherwise
// decide: the buttons of boxes and dialogs ("Tamam", "İptal", "Aç") carry no pictures. Some
// desktops' themes add them and others do not, and beside the sheet's own buttons they look
// out of place. Owned by the caller (the application, once it is given to it).
QStyle *program_style();

// The complete style sheet: the fixed sheet, then the rules that draw the combo and spin box
// arrows from two small pictures, which this call paints and writes into a private per-user
// folder. Failing to write them never stops the start: the sheet then comes without those rules
// and Qt draws its own arrows.
QString full_style();

// The folder the arrow pictures go to, created for the user alone; empty when no such folder
// can be had.
QString arrow_folder();

} // namespace ruriduziz
