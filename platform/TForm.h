#pragma once

#include <QWidget>

#include <functional>

class QObject;

// Base of the program's windows: carries the OnCreate event, says when it
// has closed, and keeps the size the layout gives it (the window cannot be
// resized by the user).
class TForm : public QWidget
{
    Q_OBJECT

public:
    explicit TForm(QWidget *parent = nullptr);

    std::function<void(QObject *Sender)> OnCreate;

    void Close() { close(); }

    // The form's font as its layout names it, a face and a height in
    // pixels; the controls made in it take it. CJK faces stand in for what
    // the face lacks, or where it is not installed.
    void SetFont(const QString &Name, int Height);

signals:
    // The form has closed (not merely been asked to).
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;
};
