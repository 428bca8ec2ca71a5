#pragma once

#include <QString>
#include <QStringList>

// The fixed list of recipe titles and the rules that tie a title to its page
// file. Titles never change at run time; the position in the list is the key.
namespace Catalogue {

// All titles in stored order; never sort them, the order is the page number.
QStringList titles();

// Page number of a 0-based list position.
int pageNumber(int itemIndex);

// "medic_wine" + N + ".html", N in decimal without leading zeros.
QString pageFileName(int pageNumber);

// <exeFolder>/txt/medic_wineN.html with exactly one separator between the
// folder and "txt", whatever separators the folder ends with. Empty when the
// folder is empty.
QString pagePath(const QString &exeFolder, int pageNumber);

} // namespace Catalogue
