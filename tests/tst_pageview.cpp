// Choosing a title shows its page: by mouse and by keys, bad pages, the
// page's own files and links, encodings, and a page process that crashes
// or hangs.
#include "PageFixture.h"
#include "web/PageProcessWatch.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTabBar>
#include <QThread>
#include <QWebEngineHistory>

#include <atomic>
#include <csignal>
#include <thread>

using namespace PageFiles;

class TestPageView : public PageFixture
{
    Q_OBJECT

private slots:
    void choosingATitleLoadsItsPage_data();
    void choosingATitleLoadsItsPage();
    void arrowKeysLoadEachPagePassedOver();
    void movingKeysLoadTheSelectedPage_data();
    void movingKeysLoadTheSelectedPage();
    void pagesUseTheFilesOfTheirFolder();
    void sameWindowLinksAreFollowed();
    void badPagesShowTheErrorPage_data();
    void badPagesShowTheErrorPage();
    void undeclaredEncodingsReadRight_data();
    void undeclaredEncodingsReadRight();
    void newWindowMayBeShownInAnotherBrowser();
    void choicesBeforeTheEngineStartsShowTheLast_data();
    void choicesBeforeTheEngineStartsShowTheLast();
    void aPrivateUseCharacterShowsItsGlyph_data();
    void aPrivateUseCharacterShowsItsGlyph();
    void aCrashedPageProcessKeepsTheFocusInTheList();
    void aViewMadeAfterTheListTookTheFocusHandsItBack();
    void anEndedPageProcessBringsTheChosenPageBack_data();
    void anEndedPageProcessBringsTheChosenPageBack();
    void aPageThatEndsItsProcessEachTimeIsLeftBlank();
    void aHungPageDoesNotStopTheNextChoice_data();
    void aHungPageDoesNotStopTheNextChoice();
    void aSlowPageIsLoadedOnce();
    void aLoadedPageKeepsWhatItHoldsAndLosesWhatItLeft();
    void onlyTheLeftButtonChooses_data();
    void onlyTheLeftButtonChooses();
    void theChoiceCannotBeCleared_data();
    void theChoiceCannotBeCleared();
    void tabWalksOneClosedCycle_data();
    void tabWalksOneClosedCycle();
    void zoomKeysZoomEveryPage_data();
    void zoomKeysZoomEveryPage();

private:
    QString FocusName();
    void EndPageProcess();
    static QWebEngineView *EngineViewOnceMade(TWebBrowser &browser);
};

namespace {

// A chain of elements deep enough that attaching it ends the page process.
QByteArray DeepChain()
{
    return "let deep = document.createElement('div'); const chain = deep;"
           "for (let i = 0; i < 10000; ++i) {"
           " const next = document.createElement('div'); deep.appendChild(next); deep = next; }";
}

// The children of a process, as the kernel lists them.
QList<qint64> ChildrenOf(qint64 pid)
{
    QList<qint64> children;
    QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(tasks.filePath(task + QStringLiteral("/children")));
        if (!list.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : list.readAll().split(' ')) {
            if (child.toLongLong() > 0)
                children.append(child.toLongLong());
        }
    }
    return children;
}

// The engine's page processes: children of its zygotes, children of this
// process.
QList<qint64> PageProcesses()
{
    QList<qint64> pages;
    for (qint64 zygote : ChildrenOf(QCoreApplication::applicationPid()))
        pages += ChildrenOf(zygote);
    return pages;
}

// Stops the next page process to start, as soon as it is there (as a
// machine too busy to run it would), for longer than the page-process
// watch waits for an answer, then lets it run.
class HeldUpProcess final
{
public:
    HeldUpProcess()
        : m_known(PageProcesses())
        , m_looking([this] {
            QElapsedTimer looking;
            looking.start();
            while (!m_done && looking.elapsed() < 20000) {
                for (qint64 pid : PageProcesses()) {
                    if (!m_known.contains(pid)) {
                        ::kill(pid_t(pid), SIGSTOP);
                        m_stopped = pid;
                        return;
                    }
                }
                QThread::usleep(500);
            }
        })
    { }

