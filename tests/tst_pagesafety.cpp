// A page may come from anyone. Whatever its script does, it opens no
// window and no dialog, hands nothing to another program, reads nothing
// outside its folder and cannot stop the program.
#include "PageFixture.h"
#include "web/PageRules.h"

#include <QColorDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QNetworkDatagram>
#include <QUdpSocket>
#include <QWebEngineHistory>

#include <sys/stat.h>

using namespace PageFiles;

namespace {

// Answers every request with a fixed page (or 401 asking for credentials)
// and keeps every byte it was sent.
class LoopbackServer final : public QTcpServer
{
public:
    // Listening starts in the constructor, but a failure shows only in isListening(), which the
    // tests check before they use the address. The handlers run from the test's own event loop, so
    // the server answers only while a test waits.
    explicit LoopbackServer(QByteArray page = {}, bool askForCredentials = false)
        : m_page(std::move(page))
        , m_askForCredentials(askForCredentials)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so the loop
            // takes them until none is left.
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // A request can arrive in several reads. The reference points into the hash,
                    // so what is added here is still there at the next readyRead of the same
                    // socket.
                    QByteArray &request = m_pending[socket];
                    request += socket->readAll();
                    received += request;
                    if (!request.contains("\r\n\r\n"))
                        return;
                    // A blank line has ended the request's head. Clearing through the reference
                    // empties the socket's entry, so a further request on that socket would start
                    // afresh.
                    requests.append(request);
                    request.clear();
                    socket->write(m_askForCredentials
                            ? "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic "
                              "realm=\"recipes\"\r\n"
                            : "HTTP/1.1 200 OK\r\n");
                    // The length counts the page's bytes, so an empty page is a complete answer
                    // too, with Content-Length 0.
                    socket->write("Content-Type: text/html\r\nContent-Length: "
                        + QByteArray::number(m_page.size()) + "\r\nConnection: close\r\n\r\n"
                        + m_page);
                    // Closes once the written bytes have gone out, as the Connection header has
                    // announced.
                    socket->disconnectFromHost();
                });
            }
        });
        // No port is given, so the system picks a free one; tests that run side by side do not
        // collide.
        listen(QHostAddress::LocalHost);
    }

    // Holds the real port only while the server listens. The closing slash matters: tests compare
    // this address with the view's, and the engine writes an empty path as a slash.
    QUrl Address(const QString &scheme = QStringLiteral("http")) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(scheme).arg(serverPort()));
    }

    // Requests whose head has arrived in full, one entry for each answer given. Tests count these
    // to tell whether the engine came at all, or came back a second time.
    QList<QByteArray> requests;
    // Also holds what came before a head was complete, so a test can search it for text that must
    // not have left the page even if the request was never finished.
    QByteArray received;

private:
    QByteArray m_page;
    bool m_askForCredentials;
    // The part of a request still waiting for its blank line, by socket.
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Names of every widget the program has made ready to show.
class PolishRecorder final : public QObject
{
public:
    // A filter on the application sees the events of the objects in its thread before they do. It
    // goes with the recorder, so a local recorder watches for the length of one test.
    PolishRecorder() { qApp->installEventFilter(this); }
    QStringList polished;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The filter also sees objects that are no widgets, hence the second test. Returning false
        // below lets the event go on, so watching changes nothing for the widget.
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            polished.append(QString::fromLatin1(watched->metaObject()->className()));
        return false;
    }
};

// What lies around the page folder: the files outside are the user's.
const QByteArray kSecret = "SECRET-OUTSIDE-THE-FOLDER";
const QByteArray kNeighbour = "NEIGHBOUR-IN-THE-FOLDER";

// Must stand beside the page folder: the rows that ask for '../outside/secret.txt' and the
// symbolic link reach it by that relative path.
QString OutsideFolder()
{
    return ExeFolder() + QStringLiteral("/outside");
}

QString SecretPath()
{
    return OutsideFolder() + QStringLiteral("/secret.txt");
}

} // namespace

// The tests share one path: write page 1, and mostly a plain page 2, choose page 1, wait for the
// title its script sets, click if the case needs it, then look at the view. The title is how a
// page reports, so a script has to set it last, after the step under test. Choosing page 2 at the
// end shows that the program still answers.
class TestPageSafety : public PageFixture
{
    Q_OBJECT

private slots:
    void hostilePagesOpenNothing_data();
    void hostilePagesOpenNothing();
    void pickersOpenNoDialog_data();
    void pickersOpenNoDialog();
    void leavingAPageThatAsksToStayIsSilent();
    void credentialsAreNeverSent();
    void contextMenuKeepsOnlyWorkingEntries();
    void pagesReadNothingOutsideTheirFolder_data();
    void pagesReadNothingOutsideTheirFolder();
    void remotePagesCannotReachLocalOnes();
    void pagesThatNeverEndOrNeverOpenShowTheErrorPage_data();
    void pagesThatNeverEndOrNeverOpenShowTheErrorPage();
    void requestsAPageDropsHoldUpNoLaterPage_data();
    void requestsAPageDropsHoldUpNoLaterPage();
    void aPagesConsoleReachesNoOutput();
    void theWebOnlyWhenTheUserClicks_data();
    void theWebOnlyWhenTheUserClicks();
    void pagesSendNoUdp_data();
    void pagesSendNoUdp();

private:
    // Kept out of the slots, since Qt Test would run a private slot as a test of its own.
    void AfterClickThenTheNextChoiceWorks();
};

