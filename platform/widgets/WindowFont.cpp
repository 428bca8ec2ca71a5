/*
 * Builds the window's font as a list of families in order of preference, and sets fonts on single
 * controls where the font they would get by inheritance is not the one wanted.
 */
#include "WindowFont.h"

#include <QApplication>
#include <QFont>
#include <QWidget>

QFont windowFont(const QString &layoutFace, int pixelSize)
{
    QFont font;
    font.setFamilies(
        { layoutFace, QStringLiteral("Microsoft YaHei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Source Han Sans SC"), QStringLiteral("WenQuanYi Micro Hei"),
            QStringLiteral("Droid Sans Fallback"), QStringLiteral(MORVELLAN_GB18030_FACE) });
    font.setPixelSize(pixelSize);
    return font;
}

void takeParentFont(QWidget *control)
{
    if (!control->parentWidget())
        return;
    const QFont font = control->parentWidget()->font();
    control->setFont(font);
    // findChildren goes down through all descendants, not just direct children; parts made after
    // this call are not reached.
    for (QWidget *part : control->findChildren<QWidget *>())
        part->setFont(font);
}

void keepApplicationFont(QWidget *control)
{
    QFont font = QApplication::font(control);
    font.setResolveMask(QFont::AllPropertiesResolved);
    control->setFont(font);
}