    // Waits for the new process, holds it up, lets it go on.
    void ReleaseWhenStarted()
    {
        QTRY_VERIFY_WITH_TIMEOUT(m_stopped > 0, 20000);
        QTest::qWait(PageProcessWatch::LoadGrace + PageProcessWatch::AnswerGrace + 700);
        ::kill(pid_t(m_stopped), SIGCONT);
    }

    ~HeldUpProcess()
    {
        m_done = true;
        m_looking.join();
        if (m_stopped > 0)
            ::kill(pid_t(m_stopped), SIGCONT);
    }

private:
    const QList<qint64> m_known;
    std::atomic<qint64> m_stopped { 0 };
    std::atomic_bool m_done { false };
    std::thread m_looking;
};

} // namespace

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
    // The list shows 22 whole rows: Page Down from row 1 lands on the last
    // whole row, the next Page Up goes back as far.
    QTest::addColumn<int>("startPage"); // 0: nothing selected yet
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expectedPage");
    QTest::newRow("Down with nothing selected") << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("End with nothing selected") << 0 << int(Qt::Key_End) << 200;
    QTest::newRow("Up") << 3 << int(Qt::Key_Up) << 2;
    QTest::newRow("Page Down") << 1 << int(Qt::Key_PageDown) << 22;
    QTest::newRow("Page Up") << 200 << int(Qt::Key_PageUp) << 179;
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
    QCOMPARE(list->ItemIndex() + 1, expectedPage);
    QCOMPARE(m_view->url(), LocalFileScheme::urlForPath(PagePathOf(expectedPage)));
    QCOMPARE(QApplication::focusWidget(), list);
}

void TestPageView::pagesUseTheFilesOfTheirFolder()
{
    // A picture 7 pixels wide and a style sheet, beside the page and below it.
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(PageFolder() + QStringLiteral("/wine.png")));
    QVERIFY(QDir().mkpath(PageFolder() + QStringLiteral("/css")));
    WriteFile(PageFolder() + QStringLiteral("/css/page.css"), "body { color: rgb(1, 2, 3); }");
    WritePage(1,
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
        "<link rel=\"stylesheet\" href=\"css/page.css\"></head><body>"
        "<img id=\"wine\" src=\"wine.png\"><script>onload = () => { document.title = "
        "document.getElementById('wine').naturalWidth + ' ' + "
        "getComputedStyle(document.body).color; "
        "};</script></body></html>");
    ChooseAndWait(1);
    WaitForTitle(QStringLiteral("7 rgb(1, 2, 3)"));
}

void TestPageView::sameWindowLinksAreFollowed()
{
    WritePage(
        1, FullPage("<a id=\"target\" href=\"medic_wine2.html\">2</a>", "document.title='ready';"));
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    WaitForTitle(QStringLiteral("ready"));
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    ClickInPage();
    QVERIFY(loaded.wait(20000));
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
    // The list is not told: its choice stays.
    QCOMPARE(m_form->ListBox1->ItemIndex(), 0);
    QCOMPARE(m_newWindowRequests, 0);
}

void TestPageView::badPagesShowTheErrorPage_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("loads"); // false: the engine's error page
    QTest::newRow("missing page") << QStringLiteral("missing") << false;
    QTest::newRow("no page folder") << QStringLiteral("no folder") << false;
    QTest::newRow("folder named like a page") << QStringLiteral("folder") << false;
    QTest::newRow("link to a missing page") << QStringLiteral("dangling") << false;
    QTest::newRow("empty file") << QStringLiteral("empty") << true;
    QTest::newRow("binary file") << QStringLiteral("binary") << true;
}