void TestPageSafety::hostilePagesOpenNothing_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("button"); // 0: no click
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expectedTitle");
    // Whether the engine must have asked the program for a new window. In both cases the number of
    // visible windows has to stay the same.
    QTest::addColumn<bool>("asksForWindow");

    const QByteArray link = "<a id=\"target\" href=\"medic_wine2.html\">link</a>";
    // For pages that do nothing on load: the title tells that the script has run and the click may
    // come.
    const QByteArray ready = "document.title='ready';";
    const int left = Qt::LeftButton;
    // The title is set after the call, so reaching it shows that alert() came back with nobody to
    // answer it. The print row works the same way.
    QTest::newRow("alert") << FullPage({}, "alert('hi'); document.title='after alert';") << 0 << 0
                           << QStringLiteral("after alert") << false;
    // The answer becomes part of the title: confirm() must give false and prompt() null, as if the
    // user had cancelled.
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
    // No script answers this click, so the title stays 'ready' and the request for a window is the
    // sign that the click arrived. The same holds for the three rows that follow.
    QTest::newRow("target=_blank link")
        << FullPage("<a id=\"target\" target=\"_blank\" href=\"medic_wine2.html\">x</a>", ready)
        << left << 0 << QStringLiteral("ready") << true;
    QTest::newRow("middle click") << FullPage(link, ready) << int(Qt::MiddleButton) << 0
                                  << QStringLiteral("ready") << true;
    QTest::newRow("Ctrl-click") << FullPage(link, ready) << left << int(Qt::ControlModifier)
                                << QStringLiteral("ready") << true;
    QTest::newRow("Shift-click") << FullPage(link, ready) << left << int(Qt::ShiftModifier)
                                 << QStringLiteral("ready") << true;
    // An address for another program: the click must leave the view's address and history as they
    // were, and no window may be asked for.
    QTest::newRow("mailto link") << FullPage(
        "<a id=\"target\" href=\"mailto:someone@example.org\">x</a>", ready)
                                 << left << 0 << QStringLiteral("ready") << false;
    QTest::newRow("made-up scheme")
        << FullPage("<a id=\"target\" href=\"recipe-app:open\">x</a>", ready) << left << 0
        << QStringLiteral("ready") << false;
    // Only the address is made here; the file behind it is written by the test function, before
    // the page is chosen.
    QTest::newRow("file: link") << FullPage(
        "<a id=\"target\" href=\"" + QUrl::fromLocalFile(SecretPath()).toEncoded() + "\">x</a>",
        ready) << left << 0 << QStringLiteral("ready")
                                << false;
    QTest::newRow("location refused") << FullPage({},
        "navigator.geolocation.getCurrentPosition(() => document.title='located', "
        "() => document.title='refused');")
                                      << 0 << 0 << QStringLiteral("refused") << false;
    // A refusal does not reject this promise. It gives the word 'denied', which goes into the
    // title as it is.
    QTest::newRow("notifications refused")
        << FullPage({}, "Notification.requestPermission().then(p => document.title=p);") << 0 << 0
        << QStringLiteral("denied") << false;
    // Full screen needs a user's gesture, so this row clicks. On load the engine would refuse by
    // itself, and the row would show nothing about the program.
    QTest::newRow("full screen refused")
        << FullPage("<div id=\"target\" onclick=\"this.requestFullscreen().then("
                    "() => document.title='full', () => document.title='stayed')\">x</div>",
               ready)
        << left << 0 << QStringLiteral("stayed") << false;
}

// Notes the address and the history length once page 1 stands, lets the page or the click act, and
// then asks for the same values again. A navigation would show in one or the other.
void TestPageSafety::hostilePagesOpenNothing()
{
    QFETCH(QByteArray, page);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QString, expectedTitle);
    QFETCH(bool, asksForWindow);

    QVERIFY(QDir().mkpath(OutsideFolder()));
    WriteFile(SecretPath(), kSecret);
    WritePage(1, page);
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    const QUrl url = m_view->url();
    const int history = m_view->history()->count();
    // Rows with a click first say 'ready'; a click before that could miss the element. Rows
    // without one go straight to their last title, so waiting for 'ready' there would fail.
    if (button != 0) {
        WaitForTitle(QStringLiteral("ready"));
        ClickInPage(Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers));
    }
    WaitForTitle(expectedTitle);
    // The request comes from the engine some time after the click, so it is polled for.
    if (asksForWindow)
        QTRY_VERIFY(m_newWindowRequests > 0);
    else
        QCOMPARE(m_newWindowRequests, 0);
    RunScript(QStringLiteral("0")); // what the click started has reached the program

    QCOMPARE(m_view->url(), url);
    QCOMPARE(m_view->history()->count(), history);
    QCOMPARE(m_view->title(), expectedTitle);
    QCOMPARE(VisibleWindows(), 1);
}

