#include "TListBox.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Rows of the list's height and as wide as the list: a long title is cut
// at the edge instead of making the list scroll sideways.
class RowDelegate final : public QStyledItemDelegate
{
public:
    explicit RowDelegate(TListBox *list)
        : QStyledItemDelegate(list)
        , m_list(list)
    { }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return { m_list->viewport()->width(), m_list->itemHeight() };
    }

    bool Fits(const QStyleOptionViewItem &option, const QModelIndex &index) const
    {
        return QStyledItemDelegate::sizeHint(option, index).width() <= option.rect.width();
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
    setItemDelegate(new RowDelegate(this));
    // The title's own characters up to the edge, never an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Titles are found by what an input method commits.
    setAttribute(Qt::WA_InputMethodEnabled);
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

void TListBox::setAlignLeft(bool align)
{
    if (m_alignLeft == align)
        return;
    m_alignLeft = align;
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    FillParentHeight();
}

void TListBox::FillParentHeight()
{
    if (m_alignLeft && parentWidget())
        setGeometry(0, 0, width(), parentWidget()->height());
}

bool TListBox::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange && m_alignLeft && parentWidget()) {
        parentWidget()->installEventFilter(this);
        FillParentHeight();
    }
    return QListWidget::event(event);
}

bool TListBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        FillParentHeight();
    return QListWidget::eventFilter(watched, event);
}

void TListBox::keyboardSearch(const QString &text)
{
    ContinueSearch();
    m_search += text;
    SelectFirstMatch();
}

QVariant TListBox::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        // The candidate window opens at the current title, or at the top.
        const QModelIndex current = currentIndex();
        const QRect row = current.isValid() ? visualRect(current)
                                            : QRect(0, 0, viewport()->width(), m_itemHeight);
        return QRect(viewport()->mapTo(this, row.topLeft()), row.size());
    }
    case Qt::ImHints:
        return int(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    default:
        return QListWidget::inputMethodQuery(query);
    }
}

bool TListBox::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = visualRect(index);
            if (!static_cast<RowDelegate *>(itemDelegate())->Fits(option, index)) {
                QToolTip::showText(
                    help->globalPos(), index.data().toString(), viewport(), option.rect);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QListWidget::viewportEvent(event);
}

void TListBox::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text searches; what is still being composed does not.
    if (!event->commitString().isEmpty())
        keyboardSearch(event->commitString());
    event->accept();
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

void TListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // What the item views do, except that they turn input methods off for
    // items that cannot be edited; and turning them off commits the word
    // being composed, a second time when it was the commit that moved here.
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    if (previous.isValid())
        update(previous);
    if (current.isValid() && isVisible()) {
        if (hasAutoScroll())
            scrollTo(current);
        update(current);
    }
    // The candidate window follows the current title.
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

QModelIndex TListBox::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // With no current item Qt answers every move with the first one; End
    // still goes to the last.
    if (!currentIndex().isValid() && action == MoveEnd && count() > 0)
        return model()->index(count() - 1, 0);
    return QListWidget::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags TListBox::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl+click or Ctrl+Space on the chosen title would leave none chosen.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)
        && selectionModel()->isSelected(index))
        return QItemSelectionModel::NoUpdate;
    return command;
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
            scrollToItem(item(row));
            if (row == ItemIndex()) {
                // Chosen again: the selection does not change, the choice does.
                if (OnClick)
                    OnClick(this);
                return;
            }
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}
