// Runs from a copy of this binary in a folder whose name has spaces, '#',
// '%' and Chinese characters, started from another working folder (see
// RunRelocated.cmake); the fixture pages go into the page folder beside it.
#include "FormFixture.h"
#include "TWebBrowser.h"
#include "TestSupport.h"
#include "web/LocalFileScheme.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

QString PageFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/txt");
}

QString PagePathOf(int pageNumber)
{
    return PageFolder() + QStringLiteral("/medic_wine%1.html").arg(pageNumber);
}

void WritePage(int pageNumber, const QByteArray &content)
{
    QFile file(PagePathOf(pageNumber));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

QByteArray SimplePage(int pageNumber)
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>page ")
        + QByteArray::number(pageNumber) + QByteArrayLiteral("</title></head><body>")
        + QByteArray::number(pageNumber) + QByteArrayLiteral("</body></html>");
}

// A page whose whole area is one element, so that any click lands on it.
QByteArray FullPage(const QByteArray &element, const QByteArray &script = {})
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                             "<title>hostile</title><style>"
                             "#target{position:fixed;left:0;top:0;width:100%;height:100%;"
                             "display:block;margin:0}</style></head><body>")
        + element + QByteArrayLiteral("<script>") + script
        + QByteArrayLiteral("</script></body></html>");
}

// Answers every request with 401 and keeps what it was sent.
class AuthServer final : public QTcpServer
{
public:
    AuthServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    QByteArray &request = m_pending[socket];
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    requests.append(request);
                    socket->write("HTTP/1.1 401 Unauthorized\r\n"
                                  "WWW-Authenticate: Basic realm=\"recipes\"\r\n"
                                  "Content-Type: text/html\r\nContent-Length: 6\r\n"
                                  "Connection: close\r\n\r\ndenied");
                    socket->disconnectFromHost();
                });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QList<QByteArray> requests;

private:
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace

class TestPageView : public QObject
{
    Q_OBJECT

public slots:
    void recordUrl(const QUrl &url) { m_handedOver.append(url); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void choosingATitleLoadsItsPage_data();
    void choosingATitleLoadsItsPage();
    void arrowKeysLoadEachPagePassedOver();
    void movingKeysLoadTheSelectedPage_data();
    void movingKeysLoadTheSelectedPage();
    void typingSelectsTheFirstMatchingTitle_data();
    void typingSelectsTheFirstMatchingTitle();
    void hostilePagesOpenNothing_data();
    void hostilePagesOpenNothing();
    void leavingAPageThatAsksToStayIsSilent();
    void credentialsAreNeverSent();
    void contextMenuKeepsOnlyWorkingEntries();
    void badPagesShowNoDialog_data();
    void badPagesShowNoDialog();
    void undeclaredEncodingsReadRight_data();
    void undeclaredEncodingsReadRight();
    void newWindowMayBeShownInAnotherBrowser();

private:
    void Choose(int pageNumber);
    void ChooseAndWait(int pageNumber);
    void ClickInPage(Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {});
    QString PageText();

    std::unique_ptr<TForm1> m_form;
    TWebBrowser *m_browser = nullptr;
    QWebEngineView *m_view = nullptr;
    std::unique_ptr<DialogWatcher> m_watcher;
    QList<QUrl> m_requested;
    QList<QUrl> m_handedOver;
    int m_newWindowRequests = 0;
};

void TestPageView::initTestCase()
{
    const QString exeFolder = QCoreApplication::applicationDirPath();
    // Guards the setup itself: the cases below are only worth something from here.
    QVERIFY2(exeFolder.contains(u' ') && exeFolder.contains(u'#') && exeFolder.contains(u'%')
            && exeFolder.contains(QStringLiteral("药酒")),
        qPrintable(exeFolder));
    QVERIFY(QDir::currentPath() != exeFolder);
    for (const char *scheme : { "http", "https", "mailto", "tel", "recipe-app" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "recordUrl");
}

void TestPageView::init()
{
    QDir(PageFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(PageFolder()));
    m_form = MakeForm1();
    m_browser = m_form->WebBrowser1;
    m_view = m_browser->View();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

    // Counts the requests that reach the window's handler, which decides.
    auto handler = m_browser->OnNewWindow2;
    m_browser->OnNewWindow2
        = [this, handler](QObject *sender, TWebBrowser *&ppDisp, WordBool &cancel) {
              ++m_newWindowRequests;
              handler(sender, ppDisp, cancel);
          };
    connect(m_browser->Page(), &QWebEnginePage::loadingChanged, this,
        [this](const QWebEngineLoadingInfo &info) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                m_requested.append(info.url());
        });
    m_watcher = std::make_unique<DialogWatcher>(QList<const QWidget *> { m_form.get() });
}

void TestPageView::cleanup()
{
    for (const SeenDialog &dialog : m_watcher->seen())
        QFAIL(qPrintable(
            QStringLiteral("a window appeared: ") + dialog.className + u' ' + dialog.caption));
    QVERIFY(m_handedOver.isEmpty());
    m_watcher.reset();
    m_form.reset();
    Form1 = nullptr;
    m_requested.clear();
    m_handedOver.clear();
    m_newWindowRequests = 0;
}

void TestPageView::Choose(int pageNumber)
{
    TListBox *list = m_form->ListBox1;
    QListWidgetItem *item = list->item(pageNumber - 1);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

void TestPageView::ChooseAndWait(int pageNumber)
{
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    Choose(pageNumber);
    QVERIFY(loaded.wait(20000));
}

void TestPageView::ClickInPage(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QWidget *surface = m_view->focusProxy();
    QVERIFY(surface);
    QTest::mouseClick(surface, button, modifiers, QPoint(100, 100));
}

QString TestPageView::PageText()
{
    QString text;
    bool done = false;
    m_view->page()->toPlainText([&](const QString &result) {
        text = result;
        done = true;
    });
    [&] { QTRY_VERIFY(done); }();
    return text;
}

void TestPageView::choosingATitleLoadsItsPage_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::newRow("first") << 1;
    QTest::newRow("third") << 3;
    QTest::newRow("last") << 200;
}

void TestPageView::choosingATitleLoadsItsPage()
{
    QFETCH(int, pageNumber);
    WritePage(pageNumber, SimplePage(pageNumber));
    ChooseAndWait(pageNumber);
    QCOMPARE(m_form->ListBox1->ItemIndex(), pageNumber - 1);
    QCOMPARE(m_view->url().path(QUrl::FullyDecoded), PagePathOf(pageNumber));
    QCOMPARE(m_view->title(), QStringLiteral("page %1").arg(pageNumber));
    QCOMPARE(m_requested.size(), 1);
    QCOMPARE(QApplication::focusWidget(), m_form->ListBox1);
}

void TestPageView::arrowKeysLoadEachPagePassedOver()
{
    for (int page = 1; page <= 5; ++page)
        WritePage(page, SimplePage(page));
    ChooseAndWait(1);
    for (int page = 2; page <= 5; ++page) {
        QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(m_view->title(), QStringLiteral("page %1").arg(page));
        QCOMPARE(QApplication::focusWidget(), m_form->ListBox1);
    }
    QCOMPARE(m_requested.size(), 5);
}

void TestPageView::movingKeysLoadTheSelectedPage_data()
{
    QTest::addColumn<int>("startPage"); // 0: nothing selected yet
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedPage"); // 0: any other page than the start
    QTest::newRow("Down with nothing selected") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("End with nothing selected") << 0 << int(Qt::Key_End) << 200;
    QTest::newRow("Up") << 3 << int(Qt::Key_Up) << 2;
    QTest::newRow("Page Down") << 1 << int(Qt::Key_PageDown) << 0;
    QTest::newRow("Page Up") << 200 << int(Qt::Key_PageUp) << 0;
    QTest::newRow("End") << 3 << int(Qt::Key_End) << 200;
    QTest::newRow("Home") << 5 << int(Qt::Key_Home) << 1;
}

void TestPageView::movingKeysLoadTheSelectedPage()
{
    QFETCH(int, startPage);
    QFETCH(int, key);
    QFETCH(int, expectedPage);
    TListBox *list = m_form->ListBox1;
    if (startPage > 0) {
        ChooseAndWait(startPage);
    } else {
        // As a user gets there: Tab from the page control's tab bar.
        m_form->PageControl1->tabBar()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
    }
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    QTest::keyClick(list, Qt::Key(key));
    QVERIFY(loaded.wait(20000));
    const int shown = list->ItemIndex() + 1;
    if (expectedPage > 0)
        QCOMPARE(shown, expectedPage);
    else
        QVERIFY(shown != startPage);
    QCOMPARE(m_view->url(), LocalFileScheme::UrlForPath(PagePathOf(shown)));
    QCOMPARE(QApplication::focusWidget(), list);
}

void TestPageView::typingSelectsTheFirstMatchingTitle_data()
{
    // Steps: "key:<text>" a typed key, "ime:<text>" text committed by an
    // input method, "bs" Backspace, "pause" longer than the search pause.
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<QList<int>>("selectedPages");

    const auto steps = [](std::initializer_list<const char *> list) {
        QStringList result;
        for (const char *step : list)
            result.append(QString::fromUtf8(step));
        return result;
    };
    QTest::newRow("one character") << 0 << steps({ "key:艾" }) << 5 << QList<int> { 5 };
    QTest::newRow("several within the pause")
        << 0 << steps({ "key:艾", "key:叶" }) << 6 << QList<int> { 5, 6 };
    QTest::newRow("a pause starts afresh")
        << 0 << steps({ "key:艾", "pause", "key:阿" }) << 3 << QList<int> { 5, 3 };
    QTest::newRow("Backspace takes one back")
        << 0 << steps({ "key:艾", "key:叶", "bs" }) << 5 << QList<int> { 5, 6, 5 };
    QTest::newRow("Backspace to empty selects the first")
        << 0 << steps({ "key:艾", "bs" }) << 1 << QList<int> { 5, 1 };
    QTest::newRow("no match changes nothing")
        << 0 << steps({ "key:阿", "key:鬼", "key:神" }) << 3 << QList<int> { 3 };
    QTest::newRow("committed by an input method")
        << 0 << steps({ "ime:阿胶酒方" }) << 4 << QList<int> { 4 };
    QTest::newRow("input method, then a key")
        << 0 << steps({ "ime:白术", "key:酒" }) << 28 << QList<int> { 28 };
    QTest::newRow("book title") << 0 << steps({ "ime:《太" }) << 2 << QList<int> { 2 };
    QTest::newRow("searches from the top, not after the selection")
        << 40 << steps({ "key:阿" }) << 3 << QList<int> { 3 };
}

void TestPageView::typingSelectsTheFirstMatchingTitle()
{
    QFETCH(int, startPage);
    QFETCH(QStringList, steps);
    QFETCH(int, expectedPage);
    QFETCH(QList<int>, selectedPages);

    TListBox *list = m_form->ListBox1;
    list->setFocus();
    if (startPage > 0)
        ChooseAndWait(startPage);
    QList<int> selected;
    QObject recording; // ends the recording with this function
    connect(list, &QListWidget::itemSelectionChanged, &recording,
        [&] { selected.append(list->ItemIndex() + 1); });
    for (const QString &step : steps) {
        if (step == u"pause") {
            QTest::qWait(TListBox::SearchPause + 150);
        } else if (step == u"bs") {
            QTest::keyClick(list, Qt::Key_Backspace);
        } else if (step.startsWith(u"key:")) {
            // A key whose text is a Chinese character, as some input methods send.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, step.mid(4));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, step.mid(4));
            QApplication::sendEvent(list, &press);
            QApplication::sendEvent(list, &release);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(step.mid(4));
            QApplication::sendEvent(list, &commit);
        }
    }
    QCOMPARE(selected, selectedPages);
    QCOMPARE(list->ItemIndex(), expectedPage - 1);
    // Each change ran the handler; the last one's page is what shows.
    QTRY_COMPARE(m_view->url(), LocalFileScheme::UrlForPath(PagePathOf(expectedPage)));
}

void TestPageView::hostilePagesOpenNothing_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("button"); // 0: no click
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<bool>("asksForWindow");