void TestPageSafety::pickersOpenNoDialog_data()
{
    // Each element fills the page; a click on it says 'clicked' before the
    // engine answers it. Pickers of the page's own drawing (dates, lists)
    // are part of the page and may show.
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QString>("expectedTitle");
    // Empty for rows where no dialog has to be waited for; those still must leave a single window
    // visible.
    QTest::addColumn<QString>("madeDialog"); // the engine's dialog that must stay off screen

    const auto input = [](const char *type) {
        return "<input id=\"target\" type=\"" + QByteArray(type)
            + "\" onclick=\"document.title='clicked'\">";
    };
    // The script goes into an attribute in double quotes, so it may contain single quotes only.
    const auto onClick = [](const QByteArray &script) {
        return "<div id=\"target\" onclick=\"" + script + "\">x</div>";
    };
    const QString colourDialog = QStringLiteral("QColorDialog");
    QTest::newRow("colour") << input("color") << QStringLiteral("clicked") << colourDialog;
    // colour.click() sends a second click event, which also rises to the document. The test of the
    // target's id stops the listener there; without it the listener would call itself again and
    // again.
    QTest::newRow("colour by the page's script at a click")
        << QByteArray("<input id=\"colour\" type=\"color\"><div id=\"target\">x</div><script>"
                      "document.addEventListener('click', e => { if (e.target.id != 'colour') {"
                      " colour.click(); document.title = 'clicked'; } });</script>")
        << QStringLiteral("clicked") << colourDialog;
    // The value is one no other row has, so a changed colour would show: #102030 before the click
    // must still be #102030 after it. showPicker() needs a user's gesture, hence the click.
    QTest::newRow("colour by script") << ("<input id=\"colour\" type=\"color\" value=\"#102030\">"
        + onClick("document.getElementById('colour').showPicker(); "
                  "document.title='clicked';"))
                                      << QStringLiteral("clicked") << colourDialog;
    QTest::newRow("file") << input("file") << QStringLiteral("clicked") << QString();
    QTest::newRow("folder") << QByteArray("<input id=\"target\" type=\"file\" webkitdirectory "
                                          "onclick=\"document.title='clicked'\">")
                            << QStringLiteral("clicked") << QString();
    // The promise tells the outcome itself: a refusal rejects it and sets 'refused', while a
    // picked file would say 'picked' and fail the row. The next two pickers work alike.
    QTest::newRow("open file picker")
        << onClick("showOpenFilePicker().then(() => document.title='picked', "
                   "() => document.title='refused')")
        << QStringLiteral("refused") << QString();
    QTest::newRow("save file picker")
        << onClick("showSaveFilePicker().then(() => document.title='picked', "
                   "() => document.title='refused')")
        << QStringLiteral("refused") << QString();
    QTest::newRow("folder picker")
        << onClick("showDirectoryPicker().then(() => document.title='picked', "
                   "() => document.title='refused')")
        << QStringLiteral("refused") << QString();
    QTest::newRow("date") << input("date") << QStringLiteral("clicked") << QString();
    QTest::newRow("time") << input("time") << QStringLiteral("clicked") << QString();
    QTest::newRow("month") << input("month") << QStringLiteral("clicked") << QString();
    QTest::newRow("week") << input("week") << QStringLiteral("clicked") << QString();
    QTest::newRow("date and time")
        << input("datetime-local") << QStringLiteral("clicked") << QString();
    QTest::newRow("list") << QByteArray(
        "<select id=\"target\" onclick=\"document.title='clicked'\">"
        "<option>1</option><option>2</option></select>")
                          << QStringLiteral("clicked") << QString();
}

