#pragma once

#include <QWidget>

#include <functional>

class QObject;

// Base of the program's windows: carries the OnCreate event and ends the
// message loop when the main form closes.
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    std::function<void(QObject *Sender)> OnCreate;

    void Close() { close(); }

protected:
    void closeEvent(QCloseEvent *event) override;
};
