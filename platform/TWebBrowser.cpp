/*
 * Joins a page view to its form through a set of hooks, which the constructor fills and hands to
 * DeferredPageView. The hooks read Silent and OnNewWindow2 at the time of each request, so both
 * may be set after construction. Navigate only passes the path on.
 */
#include "TWebBrowser.h"

#include "web/DeferredPageView.h"
#include "widgets/Accessibility.h"
#include "widgets/FocusChain.h"
#include "widgets/SpokenText.h"

TWebBrowser::TWebBrowser(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    describeFocusHandedOn(staticMetaObject);
    PageView::Hooks hooks;
    hooks.isSilent = [this] { return Silent; };
    hooks.viewForNewWindow = [this]() -> PageView * {
        TWebBrowser *target = nullptr;
        WordBool cancel;
        if (OnNewWindow2)
            OnNewWindow2(this, target, cancel);
        // Null refuses the window: cancelled, no target given, or this very browser named as the
        // target.
        return cancel || !target || target == this ? nullptr : target->m_pages->view();
    };
    hooks.spokenText = spokenText;
    hooks.describeFocusHandedOn = describeFocusHandedOn;
    m_pages = new DeferredPageView(this, std::move(hooks));
}

TWebBrowser::~TWebBrowser() = default;

void TWebBrowser::Navigate(const QString &path)
{
    m_pages->choose(path);
}

bool TWebBrowser::focusNextPrevChild(bool next)
{
    return focusNextOutside(this, next);
}