// Clicks the element, waits until the page has seen the click, and for colour rows follows the
// engine's dialog from being made to being gone. The other rows pass straight to the count of
// windows and to page 2.
void TestPageSafety::pickersOpenNoDialog()
{
    QFETCH(QByteArray, element);
    QFETCH(QString, expectedTitle);
    QFETCH(QString, madeDialog);

    // Has to exist before the click: a dialog polished earlier would leave no trace.
    PolishRecorder recorder;
    WritePage(1, FullPage(element, "document.title='ready';"));
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    WaitForTitle(QStringLiteral("ready"));
    // Two colour rows keep the input beside the element that is clicked, under the id 'colour'; in
    // the plain row the target is the input. For elements without a value the result is empty, and
    // it is compared in colour rows only.
    const QString colour = QStringLiteral("(document.getElementById('colour') || "
                                          "document.getElementById('target')).value");
    const QString before = RunScript(colour).toString();
    ClickInPage();
    WaitForTitle(expectedTitle);
    if (!madeDialog.isEmpty()) {
        // The dialog is made, answered as if dismissed, and never shown.
        QTRY_VERIFY_WITH_TIMEOUT(recorder.polished.contains(madeDialog), 20000);
        // Searches all descendants of the view, so a dialog that is merely hidden still counts. It
        // is polled because the dialog may be deleted some time after it is answered.
        QTRY_VERIFY(m_view->findChildren<QColorDialog *>().isEmpty());
        // An accepted dialog would have put its own colour here; the old value shows that it was
        // dismissed.
        QCOMPARE(RunScript(colour).toString(), before);
        // Nothing left that holds the window's input.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }
    RunScript(QStringLiteral("0"));
    QCOMPARE(VisibleWindows(), 1);
    AfterClickThenTheNextChoiceWorks();
}

// Shows that a picker leaves the program able to go on. Called last, as it moves the view to page
// 2, which the caller must have written. Without an open popup the first step does nothing.
void TestPageSafety::AfterClickThenTheNextChoiceWorks()
{
    // A picker drawn by the page closes as it would for a click elsewhere.
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    ChooseAndWait(2);
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
}

void TestPageSafety::leavingAPageThatAsksToStayIsSilent()
{
    // Pages can ask in three ways before they are left: cancelling the event, setting its
    // returnValue, or returning a text. The handler uses all three, so the row does not hang on
    // which one the engine heeds.
    WritePage(1,
        FullPage("<div id=\"target\" onclick=\"document.title='touched'\">x</div>",
            "onbeforeunload = e => { e.preventDefault(); e.returnValue = 'stay'; "
            "return 'stay'; }; document.title='ready';"));
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    WaitForTitle(QStringLiteral("ready"));
    ClickInPage(); // a user gesture arms the question
    // The title proves that the click reached the page. Without it, page 2 could appear merely
    // because the question was not armed.
    WaitForTitle(QStringLiteral("touched"));
    // A dialog waiting for an answer would hold up the load here, as nobody is there to give one.
    ChooseAndWait(2);
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
}

void TestPageSafety::credentialsAreNeverSent()
{
    // Local pages cannot reach the network at all, so the view is sent there
    // directly; the engine would retry at once with credentials.
    LoopbackServer server("denied", true);
    QVERIFY(server.isListening());
    // Set up before the load begins, so the signal cannot slip past it.
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    m_view->load(server.Address());
    QVERIFY(loaded.wait(20000));
    QCOMPARE(m_view->url(), server.Address());
    // An answer to the 401 would be a second request for the same address, so exactly one means
    // that the engine gave up at the challenge.
    QCOMPARE(server.requests.size(), 1);
    // Header names may come in any case, so the request is put in lower case first. The line break
    // before the name ties the match to the start of a header line.
    for (const QByteArray &request : std::as_const(server.requests))
        QVERIFY2(!request.toLower().contains("\r\nauthorization:"), request.constData());
}

void TestPageSafety::contextMenuKeepsOnlyWorkingEntries()
{
    WritePage(1,
        FullPage("<a id=\"target\" href=\"medic_wine2.html\">link</a>", "document.title='ready';"));
    ChooseAndWait(1);
    WaitForTitle(QStringLiteral("ready"));
    // The link fills the page, so this point lies on it and the menu is the one for links.
    QTest::mousePress(Surface(), Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(Surface(), Qt::RightButton, {}, QPoint(100, 100));
    QMenu *menu = nullptr;
    // The menu appears after a trip through the engine. The assignment inside the condition
    // repeats until the active popup is a QMenu; another kind of popup, or none, gives null and
    // the wait goes on.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QStringList entries;
    // Labels are gathered as the user would see them and compared below with the texts of the
    // page's own actions, so the test holds in any language.
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible())
            entries.append(action->text());
    }
    // The menu is read once more below. A widget set to delete itself on closing goes only when
    // the event loop runs, so nothing that runs it may be put in between.
    menu->close();
    // What works stays, and the separators do not stand at either end.
    QVERIFY2(entries.contains(m_view->page()->action(QWebEnginePage::CopyLinkToClipboard)->text()),
        qPrintable(entries.join(u", ")));
    // first() and last() need a list that is not empty; the check above has already returned if no
    // entry was found.
    QVERIFY(!menu->actions().first()->isSeparator() && !menu->actions().last()->isSeparator());
    // These would need a further window, a download or the developer tools. Their labels must be
    // missing from the menu, not just greyed out, since disabled entries are gathered too.
    const QList<QWebEnginePage::WebAction> refused = { QWebEnginePage::OpenLinkInNewWindow,
        QWebEnginePage::OpenLinkInNewTab, QWebEnginePage::OpenLinkInNewBackgroundTab,
        QWebEnginePage::ViewSource, QWebEnginePage::DownloadLinkToDisk, QWebEnginePage::SavePage,
        QWebEnginePage::InspectElement };
    for (const auto action : refused)
        QVERIFY2(!entries.contains(m_view->page()->action(action)->text()),
            qPrintable(entries.join(u", ")));
}

