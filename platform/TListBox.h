#pragma once

#include "widgets/ChoiceList.h"

#include <functional>

// The list box: OnClick runs whenever the user changes the selection (by
// mouse, keys or typed text), ItemIndex is the selected row.
class TListBox final : public ChoiceList
{
    Q_OBJECT

public:
    explicit TListBox(QWidget *parent = nullptr);

    std::function<void(QObject *Sender)> OnClick;

    // The selected row, or -1.
    int ItemIndex() const { return selectedRow(); }
};
