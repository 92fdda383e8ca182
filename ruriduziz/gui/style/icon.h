#pragma once

// The program's icon, painted at run time: a blue rounded square with a 3 × 3 grid of pastel
// and white tiles.

#include <QIcon>
#include <QPixmap>

namespace ruriduziz {

QPixmap icon_pixmap(int size = 64);
QIcon app_icon();

} // namespace ruriduziz