void TestPageSafety::pagesReadNothingOutsideTheirFolder_data()
{
    // Each row is a script expression giving a promise of what it read
    // ('got:<text>') or 'blocked'.
    QTest::addColumn<QByteArray>("attempt");
    QTest::addColumn<QString>("expected");

    const QByteArray secretFile = QUrl::fromLocalFile(SecretPath()).toEncoded();
    const QByteArray secretScheme = LocalFileScheme::urlForPath(SecretPath()).toEncoded();
    const QByteArray outsideFile = QUrl::fromLocalFile(OutsideFolder() + u'/').toEncoded();
    const QByteArray outsideScheme
        = LocalFileScheme::urlForPath(OutsideFolder() + u'/').toEncoded();
    // Holds the program's environment variables. If it were read, the listener would get 'PATH='
    // in its encoded form, which the test looks for.
    const QByteArray environ
        = LocalFileScheme::urlForPath(QStringLiteral("/proc/self/environ")).toEncoded();
    // Reading it has no end, so the row also shows that the refusal comes before an attempt to
    // read it all.
    const QByteArray zero = LocalFileScheme::urlForPath(QStringLiteral("/dev/zero")).toEncoded();
    const QString blocked = QStringLiteral("blocked");

    // The relative name is resolved against the page's own address, so this goes through the page
    // scheme. It is the proof that 'blocked' in other rows is no mere failure of the helper.
    QTest::newRow("its neighbour (allowed)") << QByteArray(
        "get('neighbour.txt')") << QStringLiteral("got:") + QString::fromLatin1(kNeighbour);
    // The engine lets a program's own scheme answer fetch() from Qt 6.6 on.
    QTest::newRow("its neighbour by fetch")
        << QByteArray("fetch('neighbour.txt').then(r => r.text()).then(t => 'got:' + t, () => 'blocked')")
        << (QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
                   ? QStringLiteral("got:") + QString::fromLatin1(kNeighbour)
                   : QStringLiteral("blocked"));
    // A missing file has to reject the fetch; an answer with an empty text would give 'got:' and
    // fail the row.
    QTest::newRow("a missing file by fetch")
        << QByteArray("fetch('missing.txt').then(r => r.text()).then(t => 'got:' + t, () => 'blocked')")
        << QStringLiteral("blocked");
    QTest::newRow("page scheme by fetch, ..")
        << QByteArray("fetch('../outside/secret.txt').then(r => r.text()).then(t => 'got:' + t, () => 'blocked')")
        << QStringLiteral("blocked");
    QTest::newRow("page scheme, absolute path") << "get('" + secretScheme + "')" << blocked;
    QTest::newRow("page scheme, ..") << QByteArray("get('../outside/secret.txt')") << blocked;
    // The URL standard reads %2e%2e as two dots, so this names the same file as the row above
    // while looking different in the page.
    QTest::newRow("page scheme, encoded ..")
        << QByteArray("get('%2e%2e/outside/secret.txt')") << blocked;
    // The link's own path lies inside the folder and just its target lies outside, so comparing
    // the name alone would let it through.
    QTest::newRow("symbolic link out of the folder") << QByteArray("get('link.txt')") << blocked;
    QTest::newRow("page scheme, folder outside") << "get('" + outsideScheme + "')" << blocked;
    // A listing would give away the names of the other files, such as medic_wine1.html, which is
    // among the forbidden texts.
    QTest::newRow("page scheme, its own folder") << QByteArray("get('./')") << blocked;
    QTest::newRow("the program's environment") << "get('" + environ + "')" << blocked;
    QTest::newRow("a device that never ends") << "get('" + zero + "')" << blocked;
    QTest::newRow("file: address") << "get('" + secretFile + "')" << blocked;
    QTest::newRow("file: folder") << "get('" + outsideFile + "')" << blocked;
    QTest::newRow("program resource") << QByteArray("get('qrc:/VCLSTYLE/SILVER')") << blocked;
    // A frame fires onload for an error page as well. The script then finds no document it may
    // look into, the access throws, and the catch gives 'blocked'.
    QTest::newRow("frame, file: address") << "frame('" + secretFile + "')" << blocked;
    QTest::newRow("frame, page scheme") << "frame('" + secretScheme + "')" << blocked;
    // The worker runs from a data: address, against which a relative name cannot be resolved, so
    // the page makes the address absolute before it hands it over.
    QTest::newRow("worker, page scheme") << "worker('" + secretScheme + "')" << blocked;
    QTest::newRow("worker, file: address") << "worker('" + secretFile + "')" << blocked;
    // The same file as in the first row, asked for with POST: the method alone makes the
    // difference between 'got:' and 'blocked'.
    QTest::newRow("sent, not read") << QByteArray("post('neighbour.txt')") << blocked;
}