    const QByteArray link = "<a id=\"target\" href=\"medic_wine2.html\">link</a>";
    const QByteArray ready = "document.title='ready';";
    const int left = Qt::LeftButton;
    QTest::newRow("alert") << FullPage({}, "alert('hi'); document.title='after alert';") << 0 << 0
                           << QStringLiteral("after alert") << false;
    QTest::newRow("confirm") << FullPage({}, "document.title='confirm ' + confirm('sure?');") << 0
                             << 0 << QStringLiteral("confirm false") << false;
    QTest::newRow("prompt") << FullPage({}, "document.title='prompt ' + prompt('name?', 'x');") << 0
                            << 0 << QStringLiteral("prompt null") << false;
    QTest::newRow("print") << FullPage({}, "window.print(); document.title='printed';") << 0 << 0
                           << QStringLiteral("printed") << false;
    QTest::newRow("window.open on load")
        << FullPage({}, "window.open('medic_wine2.html'); document.title='opened';") << 0 << 0
        << QStringLiteral("opened") << true;
    QTest::newRow("window.open with a size on click")
        << FullPage("<div id=\"target\" onclick=\"window.open('medic_wine2.html','w',"
                    "'width=300,height=200'); document.title='clicked'\">x</div>",
               ready)
        << left << 0 << QStringLiteral("clicked") << true;
    QTest::newRow("target=_blank link")
        << FullPage("<a id=\"target\" target=\"_blank\" href=\"medic_wine2.html\">x</a>", ready)
        << left << 0 << QStringLiteral("ready") << true;
    QTest::newRow("middle click") << FullPage(link, ready) << int(Qt::MiddleButton) << 0
                                  << QStringLiteral("ready") << true;
    QTest::newRow("Ctrl-click") << FullPage(link, ready) << left << int(Qt::ControlModifier)
                                << QStringLiteral("ready") << true;
    QTest::newRow("Shift-click") << FullPage(link, ready) << left << int(Qt::ShiftModifier)
                                 << QStringLiteral("ready") << true;
    QTest::newRow("file input") << FullPage(
        "<input id=\"target\" type=\"file\" onclick=\"document.title='chose'\">", ready)
                                << left << 0 << QStringLiteral("chose") << false;
    QTest::newRow("mailto link") << FullPage(
        "<a id=\"target\" href=\"mailto:someone@example.org\">x</a>", ready)
                                 << left << 0 << QStringLiteral("ready") << false;
    QTest::newRow("made-up scheme")
        << FullPage("<a id=\"target\" href=\"recipe-app:open\">x</a>", ready) << left << 0
        << QStringLiteral("ready") << false;
    QTest::newRow("location refused") << FullPage({},
        "navigator.geolocation.getCurrentPosition(() => document.title='located', "
        "() => document.title='refused');")
                                      << 0 << 0 << QStringLiteral("refused") << false;
    QTest::newRow("notifications refused")
        << FullPage({}, "Notification.requestPermission().then(p => document.title=p);") << 0 << 0
        << QStringLiteral("denied") << false;
    QTest::newRow("full screen refused")
        << FullPage("<div id=\"target\" onclick=\"this.requestFullscreen().then("
                    "() => document.title='full', () => document.title='stayed')\">x</div>",
               ready)
        << left << 0 << QStringLiteral("stayed") << false;
}

