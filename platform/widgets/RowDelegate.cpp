#include "RowDelegate.h"

#include <QAbstractItemView>

RowDelegate::RowDelegate(QAbstractItemView *view, int rowHeight)
    : QStyledItemDelegate(view)
    , m_view(view)
    , m_rowHeight(rowHeight)
{ }

QSize RowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return { m_view->viewport()->width(), m_rowHeight };
}

bool RowDelegate::fits(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QStyledItemDelegate::sizeHint(option, index).width() <= option.rect.width();
}
