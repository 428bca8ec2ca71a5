#include "TStyleManager.h"

#include "style/DottedFocusStyle.h"
#include "style/StylePackage.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMessageBox>

namespace {

std::optional<StylePackage> FindPackage(const QString &name)
{
    QDirIterator it(QStringLiteral(":/VCLSTYLE"), QDir::Files);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto package = StylePackage::read(file.readAll());
        if (package && package->name.compare(name, Qt::CaseInsensitive) == 0)
            return package;
    }
    return std::nullopt;
}

} // namespace

bool TStyleManager::TrySetStyle(const QString &name, bool ShowErrorDialog)
{
    const auto package = FindPackage(name);
    if (!package) {
        if (ShowErrorDialog) {
            QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                QStringLiteral("Style '%1' not found").arg(name), QMessageBox::Close);
            box.exec();
        }
        return false;
    }
    QApplication::setStyle(new DottedFocusStyle);
    QApplication::setPalette(package->palette);
    qApp->setStyleSheet(package->styleSheet);
    return true;
}