void TestPageView::hostilePagesOpenNothing()
{
    QFETCH(QByteArray, page);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QString, expectedTitle);
    QFETCH(bool, asksForWindow);

    WritePage(1, page);
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    const QUrl url = m_view->url();
    const int history = m_view->history()->count();
    if (button != 0) {
        QTRY_COMPARE(m_view->title(), QStringLiteral("ready"));
        QTest::qWait(200); // first frame, so the click lands on the page
        ClickInPage(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    }
    QTRY_COMPARE_WITH_TIMEOUT(m_view->title(), expectedTitle, 10000);
    if (asksForWindow)
        QTRY_VERIFY(m_newWindowRequests > 0);
    QTest::qWait(500); // anything that would open does so by now

    QCOMPARE(m_view->url(), url);
    QCOMPARE(m_view->history()->count(), history);
    QCOMPARE(m_view->title(), expectedTitle);
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                 [](const QWidget *w) { return w->isVisible() && w->windowType() == Qt::Window; }),
        1);
}

void TestPageView::leavingAPageThatAsksToStayIsSilent()
{
    WritePage(1,
        FullPage("<div id=\"target\" onclick=\"document.title='touched'\">x</div>",
            "onbeforeunload = e => { e.preventDefault(); e.returnValue = 'stay'; "
            "return 'stay'; }; document.title='ready';"));
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    QTRY_COMPARE(m_view->title(), QStringLiteral("ready"));
    QTest::qWait(200);
    ClickInPage(); // a user gesture arms the question
    QTRY_COMPARE(m_view->title(), QStringLiteral("touched"));
    ChooseAndWait(2);
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
}

void TestPageView::credentialsAreNeverSent()
{
    // Local pages cannot reach the network at all (the engine's default), so
    // the view is sent there directly.
    AuthServer server;
    QVERIFY(server.isListening());
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()));
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    m_view->load(address);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(m_view->url(), address);
    QTest::qWait(500); // room for a retry with credentials
    QVERIFY(!server.requests.isEmpty());
    for (const QByteArray &request : std::as_const(server.requests))
        QVERIFY2(!request.toLower().contains("\r\nauthorization:"), request.constData());
}

