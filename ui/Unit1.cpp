#include "Unit1.h"

#include "Catalogue.h"
#include "Shell.h"
#include "SysUtils.h"
#include "TApplication.h"
#include "TWebBrowser.h"

#include <QFont>
#include <QTabBar>

TForm1 *Form1 = nullptr;
QString SoftName;

namespace {

const QString kCaptionTitle = QStringLiteral("Morvellan");
const QString kSoftName = QStringLiteral("Velquist");
const QString kMakerHost = QStringLiteral(MORVELLAN_HOST);
const QString kUpdatePrefix = QStringLiteral("http://") + kMakerHost + QStringLiteral("/?v=");

// The layout's face where it is installed, then CJK faces that Linux
// systems carry, so that every title renders. Last a face made for GB18030,
// which draws the characters that standard placed among the private-use
// code points (U+E81F in titles 79, 113 and 132); the faces before it have
// none there, so it draws those and nothing else.
QFont WindowFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei"),
        QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Source Han Sans SC"),
        QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Droid Sans Fallback"),
        QStringLiteral("AR PL UMing CN") });
    font.setPixelSize(13);
    return font;
}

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
    // Under a style sheet a control takes its parent's font only when it is
    // made inside it: the font goes first, and again to the page control's
    // pages, which the layout makes apart and hands over later.
    setFont(WindowFont());
    setupUi(this);
    for (QWidget *control : PageControl1->findChildren<QWidget *>())
        control->setFont(font());
    // In code, since the layout cannot name the tab bar, which takes the
    // focus for the page control. The first in this order has the focus at
    // start.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, PageControl1->tabBar());
    setTabOrder(PageControl1->tabBar(), ListBox1);
    setTabOrder(ListBox1, WebBrowser1);
    Button1->setFocus();
    ListBox1->addItems(Catalogue::Titles());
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
    const int pageNumber = Catalogue::PageNumber(ListBox1->ItemIndex());
    WebBrowser1->Navigate(Catalogue::PagePath(folder, pageNumber));
}

void TForm1::WebBrowser1NewWindow2(QObject *, TWebBrowser *&, WordBool &Cancel)
{
    Cancel = true;
}
