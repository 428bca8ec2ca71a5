/*
 * Draws every tab through the style's push button code and sizes the tabs to match. The size hints
 * add the margins around a button and buttonRect takes them off again, so the two must change
 * together. Painting reads the current tab, focus and pointer position afresh.
 */
#include "ButtonTabBar.h"

#include <QAccessible>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

ButtonTabBar::ButtonTabBar(QWidget *parent)
    : QTabBar(parent)
    , m_buttonLook(new QPushButton(this))
{
    m_buttonLook->hide();
    setDrawBase(false);
    setExpanding(false);
    setUsesScrollButtons(false);
    setAttribute(Qt::WA_Hover);
}

QSize ButtonTabBar::tabSizeHint(int index) const
{
    const int text = fontMetrics().horizontalAdvance(tabText(index));
    const int left = index == 0 ? Margins.left() : 0;
    // Text 30 wide gives a 64 wide button, so the first tab is 4 + 64 + 3 = 71 wide and a later
    // one 67.
    return { left + qMax(64, text + 24) + Margins.right(), Height };
}

QSize ButtonTabBar::minimumTabSizeHint(int index) const
{
    return tabSizeHint(index);
}

void ButtonTabBar::paintEvent(QPaintEvent *)
{
    m_buttonLook->setFont(font());
    // A widget never shown has not been polished yet, and initFrom below reads its palette and
    // font.
    m_buttonLook->ensurePolished();
    QPainter painter(this);
    for (int index = 0; index < count(); ++index) {
        QStyleOptionButton option;
        option.initFrom(m_buttonLook);
        option.rect = buttonRect(index);
        option.text = tabText(index);
        // Replaces the state initFrom took from the hidden button, which knows nothing of the
        // tabs.
        option.state = QStyle::State_Enabled;
        if (index == currentIndex())
            option.state |= QStyle::State_Sunken | QStyle::State_On;
        else
            option.state |= QStyle::State_Raised;
        if (index == currentIndex() && hasFocus())
            option.state |= QStyle::State_HasFocus;
        if (option.rect.contains(mapFromGlobal(QCursor::pos())) && underMouse())
            option.state |= QStyle::State_MouseOver;
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, m_buttonLook);
    }
}

void ButtonTabBar::focusInEvent(QFocusEvent *event)
{
    QTabBar::focusInEvent(event);
    // What has the focus is the tab in front, as a screen reader should say,
    // not the bar (which the toolkit reports once this has run).
    if (!QAccessible::isActive())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The focus or the tabs may have gone before the queued call runs.
            if (!hasFocus() || currentIndex() < 0)
                return;
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(currentIndex());
            QAccessible::updateAccessibility(&focus);
        },
        Qt::QueuedConnection);
}

QRect ButtonTabBar::buttonRect(int index) const
{
    QRect rect = tabRect(index);
    // A tab 37 high leaves a button of 37 - 5 - 9 = 23.
    rect.adjust(
        index == 0 ? Margins.left() : 0, Margins.top(), -Margins.right(), -Margins.bottom());
    return rect;
}
