/*
 * Swaps private-use characters for their standard ones in a copy of the text, and stores that copy
 * as an item's accessible text when it differs from the text shown.
 */
#include "SpokenText.h"

#include <QListWidget>

namespace {

struct Equivalent
{
    char16_t privateUse;
    char32_t standard;
};

// GB18030's private-use characters met in the program's texts, with the
// character Unicode encodes for each.
constexpr Equivalent kEquivalents[] = {
    { u'\uE81F', U'\U0000359E' }, // 㖞, as in 口眼㖞斜
};

} // namespace

QString spokenText(const QString &text)
{
    QString spoken = text;
    for (const Equivalent &equivalent : kEquivalents) {
        // fromUcs4 takes an array with its length, and would give a surrogate pair for a character
        // beyond U+FFFF.
        const char32_t standard[] = { equivalent.standard };
        spoken.replace(QChar(equivalent.privateUse), QString::fromUcs4(standard, 1));
    }
    return spoken;
}

void speakItemsAsMeant(QListWidget *list)
{
    // Call before the list is filled: rows already in it are not visited.
    QObject::connect(list->model(), &QAbstractItemModel::rowsInserted, list,
        [list](const QModelIndex &, int first, int last) {
            for (int row = first; row <= last; ++row) {
                QListWidgetItem *item = list->item(row);
                const QString spoken = spokenText(item->text());
                if (spoken != item->text())
                    item->setData(Qt::AccessibleTextRole, spoken);
            }
        });
}
