// Prints the 200 titles, one a line, in the list's order (for the docset
// that Zeal is given).
#include "Catalogue.h"

#include <cstdio>

int main()
{
    std::fputs(qPrintable(Catalogue::titles().join(u'\n')), stdout);
    return 0;
}
