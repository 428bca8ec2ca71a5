/*
 * Gives rows the viewport's width and one height.
 */
#include "RowDelegate.h"

#include <QAbstractItemView>

RowDelegate::RowDelegate(QAbstractItemView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{ }

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return { m_view->viewport()->width(), m_rowHeight };
}

bool RowDelegate::fits(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Asks the base class, because the override above returns the viewport's width whatever the
    // text.
    return QStyledItemDelegate::sizeHint(option, index).width() <= option.rect.width();
}