void TestPageView::badPagesShowTheErrorPage()
{
    QFETCH(QString, kind);
    QFETCH(bool, loads);
    if (kind == u"no folder") {
        QVERIFY(QDir(PageFolder()).removeRecursively());
    } else {
        WritePage(2, SimplePage(2));
        if (kind == u"folder")
            QVERIFY(QDir().mkpath(PagePathOf(1)));
        else if (kind == u"dangling")
            QVERIFY(QFile::link(QStringLiteral("medic_wine404.html"), PagePathOf(1)));
        else if (kind == u"empty")
            WritePage(1, {});
        else if (kind == u"binary")
            WritePage(1, QByteArray("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n\x00\x00\x80", 15));
    }
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    Choose(1);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toBool(), loads);
    QCOMPARE(m_view->url(), LocalFileScheme::urlForPath(PagePathOf(1)));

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
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    Choose(1);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(loaded.first().first().toBool(), true);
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
    WaitForTitle(QStringLiteral("ready"));
    ClickInPage();
    QTRY_COMPARE_WITH_TIMEOUT(
        EngineViewOf(other)->title(), QStringLiteral("page 2"), 20000);
    QCOMPARE(m_view->title(), QStringLiteral("ready"));
}

void TestPageView::choicesBeforeTheEngineStartsShowTheLast_data()
{
    // Page numbers asked for in turn; 0 asks for the view itself, which
    // starts the engine at once.
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("shown");
    QTest::newRow("two choices before the start") << QList<int> { 1, 3 } << 3;
    QTest::newRow("one before, one after the view is made") << QList<int> { 1, 0, 2 } << 2;
}

void TestPageView::choicesBeforeTheEngineStartsShowTheLast()
{
    // A browser whose engine has not started yet returns from each choice
    // at once; once the engine runs, only the last page asked for is loaded.
    QFETCH(QList<int>, steps);
    QFETCH(int, shown);
    for (int n = 1; n <= 3; ++n)
        WritePage(n, SimplePage(n));
    TWebBrowser fresh(m_form.get());
    fresh.resize(200, 150);
    fresh.show();
    for (int step : steps) {
        if (step == 0)
            EngineViewOf(fresh);
        else
            fresh.Navigate(PagePathOf(step));
    }
    if (!steps.contains(0))
        QVERIFY2(!EngineViewOnceMade(fresh), "a choice started the engine in its own turn");
    QWebEngineView *view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = EngineViewOnceMade(fresh)), 20000);
    const QString title = QStringLiteral("page %1").arg(shown);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), title, 20000);
    // Nothing asked for earlier comes after it.
    QTest::qWait(500);
    QCOMPARE(view->title(), title);
    QCOMPARE(view->history()->count(), 1);
}

void TestPageView::aPrivateUseCharacterShowsItsGlyph_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::newRow("no face named") << QByteArray("inherit");
    QTest::newRow("sans-serif") << QByteArray("sans-serif");
    QTest::newRow("a CJK face named") << QByteArray("'Noto Sans CJK SC', 'Microsoft YaHei'");
}

void TestPageView::aPrivateUseCharacterShowsItsGlyph()
{
    // U+E81F, as GB18030 fonts draw it (㖞), beside a code point that no
    // font has, which shows as the missing-glyph box, and beside nothing.
    QFETCH(QByteArray, face);
    WritePage(1,
        FullPage("<style>div{position:fixed;top:10px;width:80px;height:80px;font-size:64px;"
                 "line-height:80px;font-family:"
                + face
                + "}</style><div style=\"left:10px\">&#xE81F;</div>"
                  "<div style=\"left:110px\">&#x10FFFD;</div><div style=\"left:210px\"></div>",
            "document.title='drawn';"));
    ChooseAndWait(1);
    WaitForTitle(QStringLiteral("drawn"));
    // The frame with the characters reaches the view some time after the
    // page has drawn it.
    QImage glyph, missing, blank;
    const auto drawn = [&] {
        const QImage shot = m_view->grab().toImage();
        glyph = shot.copy(10, 10, 80, 80);
        missing = shot.copy(110, 10, 80, 80);
        blank = shot.copy(210, 10, 80, 80);
        return missing != blank;
    };
    QTRY_VERIFY_WITH_TIMEOUT(drawn(), 20000);
    QVERIFY(glyph != blank);
    QVERIFY(glyph != missing);
}

