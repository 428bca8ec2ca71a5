/*
 * Relays the chosen signal to whatever OnClick holds at that moment.
 */
#include "TListBox.h"

TListBox::TListBox(QWidget *parent)
    : ChoiceList(parent)
{
    connect(this, &ChoiceList::chosen, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}