void TestPageView::contextMenuKeepsOnlyWorkingEntries()
{
    WritePage(1,
        FullPage("<a id=\"target\" href=\"medic_wine2.html\">link</a>", "document.title='ready';"));
    ChooseAndWait(1);
    QTRY_COMPARE(m_view->title(), QStringLiteral("ready"));
    QTest::qWait(200);
    QWidget *surface = m_view->focusProxy();
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(100, 100));
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible())
            entries.append(action->text());
    }
    menu->close();
    QVERIFY2(!entries.isEmpty(), "the menu keeps what works");
    const QList<QWebEnginePage::WebAction> refused = { QWebEnginePage::OpenLinkInNewWindow,
        QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab,
        QWebEnginePage::ViewSource, QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::SavePage };
    for (const auto action : refused)
        QVERIFY2(!entries.contains(m_view->page()->action(action)->text()),
            qPrintable(entries.join(u", ")));
    QVERIFY(!entries.first().isEmpty());
}

void TestPageView::badPagesShowNoDialog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing page") << QStringLiteral("missing");
    QTest::newRow("no page folder") << QStringLiteral("no folder");
    QTest::newRow("empty file") << QStringLiteral("empty");
    QTest::newRow("binary file") << QStringLiteral("binary");
    QTest::newRow("folder named like a page") << QStringLiteral("folder");
}

void TestPageView::badPagesShowNoDialog()
{
    QFETCH(QString, kind);
    if (kind == u"no folder") {
        QVERIFY(QDir(PageFolder()).removeRecursively());
    } else {
        WritePage(2, SimplePage(2));
        if (kind == u"empty")
            WritePage(1, {});
        else if (kind == u"binary")
            WritePage(1, QByteArray("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n\x00\x00\x80", 15));
        else if (kind == u"folder")
            QVERIFY(QDir().mkpath(PagePathOf(1)));
    }
    ChooseAndWait(1);
    QTest::qWait(300);

    // The program carries on: the next choice works.
    if (kind == u"no folder") {
        QVERIFY(QDir().mkpath(PageFolder()));
        WritePage(2, SimplePage(2));
    }
    ChooseAndWait(2);
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
}

void TestPageView::undeclaredEncodingsReadRight_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("text");

    const QString shortText = QStringLiteral("阿胶酒");
    const QByteArray shortGbk = QByteArray::fromHex("b0a2bdbabec6");
    const QString phrase = QStringLiteral("阿胶酒方，妊娠出血。");
    const QByteArray phraseGbk = QByteArray::fromHex("b0a2bdbabec6b7bda3acc8d1c9efb3f6d1aaa1a3");
    const QString longText = phrase.repeated(300);
    const QByteArray longGbk = phraseGbk.repeated(300);

    QTest::newRow("UTF-8, short") << shortText.toUtf8() << shortText;
    QTest::newRow("UTF-8, long") << ("<p>" + longText.toUtf8() + "</p>") << longText;
    QTest::newRow("GBK, short") << shortGbk << shortText;
    QTest::newRow("GBK, long") << ("<p>" + longGbk + "</p>") << longText;
    QTest::newRow("GBK declared in meta")
        << ("<meta charset=\"gbk\"><p>" + shortGbk + "</p>") << shortText;
    QTest::newRow("GBK declared by http-equiv")
        << ("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">" + shortGbk)
        << shortText;
    QTest::newRow("UTF-8 with a byte-order mark")
        << ("\xEF\xBB\xBF" + shortText.toUtf8()) << shortText;
    QTest::newRow("UTF-16 with a byte-order mark") << (QByteArray("\xFF\xFE", 2)
        + QByteArray(reinterpret_cast<const char *>(shortText.utf16()), shortText.size() * 2))
                                                   << shortText;
}

void TestPageView::undeclaredEncodingsReadRight()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, text);
    WritePage(1, content);
    ChooseAndWait(1);
    QCOMPARE(PageText().trimmed(), text);
}

void TestPageView::newWindowMayBeShownInAnotherBrowser()
{
    // A handler that supplies a browser, and does not cancel, gets the new
    // window's page there; the view itself still opens no window.
    WritePage(1,
        FullPage("<a id=\"target\" target=\"_blank\" href=\"medic_wine2.html\">x</a>",
            "document.title='ready';"));
    WritePage(2, SimplePage(2));
    TWebBrowser other;
    m_browser->OnNewWindow2
        = [&other](QObject *, TWebBrowser *&ppDisp, WordBool &) { ppDisp = &other; };
    ChooseAndWait(1);
    QTRY_COMPARE(m_view->title(), QStringLiteral("ready"));
    QTest::qWait(200);
    ClickInPage();
    QTRY_COMPARE_WITH_TIMEOUT(other.View()->title(), QStringLiteral("page 2"), 10000);
    QCOMPARE(m_view->title(), QStringLiteral("ready"));
}

MORVELLAN_TEST_MAIN(TestPageView)
#include "tst_pageview.moc"