void TestPageView::aCrashedPageProcessKeepsTheFocusInTheList()
{
    for (int page = 1; page <= 3; ++page)
        WritePage(page, SimplePage(page));
    ChooseAndWait(1);
    QSignalSpy ended(m_view->page(), &QWebEnginePage::renderProcessTerminated);
    ::kill(pid_t(m_view->page()->renderProcessPid()), SIGKILL);
    QVERIFY(ended.wait(20000));

    for (int page = 2; page <= 3; ++page) {
        QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QVERIFY(loaded.wait(20000));
        QCOMPARE(m_view->title(), QStringLiteral("page %1").arg(page));
        QCOMPARE(QApplication::focusWidget(), m_form->ListBox1);
    }
}

void TestPageView::aViewMadeAfterTheListTookTheFocusHandsItBack()
{
    // A title clicked before the engine had started: the list has the focus
    // before the view exists, and keeps it when the view's page process
    // ends and the engine focuses its new surface.
    WritePage(1, SimplePage(1));
    m_form->ListBox1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->ListBox1);
    TWebBrowser fresh(m_form.get());
    fresh.resize(200, 150);
    fresh.show();
    fresh.Navigate(PagePathOf(1));
    QWebEngineView *view = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((view = EngineViewOnceMade(fresh)), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(view->title(), QStringLiteral("page 1"), 20000);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    ::kill(pid_t(view->page()->renderProcessPid()), SIGKILL);
    QVERIFY(loaded.wait(20000));
    QTest::qWait(300);
    QCOMPARE(QApplication::focusWidget(), m_form->ListBox1);
}

// Its engine view if made, without making it (which starts it at once).
QWebEngineView *TestPageView::EngineViewOnceMade(TWebBrowser &browser)
{
    return browser.findChild<QWebEngineView *>();
}

void TestPageView::EndPageProcess()
{
    const qint64 pid = m_view->page()->renderProcessPid();
    QVERIFY(pid > 0);
    QSignalSpy ended(m_view->page(), &QWebEnginePage::renderProcessTerminated);
    ::kill(pid_t(pid), SIGKILL);
    QVERIFY(ended.wait(20000));
}

void TestPageView::anEndedPageProcessBringsTheChosenPageBack_data()
{
    // Whatever ends the page process, the chosen page comes back by itself,
    // in a new one, without another choice.
    QTest::addColumn<QString>("when");
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<int>("expectedPage");
    QTest::newRow("killed while its page is shown")
        << QStringLiteral("shown") << SimplePage(1) << 1;
    // The page takes a second to load, in which the process is killed.
    const QByteArray slowPage
        = "<!DOCTYPE html><title>page 1</title><script>const start = Date.now();"
          "while (Date.now() - start < 1000) {}</script>";
    QTest::newRow("killed while its page loads") << QStringLiteral("loading") << slowPage << 1;
    // As its load starts; the new process is held up as a busy machine
    // would, and must not be taken for a hung one.
    QTest::newRow("killed as its load starts, the next process held up")
        << QStringLiteral("chosen") << slowPage << 1;
    QTest::newRow("crashed by the page being left")
        << QStringLiteral("left")
        << FullPage({},
               DeepChain()
                   + "onpagehide = () => { document.body.appendChild(chain);"
                     "document.body.offsetHeight; }; document.title = 'ready';")
        << 2;
}

