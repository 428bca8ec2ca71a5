#pragma once

#include "TForm.h"
#include "ui_Unit1.h"

#include <QString>

class TWebBrowser;
struct WordBool;

// The program's only window: the recipe list and page, the About page, the
// update and exit buttons.
class TForm1 final : public TForm, public Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void FormCreate(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void ListBox1Click(QObject *Sender);
    void WebBrowser1NewWindow2(QObject *ASender, TWebBrowser *&ppDisp, WordBool &Cancel);
};

extern TForm1 *Form1;

// The product identifier, set when the window is created.
extern QString SoftName;
