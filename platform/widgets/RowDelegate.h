#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// Rows of one height and as wide as the view: a long text is cut at the
// edge instead of making the view scroll sideways.
class RowDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit RowDelegate(QAbstractItemView *view);

    int rowHeight() const { return m_rowHeight; }
    void setRowHeight(int height) { m_rowHeight = height; }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The item's whole text fits in the row it is shown in.
    bool fits(const QStyleOptionViewItem &option, const QModelIndex &index) const;

private:
    const QAbstractItemView *m_view;
    int m_rowHeight = 19;
};
