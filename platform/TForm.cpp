#include "TForm.h"

#include "widgets/Accessibility.h"

#include <QCloseEvent>

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{
    describeShownControlsOnly("TForm");
}

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
