/*
 * Swaps in the button tab bar on request and applies takeParentFont to that bar and each inserted
 * page.
 */
#include "PageTabWidget.h"

#include "Accessibility.h"
#include "ButtonTabBar.h"
#include "WindowFont.h"

PageTabWidget::PageTabWidget(QWidget *parent)
    : QTabWidget(parent)
{
    describeControls();
}

void PageTabWidget::setTabStyle(TabStyle style)
{
    if (m_tabStyle == style)
        return;
    m_tabStyle = style;
    if (style == Buttons) {
        // Qt wants the bar set before any tab is added.
        setTabBar(new ButtonTabBar(this));
        takeParentFont(tabBar());
        // Buttons stand above pages without a frame.
        setDocumentMode(true);
    }
}

void PageTabWidget::tabInserted(int index)
{
    QTabWidget::tabInserted(index);
    takeParentFont(widget(index));
}