void TestPageView::anEndedPageProcessBringsTheChosenPageBack()
{
    QFETCH(QString, when);
    QFETCH(QByteArray, page);
    QFETCH(int, expectedPage);
    WritePage(1, page);
    WritePage(2, SimplePage(2));
    WritePage(3, SimplePage(3));
    QSignalSpy ended(m_view->page(), &QWebEnginePage::renderProcessTerminated);
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    QElapsedTimer sinceTheEnd;
    std::unique_ptr<HeldUpProcess> heldUp;
    if (when == u"chosen") {
        // A page process already runs, with another page.
        ChooseAndWait(3);
        loaded.clear();
        heldUp = std::make_unique<HeldUpProcess>();
        Choose(1);
        QTRY_COMPARE(m_requested.size(), 2); // page 1's load has started
        EndPageProcess();
        sinceTheEnd.start();
        heldUp->ReleaseWhenStarted();
    } else if (when == u"shown") {
        ChooseAndWait(1);
        loaded.clear();
        EndPageProcess();
        sinceTheEnd.start();
    } else if (when == u"loading") {
        Choose(1);
        // In the page's second of work: its title is there, its load not done.
        QTRY_COMPARE(m_view->title(), QStringLiteral("page 1"));
        EndPageProcess();
        sinceTheEnd.start();
    } else {
        ChooseAndWait(1);
        WaitForTitle(QStringLiteral("ready"));
        loaded.clear();
        Choose(2);
        QVERIFY(ended.wait(20000));
        sinceTheEnd.start();
    }
    // Loaded again, in a new process: the page answers again. (The load
    // that the end cut short may report its failure first.)
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(loaded.cbegin(), loaded.cend(),
                                 [](const QList<QVariant> &load) { return load.first().toBool(); }),
        20000);
    QCOMPARE(RunScript(QStringLiteral("document.title")).toString(),
        QStringLiteral("page %1").arg(expectedPage));
    qInfo("%s: the page was back %lld ms after its process ended", qPrintable(when),
        sinceTheEnd.elapsed());
    QCOMPARE(ended.size(), 1);
    QCOMPARE(m_form->ListBox1->ItemIndex() + 1, expectedPage);
    QCOMPARE(m_view->url(), LocalFileScheme::urlForPath(PagePathOf(expectedPage)));
    QCOMPARE(QApplication::focusWidget(), m_form->ListBox1);
}

void TestPageView::aPageThatEndsItsProcessEachTimeIsLeftBlank()
{
    // Brought back once, it ends its process again: it is not loaded a
    // third time, and the next choice works as usual.
    WritePage(1, FullPage({}, DeepChain() + "document.body.appendChild(chain);"));
    WritePage(2, SimplePage(2));
    QSignalSpy ended(m_view->page(), &QWebEnginePage::renderProcessTerminated);
    Choose(1);
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 20000);
    // Time enough for the watch to load it a third time, were it to.
    QTest::qWait(PageProcessWatch::LoadGrace + PageProcessWatch::AnswerGrace);
    QCOMPARE(ended.size(), 2);
    QCOMPARE(m_requested.size(), 2);
    ChooseAndWait(2);
    QCOMPARE(m_view->title(), QStringLiteral("page 2"));
    QCOMPARE(QApplication::focusWidget(), m_form->ListBox1);
}

void TestPageView::aSlowPageIsLoadedOnce()
{
    // Its script runs for three seconds while it loads: it is not taken for
    // a hung page, ended and loaded a second time.
    WritePage(1,
        "<!DOCTYPE html><title>slow</title><script>const start = Date.now();"
        "while (Date.now() - start < 3000) {}"
        "document.title = 'ran ' + (Number(sessionStorage.getItem('runs') || 0) + 1);"
        "sessionStorage.setItem('runs', document.title.slice(4));</script>");
    QSignalSpy ended(m_view->page(), &QWebEnginePage::renderProcessTerminated);
    QElapsedTimer sinceTheChoice;
    sinceTheChoice.start();
    Choose(1);
    QTRY_VERIFY_WITH_TIMEOUT(m_view->title().startsWith(u"ran"), 20000);
    qInfo("the slow page was shown %lld ms after the choice", sinceTheChoice.elapsed());
    QCOMPARE(m_view->title(), QStringLiteral("ran 1"));
    QCOMPARE(ended.size(), 0);
    QCOMPARE(m_requested.size(), 1);
}

