#pragma once

// The one font family of the window and the printed output. Texts ask for "Segoe UI", the
// family every fixed width of the window and the PDF was laid out for. Where it is not
// installed, fontconfig would put in whatever it finds, a different font on every machine and
// most often a much wider one; so one packaged family of about the same widths, which carries
// every Turkish letter, stands in for it explicitly.

#include <QString>

namespace ruriduziz {

inline const QString FONT = QStringLiteral("Segoe UI");
inline const QString FONT_STAND_IN = QStringLiteral("Carlito");

// Puts `stand_in` in place of `family` for every font resolved from now on, unless `family`
// itself is installed; true when it did. Needs a QGuiApplication.
bool stand_in_for(const QString &family, const QString &stand_in);

// `stand_in_for(FONT, FONT_STAND_IN)`, once per process: the window's start-up and the PDF
// writer both call it, so the screen and the paper show the same letters.
void use_program_font();

} // namespace ruriduziz
