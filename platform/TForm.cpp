#include "TForm.h"

#include "TApplication.h"

#include <QCloseEvent>
#include <QCoreApplication>

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{ }

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Another top-level window (an error box, say) must not keep the program
    // running once the main form is gone.
    if (event->isAccepted() && Application && Application->MainForm() == this)
        QCoreApplication::quit();
}
