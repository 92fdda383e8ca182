/*
 * Holds the free helpers the list steps share: splitting a typed list of names, choosing the short
 * name to store after an edit, and making a dialog's accept and cancel buttons.
 */
#include "ruriduziz/gui/pages/data_list_page.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace ruriduziz {

QStringList split_names(const QString &text)
{
    QString joined = text;
    // Example: "a\nb, ,c" becomes "a,b, ,c" and gives a, b, c.
    joined.replace(QLatin1Char('\n'), QLatin1Char(','));
    QStringList names;
    for (const QString &piece : joined.split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty())
            names.append(piece.trimmed());
    return names;
}

QString following_short(const QString &stored_name, const QString &stored_short,
                        const QString &new_name, const QString &field,
                        QString (*shorten)(const QString &))
{
    // The short follows the new name only while both the stored short and the field still equal
    // shorten of the old name. Once the user typed a short of their own, the field is kept.
    if (stored_short == shorten(stored_name) && field == stored_short)
        return shorten(new_name);
    return field;
}

QDialogButtonBox *dialog_buttons(QDialog *dialog, const QString &accept_text)
{
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(accept_text);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Vazgeç"));
    // These connections make exec() return Accepted or Rejected.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace ruriduziz
