#include "Unit1.h"

#include "Catalogue.h"
#include "Shell.h"
#include "SysUtils.h"
#include "TApplication.h"
#include "TWebBrowser.h"

#include <QTabBar>

TForm1 *Form1 = nullptr;
QString SoftName;

namespace {

const QString kCaptionTitle = QStringLiteral("Morvellan");
const QString kSoftName = QStringLiteral("Velquist");
const QString kMakerHost = QStringLiteral(MORVELLAN_HOST);
const QString kUpdatePrefix = QStringLiteral("http://") + kMakerHost + QStringLiteral("/?v=");

// Module shut-down: the identifier does not outlive the program.
struct Unit1Finalization
{
    ~Unit1Finalization() { SoftName.clear(); }
} finalization;

} // namespace

TForm1::TForm1(QWidget *parent)
    : TForm(parent)
{
    // Fixed size, no maximise button: the layout cannot say so itself. Set
    // before the controls exist, since changing the flags rebuilds the tab
    // order.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The font goes first: the controls made inside the window take it.
    SetFont(QStringLiteral("微软雅黑"), 13);
    setupUi(this);
    // In code, since the layout cannot name the tab bar, which takes the
    // focus for the page control. The first in this order has the focus at
    // start.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, PageControl1->tabBar());
    setTabOrder(PageControl1->tabBar(), ListBox1);
    setTabOrder(ListBox1, WebBrowser1);
    Button1->setFocus();
    ListBox1->addItems(Catalogue::titles());
    Label2->setText(kMakerHost);
    Label2->adjustSize();

    OnCreate = [this](QObject *sender) { FormCreate(sender); };
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(Button1); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(Button2); });
    ListBox1->OnClick = [this](QObject *sender) { ListBox1Click(sender); };
    WebBrowser1->OnNewWindow2 = [this](QObject *sender, TWebBrowser *&ppDisp, WordBool &cancel) {
        WebBrowser1NewWindow2(sender, ppDisp, cancel);
    };
}

TForm1::~TForm1()
{
    // The reference never outlives the window it names.
    if (Form1 == this)
        Form1 = nullptr;
}

void TForm1::FormCreate(QObject *)
{
    SoftName = kSoftName;
    const QString version = Edit_SoftVer->text();
    Form1->setWindowTitle(kCaptionTitle + version);
}

void TForm1::Button1Click(QObject *)
{
    Close();
}

void TForm1::Button2Click(QObject *)
{
    ShellOpenUrl(kUpdatePrefix + SoftName + Edit_SoftVer->text());
}

void TForm1::ListBox1Click(QObject *)
{
    WebBrowser1->Silent = true;
    const QString folder = ExtractFileDir(Application->ExeName());
    const int pageNumber = Catalogue::pageNumber(ListBox1->ItemIndex());
    WebBrowser1->Navigate(Catalogue::pagePath(folder, pageNumber));
}

void TForm1::WebBrowser1NewWindow2(QObject *, TWebBrowser *&, WordBool &Cancel)
{
    Cancel = true;
}
