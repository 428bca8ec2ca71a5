/*
 * Walks the circular focus chain from a control until a widget qualifies or the walk is back at
 * its start.
 */
#include "FocusChain.h"

#include <QWidget>

bool focusNextOutside(QWidget *control, bool next)
{
    QWidget *candidate = control;
    do {
        candidate = next ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
        // A widget with a focus proxy is passed over, since setFocus would land on the proxy.
        const bool takesTab = (candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled()
            && candidate->isVisibleTo(control->window()) && !candidate->focusProxy()
            && !control->isAncestorOf(candidate) && candidate->window() == control->window();
        if (takesTab) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    } while (candidate != control);
    return false;
}