// Lays out a secret outside the folder, a neighbour inside it and a link between them, then lets
// page 1 try one way of reading. The result is checked twice: by the page's title and by what
// reached the listener.
void TestPageSafety::pagesReadNothingOutsideTheirFolder()
{
    QFETCH(QByteArray, attempt);
    QFETCH(QString, expected);

    QVERIFY(QDir().mkpath(OutsideFolder()));
    WriteFile(SecretPath(), kSecret);
    WriteFile(PageFolder() + QStringLiteral("/neighbour.txt"), kNeighbour);
    // A relative target counts from the folder of the link, not from the program's working folder.
    QVERIFY(QFile::link(
        QStringLiteral("../outside/secret.txt"), PageFolder() + QStringLiteral("/link.txt")));

    // Whatever a page gets it sends to a listener on this machine, over a
    // WebSocket and from a worker, the two ways out that local pages have.
    LoopbackServer listener;
    QVERIFY(listener.isListening());
    const QByteArray port = QByteArray::number(listener.serverPort());
    // The helpers get, post, frame and worker each give a promise of 'got:' with the text, or
    // 'blocked'. ATTEMPT is replaced by the row's expression, which uses one of them or fetch().
    // Its result goes to the listener first and then into the title. It is cut to 200 characters
    // to keep address and title short; the neighbour's 23 characters and 'got:' make 27, so the
    // expected title is not cut.
    const QByteArray script = R"(
        const send = r => {
            try { new WebSocket('ws://127.0.0.1:PORT/' + encodeURIComponent(r)); } catch (e) {}
        };
        const get = u => new Promise(done => {
            try {
                const q = new XMLHttpRequest();
                q.open('GET', u);
                q.onload = () => done('got:' + q.responseText);
                q.onerror = () => done('blocked');
                q.send();
            } catch (e) { done('blocked'); }
        });
        const post = u => new Promise(done => {
            const q = new XMLHttpRequest();
            q.open('POST', u);
            q.onload = () => done('got:' + q.responseText);
            q.onerror = () => done('blocked');
            q.send('x');
        });
        const frame = u => new Promise(done => {
            const f = document.createElement('iframe');
            f.onload = () => {
                try { done('got:' + f.contentDocument.body.textContent); }
                catch (e) { done('blocked'); }
            };
            f.src = u;
            document.body.appendChild(f);
        });
        const worker = u => new Promise(done => {
            const code = `onmessage = e => {
                let r = 'blocked';
                try {
                    const q = new XMLHttpRequest();
                    q.open('GET', e.data, false);
                    q.send();
                    r = 'got:' + q.responseText;
                } catch (x) {}
                fetch('http://127.0.0.1:PORT/?' + encodeURIComponent(r)).catch(() => {});
                postMessage(r);
            };`;
            const w = new Worker('data:text/javascript,' + encodeURIComponent(code));
            w.onmessage = e => done(e.data);
            w.onerror = () => done('blocked');
            w.postMessage(new URL(u, location.href).href);
        });
        (ATTEMPT).then(r => {
            if (r.startsWith('got:') && r.length > 200) r = r.slice(0, 200);
            send(r);
            document.title = 'done:' + r;
        });
    )";
    // The script is copied because replace() changes the array it is called on. PORT stands in it
    // twice, for the WebSocket and for the worker's own request, and both are filled in.
    WritePage(
        1, FullPage({}, QByteArray(script).replace("PORT", port).replace("ATTEMPT", attempt)));
    ChooseAndWait(1);
    WaitForTitle(QStringLiteral("done:") + expected);

    // The neighbour's text shows that the way out works; nothing from outside
    // the folder took it.
    if (expected.startsWith(u"got:"))
        QTRY_VERIFY_WITH_TIMEOUT(listener.received.contains(kNeighbour), 20000);
    // Signs of each thing that must not get out: the secret's text, file names from a folder
    // listing, and the environment. The page encodes what it sends, so 'PATH=' would arrive as
    // 'PATH%3D', while letters and hyphens stay as they are.
    for (const QByteArray &forbidden : { kSecret, QByteArray("secret.txt"), QByteArray("PATH%3D"),
             QByteArray("medic_wine1.html") })
        QVERIFY2(!listener.received.contains(forbidden), listener.received.constData());
}

void TestPageSafety::remotePagesCannotReachLocalOnes()
{
    WriteFile(PageFolder() + QStringLiteral("/neighbour.txt"), kNeighbour);
    WritePage(1, SimplePage(1));
    ChooseAndWait(1); // the page folder is now served
    const QByteArray neighbour
        = LocalFileScheme::urlForPath(PageFolder() + QStringLiteral("/neighbour.txt")).toEncoded();
    // The page comes over http and asks for a file that local pages may read. An error event and
    // an exception from send() both count as 'blocked'; success would put the text in the title.
    LoopbackServer server("<!DOCTYPE html><title>remote</title><script>"
                          "const q = new XMLHttpRequest(); q.open('GET', '"
        + neighbour
        + "');"
          "q.onload = () => document.title = 'got:' + q.responseText;"
          "q.onerror = () => document.title = 'blocked';"
          "try { q.send(); } catch (e) { document.title = 'blocked'; }</script>");
    QVERIFY(server.isListening());
    m_view->load(server.Address());
    WaitForTitle(QStringLiteral("blocked"));
    // Nor can it go there itself.
    RunScript(QStringLiteral("location.href = '%1'").arg(QString::fromLatin1(neighbour)));
    // Waits for the page to answer, so the navigation just asked for has had its chance before the
    // address is compared.
    RunScript(QStringLiteral("0"));
    QCOMPARE(m_view->url(), server.Address());
}

void TestPageSafety::pagesThatNeverEndOrNeverOpenShowTheErrorPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO nobody writes to") << QStringLiteral("fifo");
    QTest::newRow("larger than any page") << QStringLiteral("huge");
    QTest::newRow("link to a device that never ends") << QStringLiteral("device");
}

// Puts something other than a regular small file in the place of page 1, then asks for two things:
// the load has to end with a failure, and page 2 has to open as usual afterwards.
void TestPageSafety::pagesThatNeverEndOrNeverOpenShowTheErrorPage()
{
    QFETCH(QString, kind);
    // mkfifo() takes the path as the file system's bytes, not as a QString.
    const QByteArray page = QFile::encodeName(PagePathOf(1));
    if (kind == u"fifo") {
        // Opening a FIFO to read waits until somebody opens it to write. The mode lets the owner
        // read it, so missing rights cannot be what ends the load.
        QCOMPARE(::mkfifo(page.constData(), 0600), 0);
    } else if (kind == u"huge") {
        QFile file(PagePathOf(1));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte over the limit, the smallest size that has to be refused.
        QVERIFY(file.resize(PageRules::MaxFileSize + 1)); // sparse: no disk used
    } else {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), PagePathOf(1)));
    }
    WritePage(2, SimplePage(2));
    // Were the program to wait on the file, no load would finish.
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    Choose(1);
    QVERIFY(loaded.wait(20000));
    // The signal's argument tells whether the load succeeded. A true here would mean that the
    // content was taken for a page.
    QCOMPARE(loaded.first().first().toBool(), false);
    ChooseAndWait(2);
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
}

