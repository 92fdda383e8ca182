#include "ruriduziz/gui/common/typed_value.h"

#include <QAbstractSpinBox>
#include <QWidget>

namespace ruriduziz {

QAbstractSpinBox *focused_number_box(const QWidget *window)
{
    if (!window)
        return nullptr;
    // The focus sits on the box's line edit, the box's focus proxy: the box is an ancestor.
    for (QWidget *w = window->focusWidget(); w; w = w->parentWidget()) {
        if (auto *box = qobject_cast<QAbstractSpinBox *>(w))
            return box->isReadOnly() ? nullptr : box;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

void take_typed_value(const QWidget *window)
{
    if (QAbstractSpinBox *box = focused_number_box(window))
        box->interpretText();
}

} // namespace ruriduziz
