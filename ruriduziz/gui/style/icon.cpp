/*
 * Paints the program's icon at any square size from a drawing laid out on 64 units.
 */
#include "ruriduziz/gui/style/icon.h"

#include <QPainter>

namespace ruriduziz {

QPixmap icon_pixmap(int size)
{
    static const char *const tiles[9] = {"#F8C9C4", "#FCEB9F", "#CFE9A9", "#A9DDEE", "white",
                                         "#CFC3F2", "white",   "#FBD9A8", "#AEE3CF"};
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The drawing is laid out on 64 units.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(QStringLiteral("#2F5FD0")));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 13, 13);
    for (int i = 0; i < 9; ++i) {
        p.setBrush(QColor(QLatin1String(tiles[i])));
        // Tile i sits in column i % 3 and row i / 3, 15 units apart. The last column spans 41 to
        // 53, leaving 9 units to the square's edge at 62, the same margin as on the left.
        p.drawRoundedRect(QRectF(11 + (i % 3) * 15, 11 + (i / 3) * 15, 12, 12), 3, 3);
    }
    p.end();
    return pm;
}

QIcon app_icon()
{
    return QIcon(icon_pixmap());
}

} // namespace ruriduziz
