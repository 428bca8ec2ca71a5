/*
 * Lets Qt handle the close event first and emits closed only if it is still accepted, so a refused
 * close goes unannounced.
 */
#include "TForm.h"

#include "widgets/Accessibility.h"
#include "widgets/WindowFont.h"

#include <QCloseEvent>

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{
    describeShownControlsOnly(staticMetaObject);
}

void TForm::SetFont(const QString &Name, int Height)
{
    setFont(windowFont(Name, Height));
}

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