void TestPageView::aLoadedPageKeepsWhatItHoldsAndLosesWhatItLeft()
{
    // Once a page has loaded, the engine's full collection runs: what the
    // page has let go is freed then, not hundreds of pages later, and what
    // it holds (40 MB of numbers) is left whole. Left alone, the engine
    // would free it some seconds later.
    WritePage(1,
        "<!DOCTYPE html><title>holding</title><script>"
        "window.held = Array.from({ length: 40 }, (_, i) => new Array(131072).fill(i + 0.5));"
        "window.left = new WeakRef({ left: 'behind' });</script>");
    QSignalSpy ended(m_view->page(), &QWebEnginePage::renderProcessTerminated);
    ChooseAndWait(1);
    // Asked after the program's own question, which is answered first.
    QCOMPARE(RunScript(QStringLiteral("left.deref() === undefined")).toBool(), true);
    QCOMPARE(RunScript(QStringLiteral("held.reduce((sum, a) => sum + a[131071], 0)")).toDouble(),
        800.0);
    QCOMPARE(ended.size(), 0);
}

void TestPageView::aHungPageDoesNotStopTheNextChoice_data()
{
    // Each page says it is about to hang; the loop starts after that.
    QTest::addColumn<QByteArray>("page");
    // The process started in place of the hung one is held up as a busy
    // machine would: it must not be taken for a hung one in turn.
    QTest::addColumn<bool>("successorHeldUp");
    const QByteArray loop = "while (true) {}";
    const QByteArray loopAfterLoading
        = FullPage({}, "document.title='hanging'; setTimeout(() => { " + loop + " }, 0);");
    QTest::newRow("loop after loading") << loopAfterLoading << false;
    QTest::newRow("loop while loading") << ("<title>hanging</title><script>setTimeout(() => { "
        + loop + " }, 0);</script><img src=\"never.png\">") << false;
    QTest::newRow("loop when left")
        << FullPage({}, "onpagehide = () => { " + loop + " }; document.title='hanging';") << false;
    QTest::newRow("loop when about to be left")
        << FullPage({}, "onbeforeunload = () => { " + loop + " }; document.title='hanging';")
        << false;
    QTest::newRow("loop after loading, the next process held up")
        << loopAfterLoading << true;
}

void TestPageView::aHungPageDoesNotStopTheNextChoice()
{
    QFETCH(QByteArray, page);
    QFETCH(bool, successorHeldUp);
    WritePage(1, page);
    WritePage(2, SimplePage(2));
    WritePage(3, SimplePage(3));
    Choose(1);
    WaitForTitle(QStringLiteral("hanging"));
    const qint64 hungProcess = m_view->page()->renderProcessPid();
    QSignalSpy ended(m_view->page(), &QWebEnginePage::renderProcessTerminated);
    std::unique_ptr<HeldUpProcess> heldUp;
    if (successorHeldUp)
        heldUp = std::make_unique<HeldUpProcess>();

    QElapsedTimer sinceTheChoice;
    sinceTheChoice.start();
    Choose(2);
    if (heldUp)
        heldUp->ReleaseWhenStarted();
    WaitForTitle(QStringLiteral("page 2"));
    QCOMPARE(ended.size(), 1); // the hung process, and no other
    qInfo("page 2 was shown %lld ms after it was chosen", sinceTheChoice.elapsed());
    QVERIFY(m_view->page()->renderProcessPid() != hungProcess);
    QCOMPARE(QApplication::focusWidget(), m_form->ListBox1);
    // And the one after that, as usual. (A reload of page 2 may still end
    // after this choice: wait for page 3 itself, not for any load.)
    Choose(3);
    WaitForTitle(QStringLiteral("page 3"));
}

