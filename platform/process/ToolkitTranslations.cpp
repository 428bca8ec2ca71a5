/*
 * Loads one translator per catalogue from Qt's own translations folder and installs those found
 * for the system's locale.
 */
#include "ToolkitTranslations.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void installToolkitTranslations(QCoreApplication *application)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : { QStringLiteral("qtbase"), QStringLiteral("qtwebengine") }) {
        auto *translator = new QTranslator(application);
        // For a German locale this tries names such as qtbase_de_DE, then qtbase_de; the
        // application, as parent, owns what is installed.
        if (translator->load(QLocale::system(), catalogue, QStringLiteral("_"), folder)) {
            application->installTranslator(translator);
        } else {
            qCDebug(lcProcess) << "no" << catalogue << "translation for" << QLocale::system().name();
            delete translator;
        }
    }
}
