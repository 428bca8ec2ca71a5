#include "TForm.h"

#include <QCloseEvent>

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{ }

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (event->isAccepted())
        emit closed();
}