void TestPageView::onlyTheLeftButtonChooses_data()
{
    // Title 3 is chosen; then the button given goes to a title.
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("clickedPage");
    QTest::addColumn<int>("expectedLoads");
    const int left = Qt::LeftButton, right = Qt::RightButton, middle = Qt::MiddleButton;
    QTest::newRow("left, the chosen title: loaded again") << left << false << 3 << 2;
    QTest::newRow("left, another title") << left << false << 5 << 2;
    QTest::newRow("right, another title") << right << false << 5 << 1;
    QTest::newRow("right, the chosen title") << right << false << 3 << 1;
    QTest::newRow("middle, another title") << middle << false << 5 << 1;
    QTest::newRow("right double click, another title") << right << true << 5 << 1;
}

void TestPageView::onlyTheLeftButtonChooses()
{
    QFETCH(int, button);
    QFETCH(bool, doubleClick);
    QFETCH(int, clickedPage);
    QFETCH(int, expectedLoads);
    WritePage(3, SimplePage(3));
    WritePage(5, SimplePage(5));
    ChooseAndWait(3);
    TListBox *list = m_form->ListBox1;
    const QPoint at = list->visualItemRect(list->item(clickedPage - 1)).center();
    QTest::mouseClick(list->viewport(), Qt::MouseButton(button), {}, at);
    if (doubleClick)
        QTest::mouseDClick(list->viewport(), Qt::MouseButton(button), {}, at);
    const int expectedPage = Qt::MouseButton(button) == Qt::LeftButton ? clickedPage : 3;
    if (expectedLoads > 1)
        QTRY_COMPARE(m_requested.size(), expectedLoads);
    WaitForTitle(QStringLiteral("page %1").arg(expectedPage));
    RunScript(QStringLiteral("0")); // what the click started has reached the page
    QCOMPARE(m_requested.size(), expectedLoads);
    QCOMPARE(list->ItemIndex(), expectedPage - 1);
}

void TestPageView::theChoiceCannotBeCleared_data()
{
    QTest::addColumn<bool>("byMouse");
    QTest::newRow("Ctrl+click") << true;
    QTest::newRow("Ctrl+Space") << false;
}

void TestPageView::theChoiceCannotBeCleared()
{
    QFETCH(bool, byMouse);
    WritePage(3, SimplePage(3));
    ChooseAndWait(3);
    TListBox *list = m_form->ListBox1;
    if (byMouse) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
            list->visualItemRect(list->item(2)).center());
    } else {
        QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    }
    QCOMPARE(list->ItemIndex(), 2);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(m_view->title(), QStringLiteral("page 3"));
}

QString TestPageView::FocusName()
{
    QWidget *focus = QApplication::focusWidget();
    if (focus == m_form->Button1)
        return QStringLiteral("退出");
    if (focus == m_form->Button2)
        return QStringLiteral("软件更新");
    if (focus == m_form->PageControl1->tabBar())
        return QStringLiteral("tabs");
    if (focus == m_form->ListBox1)
        return QStringLiteral("list");
    if (focus && m_browser->isAncestorOf(focus)) {
        const QString inPage = RunScript(QStringLiteral("document.activeElement.id")).toString();
        return inPage.isEmpty() ? QStringLiteral("page") : QStringLiteral("page:") + inPage;
    }
    return focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("none");
}

