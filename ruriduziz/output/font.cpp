#include "ruriduziz/output/font.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace ruriduziz {

bool stand_in_for(const QString &family, const QString &stand_in)
{
    if (QFontDatabase::hasFamily(family))
        return false;
    // A substitute is tried only after the family itself, before the system's own guess.
    if (!QFont::substitutes(family).contains(stand_in))
        QFont::insertSubstitution(family, stand_in);
    return true;
}

void use_program_font()
{
    static const bool once = (stand_in_for(FONT, FONT_STAND_IN), true);
    Q_UNUSED(once);
}

} // namespace ruriduziz
