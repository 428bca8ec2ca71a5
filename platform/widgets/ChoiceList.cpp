#include "ChoiceList.h"

#include "RowDelegate.h"
#include "SpokenText.h"
#include "TypeToSelect.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <utility>

ChoiceList::ChoiceList(QWidget *parent)
    : QListWidget(parent)
    , m_typeToSelect(std::make_unique<TypeToSelect>(SearchPause))
    , m_rows(new RowDelegate(this))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    setItemDelegate(m_rows);
    // The title's own characters up to the edge, never an ellipsis.
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Titles are found by what an input method commits.
    setAttribute(Qt::WA_InputMethodEnabled);
    speakItemsAsMeant(this);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (selectedRow() >= 0)
            emit chosen();
    });
}

ChoiceList::~ChoiceList() = default;

int ChoiceList::selectedRow() const
{
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

int ChoiceList::itemHeight() const
{
    return m_rows->rowHeight();
}

void ChoiceList::setItemHeight(int height)
{
    m_rows->setRowHeight(height);
    doItemsLayout();
}

void ChoiceList::setAlignLeft(bool align)
{
    if (m_alignLeft == align)
        return;
    m_alignLeft = align;
    if (parentWidget())
        parentWidget()->installEventFilter(this);
    fillParentHeight();
}

void ChoiceList::fillParentHeight()
{
    if (m_alignLeft && parentWidget())
        setGeometry(0, 0, width(), parentWidget()->height());
}

bool ChoiceList::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange && m_alignLeft && parentWidget()) {
        parentWidget()->installEventFilter(this);
        fillParentHeight();
    }
    return QListWidget::event(event);
}

bool ChoiceList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        fillParentHeight();
    return QListWidget::eventFilter(watched, event);
}

void ChoiceList::keyboardSearch(const QString &text)
{
    selectFirstMatch(m_typeToSelect->type(text));
}

QVariant ChoiceList::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle: {
        // The candidate window opens at the current title, or at the top.
        const QModelIndex current = currentIndex();
        const QRect row = current.isValid() ? visualRect(current)
                                            : QRect(0, 0, viewport()->width(), itemHeight());
        return QRect(viewport()->mapTo(this, row.topLeft()), row.size());
    }
    case Qt::ImHints:
        return int(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    default:
        return QListWidget::inputMethodQuery(query);
    }
}

bool ChoiceList::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = indexAt(help->pos());
        if (index.isValid()) {
            QStyleOptionViewItem option;
            initViewItemOption(&option);
            option.rect = visualRect(index);
            if (!m_rows->fits(option, index)) {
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

void ChoiceList::inputMethodEvent(QInputMethodEvent *event)
{
    // Only committed text searches; what is still being composed does not.
    if (!event->commitString().isEmpty())
        keyboardSearch(event->commitString());
    // Where the candidate window goes, told again while a word is composed:
    // Debian 13's ibus panel (Qt 6.8) draws it at the screen's corner until
    // then, and told once more it does no harm elsewhere.
    else if (!event->preeditString().isEmpty())
        QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
    event->accept();
}

void ChoiceList::keyPressEvent(QKeyEvent *event)
{
    const auto commandModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (event->key() == Qt::Key_Backspace && !(event->modifiers() & commandModifiers)) {
        selectFirstMatch(m_typeToSelect->takeBack());
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void ChoiceList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    m_pressedChosenRow = pressed.isValid() && pressed.row() == selectedRow() ? pressed.row() : -1;
    QListWidget::mousePressEvent(event);
}

void ChoiceList::mouseReleaseEvent(QMouseEvent *event)
{
    QListWidget::mouseReleaseEvent(event);
    const QModelIndex released = indexAt(event->position().toPoint());
    // A click on the one already chosen chooses it again: the selection
    // does not change, the choice does.
    const int pressedChosenRow = std::exchange(m_pressedChosenRow, -1);
    if (event->button() == Qt::LeftButton && pressedChosenRow >= 0 && released.isValid()
        && released.row() == pressedChosenRow && pressedChosenRow == selectedRow())
        emit chosen();
}

void ChoiceList::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void ChoiceList::focusInEvent(QFocusEvent *event)
{
    const bool hadCurrent = currentIndex().isValid();
    QListWidget::focusInEvent(event);
    // Taking the focus picks no item: with nothing chosen yet, the first key
    // press chooses, Down included.
    if (!hadCurrent && selectedRow() < 0)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void ChoiceList::currentChanged(const QModelIndex &current, const QModelIndex &previous)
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

QModelIndex ChoiceList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // With no current item Qt answers every move with the first one; End
    // still goes to the last.
    if (!currentIndex().isValid() && action == MoveEnd && count() > 0)
        return model()->index(count() - 1, 0);
    return QListWidget::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags ChoiceList::selectionCommand(
    const QModelIndex &index, const QEvent *event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl+click or Ctrl+Space on the chosen title would leave none chosen.
    if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)
        && selectionModel()->isSelected(index))
        return QItemSelectionModel::NoUpdate;
    return command;
}

void ChoiceList::selectFirstMatch(const QString &search)
{
    for (int row = 0; row < count(); ++row) {
        if (item(row)->text().startsWith(search, Qt::CaseInsensitive)) {
            scrollToItem(item(row));
            if (row == selectedRow()) {
                // Chosen again: the selection does not change, the choice does.
                emit chosen();
                return;
            }
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            return;
        }
    }
}
