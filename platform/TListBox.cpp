#include "TListBox.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>

namespace {

class FixedHeightDelegate final : public QStyledItemDelegate
{
public:
    explicit FixedHeightDelegate(TListBox *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return { QStyledItemDelegate::sizeHint(option, index).width(), m_list->itemHeight() };
    }

private:
    const TListBox *m_list;
};

} // namespace

TListBox::TListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (ItemIndex() >= 0 && OnClick)
            OnClick(this);
    });
}

int TListBox::ItemIndex() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void TListBox::setItemHeight(int height)
{
    m_itemHeight = height;
    doItemsLayout();
}

void TListBox::keyboardSearch(const QString &text)
{
    ContinueSearch();
    m_search += text;
    SelectFirstMatch();
}

void TListBox::keyPressEvent(QKeyEvent *event)
{
    const auto commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & commandModifiers)) {
        ContinueSearch();
        m_search.chop(1);
        SelectFirstMatch();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TListBox::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    // Taking the focus picks no item: with nothing chosen yet, the first key
    // press chooses, Down included.
    if (!hadCurrent && ItemIndex() < 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

QModelIndex TListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // With no current item Qt answers every move with the first one; End
    // still goes to the last.
    if (!currentIndex().isValid() && action == MoveEnd && count() > 0)
        return model()->index(count() - 1, 0);
    return QListWidget::moveCursor(action, modifiers);
}

void TListBox::ContinueSearch()
{
    // A pause starts a new search.
    if (!m_sinceLastKey.isValid() || m_sinceLastKey.elapsed() >= SearchPause)
        m_search.clear();
    m_sinceLastKey.start();
}

void TListBox::SelectFirstMatch()
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().startsWith(m_search, Qt::CaseInsensitive)) {
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            scrollToItem(item(row));
            return;
        }
    }
}