void TestPageView::tabWalksOneClosedCycle_data()
{
    // From 退出, where the focus is at start; the last step comes back to it.
    QTest::addColumn<int>("tab"); // 0: recipes, 1: about
    QTest::addColumn<bool>("withPage");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<QStringList>("steps");
    const QString page = QStringLiteral("page");
    const QStringList recipes = { QStringLiteral("软件更新"), QStringLiteral("tabs"),
        QStringLiteral("list"), page, QStringLiteral("退出") };
    const QStringList withLinks
        = { QStringLiteral("软件更新"), QStringLiteral("tabs"), QStringLiteral("list"),
              QStringLiteral("page:one"), QStringLiteral("page:two"), QStringLiteral("退出") };
    const QStringList backLinks
        = { QStringLiteral("page:two"), QStringLiteral("page:one"), QStringLiteral("list"),
              QStringLiteral("tabs"), QStringLiteral("软件更新"), QStringLiteral("退出") };
    const QStringList about
        = { QStringLiteral("软件更新"), QStringLiteral("tabs"), QStringLiteral("退出") };
    const QStringList aboutBack
        = { QStringLiteral("tabs"), QStringLiteral("软件更新"), QStringLiteral("退出") };
    QTest::newRow("recipes, blank view, Tab") << 0 << false << true << recipes;
    QTest::newRow("recipes, blank view, Shift+Tab")
        << 0 << false << false
        << QStringList { page, QStringLiteral("list"), QStringLiteral("tabs"),
               QStringLiteral("软件更新"), QStringLiteral("退出") };
    QTest::newRow("recipes, page with links, Tab") << 0 << true << true << withLinks;
    QTest::newRow("recipes, page with links, Shift+Tab") << 0 << true << false << backLinks;
    QTest::newRow("about, Tab") << 1 << false << true << about;
    QTest::newRow("about, Shift+Tab") << 1 << false << false << aboutBack;
    QTest::newRow("about, page shown, Tab") << 1 << true << true << about;
}

void TestPageView::tabWalksOneClosedCycle()
{
    QFETCH(int, tab);
    QFETCH(bool, withPage);
    QFETCH(bool, forward);
    QFETCH(QStringList, steps);
    if (withPage) {
        WritePage(1,
            "<!DOCTYPE html><title>links</title><a id=\"one\" href=\"#1\">1</a> "
            "<a id=\"two\" href=\"#2\">2</a>");
        ChooseAndWait(1);
    }
    m_form->PageControl1->setCurrentIndex(tab);
    m_form->Button1->setFocus();
    QTRY_COMPARE(FocusName(), QStringLiteral("退出"));
    for (const QString &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), forward ? Qt::Key_Tab : Qt::Key_Backtab,
            forward ? Qt::NoModifier : Qt::ShiftModifier);
        QTRY_COMPARE(FocusName(), step);
    }
}

void TestPageView::zoomKeysZoomEveryPage_data()
{
    // Where the keyboard focus is when the keys are pressed (real key
    // presses: the end-to-end test zoom).
    QTest::addColumn<bool>("inThePage");
    QTest::newRow("the list") << false;
    QTest::newRow("the page") << true;
}

void TestPageView::zoomKeysZoomEveryPage()
{
    // A browser's levels step by step, the next title keeps the zoom, and
    // Ctrl+0 takes it back.
    QFETCH(bool, inThePage);
    const auto unzoomed = qScopeGuard([this] { m_view->setZoomFactor(1.0); });
    WritePage(1, SimplePage(1));
    WritePage(2, SimplePage(2));
    ChooseAndWait(1);
    QWidget *focus = inThePage ? m_view->focusProxy() : static_cast<QWidget *>(m_form->ListBox1);
    focus->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), focus);
    const auto press = [&](Qt::Key key, qreal zoom) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
        QTRY_COMPARE(m_view->zoomFactor(), zoom);
    };
    press(Qt::Key_Plus, 1.1);
    press(Qt::Key_Equal, 1.25);
    press(Qt::Key_Minus, 1.1);
    press(Qt::Key_Minus, 1.0);
    press(Qt::Key_Minus, 0.9);
    press(Qt::Key_Plus, 1.0);
    press(Qt::Key_Plus, 1.1);
    ChooseAndWait(2);
    QCOMPARE(m_view->zoomFactor(), 1.1);
    QTRY_COMPARE(RunScript(QStringLiteral("Math.round(devicePixelRatio * 100)")).toInt(), 110);
    press(Qt::Key_0, 1.0);
    // The page's own keys stay the page's: no zoom without Ctrl.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
    QCOMPARE(m_view->zoomFactor(), 1.0);
}

MORVELLAN_TEST_MAIN(TestPageView)
#include "tst_pageview.moc"