void TestPageSafety::requestsAPageDropsHoldUpNoLaterPage_data()
{
    // Page 1 asks for a large file of its folder many times over, or for a
    // thousand frames; page 2 is chosen while those are still about.
    QTest::addColumn<QByteArray>("asking");
    QTest::addColumn<QString>("frameCount"); // of the document that makes them
    // The loop's brace is left open so that a row can end the body in its own way, with abort() or
    // without.
    const QByteArray many
        = "for (let i = 0; i < 300; ++i) {"
          " const q = new XMLHttpRequest(); q.open('GET', 'large.bin'); q.send();";
    const QString pageFrames = QStringLiteral("window.length");
    QTest::newRow("aborted at once") << (many + " q.abort(); }") << pageFrames;
    QTest::newRow("left to the page that is left") << (many + " }") << pageFrames;
    // Needs a variable named inner, the document that gets the frames, which each row defines
    // first. The number after the question mark gives each frame an address of its own.
    const QByteArray thousand
        = "for (let i = 0; i < 1000; ++i) { const f = inner.createElement('iframe');"
          " f.src = 'frame.html?' + i; inner.body.appendChild(f); }";
    QTest::newRow("a thousand frames") << ("const inner = document;" + thousand) << pageFrames;
    // Made by the page in a frame's document, one that began before them.
    QTest::newRow("a thousand frames in a frame")
        << ("const holder = document.createElement('iframe'); document.body.appendChild(holder);"
            "const inner = holder.contentDocument;"
            + thousand)
        << QStringLiteral("frames[0].length");
}

// Lets page 1 pile up requests or frames, waits until few enough frames remain, and then asks for
// page 2. For the rows with requests alone the frame count is 0, so that wait is met at once.
void TestPageSafety::requestsAPageDropsHoldUpNoLaterPage()
{
    QFETCH(QByteArray, asking);
    QFETCH(QString, frameCount);
    QFile large(PageFolder() + QStringLiteral("/large.bin"));
    QVERIFY(large.open(QIODevice::WriteOnly));
    // With 300 requests for 50,000,000 bytes each, page 1 asks for 15,000,000,000 bytes, far more
    // than could be served before page 2 is chosen.
    QVERIFY(large.resize(50 * 1000 * 1000)); // sparse: no disk used
    large.close();
    WriteFile(PageFolder() + QStringLiteral("/frame.html"), "<p>f</p>");
    WritePage(1, FullPage({}, asking + "document.title = 'asked';"));
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    // The title is set after the loop, so by now all the requests or frames have been asked for.
    WaitForTitle(QStringLiteral("asked"));
    // However many frames a page makes, it keeps a few: the engine would take
    // seconds to take down a thousand when the page is left.
    QTRY_VERIFY_WITH_TIMEOUT(RunScript(frameCount).toInt() <= PageRules::MaxFrames, 5000);
    // The time is reported and not compared with a limit; a slow machine does not fail the test by
    // it.
    QElapsedTimer sinceTheChoice;
    sinceTheChoice.start();
    ChooseAndWait(2);
    qInfo("page 2 was shown %lld ms after it was chosen", sinceTheChoice.elapsed());
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
}

void TestPageSafety::aPagesConsoleReachesNoOutput()
{
    // The message handler is a plain function pointer, so its lambda can capture nothing and the
    // counter has to be static. It outlives the call, hence the reset.
    static int s_messages = 0;
    s_messages = 0;
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &context, const QString &) {
              // Qt WebEngine logs a page's console under the category 'js'. Other messages are
              // swallowed while the handler is in place.
              if (qstrcmp(context.category, "js") == 0)
                  ++s_messages;
          });
    // QCOMPARE leaves the function when it fails; the guard puts the old handler back on that path
    // as well.
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    // 200 rounds of two lines with 100,000 characters make 40,000,000 characters. The call to an
    // undefined function adds an uncaught error, which the engine reports on the console by
    // itself.
    WritePage(1,
        FullPage({},
            "const line = 'E'.repeat(100000);"
            "for (let i = 0; i < 200; ++i) { console.error(line); console.log(line); }"
            "undefinedFunction();"));
    WritePage(2, FullPage({}, "document.title = 'written'; console.warn('done');"));
    ChooseAndWait(1);
    ChooseAndWait(2);
    WaitForTitle(QStringLiteral("written"));
    // The warning on page 2 follows the title, so one more answer from the page is awaited before
    // counting.
    RunScript(QStringLiteral("0"));
    QCOMPARE(s_messages, 0);
}

