#pragma once

// What the classes, teachers and subjects steps share on top of the list-and-detail frame:
// reading a typed or pasted list of names, deleting the current record after a question, and
// the buttons of their small dialogs.

#include "ruriduziz/gui/pages/list_detail_page.h"

#include <QSet>
#include <QStringList>

class QDialog;
class QDialogButtonBox;

namespace ruriduziz {

// The names of a typed list: line breaks count as commas, each piece is trimmed and empty
// pieces are skipped.
QStringList split_names(const QString &text);

// The short name to store when a record's name or short name was edited: while the stored short
// is still `shorten` of the stored name and the field still shows it, it follows the new name;
// otherwise it is what the field shows.
QString following_short(const QString &stored_name, const QString &stored_short,
                        const QString &new_name, const QString &field,
                        QString (*shorten)(const QString &));

// A dialog's two buttons, an accepting one with `accept_text` and "Vazgeç", wired to accept
// and reject.
QDialogButtonBox *dialog_buttons(QDialog *dialog, const QString &accept_text);

template <typename T> class DataListPage : public RecordListPage<T>
{
public:
    using RecordListPage<T>::RecordListPage;

protected:
    // Adds, through add(name), each typed name that no record of the list has yet, once.
    // Names are compared exactly: letter case and inner blanks count.
    template <typename Add> void add_new_names(const QString &text, Add add)
    {
        QSet<QString> taken;
        for (const T &item : this->items())
            taken.insert(item.name);
        for (const QString &name : split_names(text))
            if (!taken.contains(name)) {
                add(name);
                taken.insert(name);
            }
    }

    // Asks `title` with the current record's name followed by `question`; on "Evet" removes
    // the record, refreshes the list (the row number stays) and reports the edit.
    void delete_current(const QString &title, const QString &question,
                        void (Project::*remove)(const T &))
    {
        const T *item = this->current();
        if (!item || !ask(this, title, item->name + question))
            return;
        // The question ran an event loop: look the record up again.
        item = this->current();
        if (!item)
            return;
        Project &project = *this->pr;
        (project.*remove)(*item);
        this->refresh();
        emit this->edited();
    }
};

} // namespace ruriduziz
