/*
 * Replaces the tab bar with a ButtonTabBar when the style becomes Buttons.
 */
#include "TPageControl.h"

#include "widgets/Accessibility.h"
#include "widgets/ButtonTabBar.h"

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{
    describePageControls();
}

void TPageControl::setTabStyle(TabStyle style)
{
    if (m_tabStyle == style)
        return;
    m_tabStyle = style;
    if (style == Buttons) {
        // Qt wants a tab bar set before the first page is added, so the style must be chosen
        // earlier.
        setTabBar(new ButtonTabBar(this));
        // Buttons stand above pages without a frame.
        setDocumentMode(true);
    }
}