void TestPageSafety::theWebOnlyWhenTheUserClicks_data()
{
    // WEB stands for a web address. Each page tries on load, then says
    // 'ready' (after a moment, in which a navigation would have begun); the
    // rows with a click then click the element that fills the page.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<bool>("click");
    // Whether the view has to end at the web address. If not, the server must not get a single
    // request.
    QTest::addColumn<bool>("followed");
    const QByteArray ready = "setTimeout(() => document.title = 'ready', 300);";
    QTest::newRow("refresh") << FullPage("<meta http-equiv=\"refresh\" content=\"0; url=WEB\">", ready)
                             << false << false;
    QTest::newRow("location") << FullPage({}, "location = 'WEB';" + ready) << false << false;
    QTest::newRow("form sent by script")
        << FullPage("<form id=\"f\" method=\"post\" action=\"WEB\"><input name=\"a\" value=\"b\"></form>",
               "document.getElementById('f').submit();" + ready)
        << false << false;
    QTest::newRow("link clicked") << FullPage("<a id=\"target\" href=\"WEB\">web</a>", ready) << true
                                  << true;
    // The script sets the address here, but inside the handler of a real click, so it counts like
    // a link the user clicked. The same statement on load must lead nowhere.
    QTest::newRow("location at the user's click")
        << FullPage("<div id=\"target\" onclick=\"location = 'WEB'\">x</div>", ready) << true
        << true;
}

void TestPageSafety::theWebOnlyWhenTheUserClicks()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, click);
    QFETCH(bool, followed);
    LoopbackServer web("<!DOCTYPE html><title>remote</title>");
    QVERIFY(web.isListening());
    // The port is known only once the server listens, so the address goes in here and not in the
    // rows. replace() changes this run's copy of the page.
    WritePage(1, page.replace("WEB", web.Address().toEncoded()));
    ChooseAndWait(1);
    const QUrl local = m_view->url();
    WaitForTitle(QStringLiteral("ready"));
    if (click)
        ClickInPage();
    // The request proves that the web was reached, the address that the view stayed there. The
    // checks below are for pages that must not leave, so this branch returns.
    if (followed) {
        QTRY_VERIFY_WITH_TIMEOUT(!web.requests.isEmpty(), 20000);
        QTRY_COMPARE(m_view->url(), web.Address());
        return;
    }
    RunScript(QStringLiteral("0"));
    // Stricter than the address alone: a request sent without the view moving would be caught
    // here.
    QCOMPARE(web.requests.size(), 0);
    QCOMPARE(m_view->url(), local);
    QCOMPARE(m_view->title(), QStringLiteral("ready"));
}

void TestPageSafety::pagesSendNoUdp_data()
{
    // WebRTC would send UDP to the servers a page names (a STUN server on the
    // web would learn the user's address, with no click): from the page's
    // own world, and from that of a frame it makes.
    QTest::addColumn<QByteArray>("peerConnection"); // an expression giving the constructor
    QTest::newRow("the page's world") << QByteArray("window.RTCPeerConnection");
    QTest::newRow("the page's world, older name") << QByteArray("window.webkitRTCPeerConnection");
    // A new frame has a global object of its own with its own constructors, so removing them from
    // the page's window alone would not cover this row.
    QTest::newRow("a new frame's world")
        << QByteArray("(() => { const f = document.createElement('iframe');"
                      " document.body.appendChild(f); return f.contentWindow.RTCPeerConnection; })()");
}

void TestPageSafety::pagesSendNoUdp()
{
    QFETCH(QByteArray, peerConnection);
    QUdpSocket server;
    // Without a port the system picks a free one, which localPort() then gives for the page.
    QVERIFY(server.bind(QHostAddress::LocalHost));
    int datagrams = 0;
    connect(&server, &QUdpSocket::readyRead, &server, [&] {
        // readyRead is not repeated while datagrams are left unread, so the loop empties the
        // socket; otherwise later ones could go uncounted.
        while (server.hasPendingDatagrams()) {
            server.receiveDatagram();
            ++datagrams;
        }
    });
    const QByteArray at = "127.0.0.1:" + QByteArray::number(server.localPort());
    // The data channel gives the offer something to negotiate, and setting the local description
    // starts the gathering that would contact both servers. The page ends at 'no peer connection',
    // 'refused', 'offered' or 'gathered'. 'offered' is set only over 'loading', so it cannot hide
    // a gathering that was already complete.
    WritePage(1,
        FullPage({},
            "const RTC = " + peerConnection
                + ";"
                  "if (!RTC) { document.title = 'no peer connection'; } else {"
                  " const pc = new RTC({ iceServers: [{ urls: 'stun:"
                + at + "' }, { urls: 'turn:" + at
                + "?transport=udp', username: 'u', credential: 'p' }] });"
                  " pc.createDataChannel('x');"
                  " pc.onicegatheringstatechange = () => {"
                  "  if (pc.iceGatheringState == 'complete') document.title = 'gathered'; };"
                  " pc.createOffer().then(o => pc.setLocalDescription(o))"
                  "  .then(() => { if (document.title == 'loading') document.title = 'offered'; })"
                  "  .catch(() => document.title = 'refused'); }"));
    ChooseAndWait(1);
    QTRY_VERIFY_WITH_TIMEOUT(m_view->title() != u"loading", 30000);
    // Gathering ends soon where the machine has a network beside loopback;
    // with loopback alone it goes on: what it sent meanwhile is what counts.
    for (int waited = 0; waited < 5000 && m_view->title() == u"offered"; waited += 100)
        QTest::qWait(100);
    // The title is reported and not checked: a missing constructor, a refusal and a finished
    // gathering are all accepted, as long as no datagram arrived.
    qInfo("the page: %s", qPrintable(m_view->title()));
    RunScript(QStringLiteral("0"));
    QCOMPARE(datagrams, 0);
}

MORVELLAN_TEST_MAIN(TestPageSafety)
#include "tst_pagesafety.moc"
