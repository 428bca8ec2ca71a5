#pragma once

#include <QString>

// Visual styles carried as compressed packages among the resources under
// ":/VCLSTYLE/". A package holds a style name, a palette and a style sheet.
class TStyleManager final
{
public:
    // Makes the named style (matched without regard to case) the look of
    // every window. Returns false when no usable package has that name; a
    // damaged package counts as absent. With ShowErrorDialog a box says so
    // before the function returns.
    static bool TrySetStyle(const QString &name, bool ShowErrorDialog = true);
};
