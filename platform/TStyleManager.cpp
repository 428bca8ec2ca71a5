/*
 * Looks the package up by name and applies it only once found, so a failed lookup leaves the
 * current look as it was.
 */
#include "TStyleManager.h"

#include "style/StylePackage.h"

#include <QMessageBox>

bool TStyleManager::TrySetStyle(const QString &name, bool ShowErrorDialog)
{
    const auto package = StylePackage::find(name);
    if (!package) {
        if (ShowErrorDialog) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                QStringLiteral("Style '%1' not found").arg(name), QMessageBox::Close);
            box.exec();
        }
        return false;
    }
    package->apply();
    return true;
}
