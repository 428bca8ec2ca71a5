#pragma once

// Shared by the page suites. They run from a copy of their binary in a
// folder whose name has spaces, '#', '%' and Chinese characters, started
// from another working folder (see RunRelocated.cmake); the fixture pages go
// into the page folder beside it.
#include "EngineFixture.h"
#include "FormFixture.h"
#include "TestSupport.h"
#include "web/LocalFileScheme.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace PageFiles {

inline QString ExeFolder()
{
    return QCoreApplication::applicationDirPath();
}

inline QString PageFolder()
{
    return ExeFolder() + QStringLiteral("/txt");
}

inline QString PagePathOf(int pageNumber)
{
    return PageFolder() + QStringLiteral("/medic_wine%1.html").arg(pageNumber);
}

inline void WriteFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(content), content.size());
}

inline void WritePage(int pageNumber, const QByteArray &content)
{
    WriteFile(PagePathOf(pageNumber), content);
}

inline QByteArray SimplePage(int pageNumber)
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>page ")
        + QByteArray::number(pageNumber) + QByteArrayLiteral("</title></head><body>")
        + QByteArray::number(pageNumber) + QByteArrayLiteral("</body></html>");
}

// A page whose whole area is one element, so that any click lands on it.
// The script runs once the page has drawn its first frame (so that input
// reaches the page); it usually ends by setting the title the test waits on.
inline QByteArray FullPage(const QByteArray &element, const QByteArray &script = {})
{
    return QByteArrayLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                             "<title>loading</title><style>"
                             "#target{position:fixed;left:0;top:0;width:100%;height:100%;"
                             "display:block;margin:0}</style></head><body>")
        + element
        + QByteArrayLiteral("<script>onload = () => requestAnimationFrame(() => "
                            "requestAnimationFrame(() => {")
        + script + QByteArrayLiteral("}));</script></body></html>");
}

} // namespace PageFiles

// The main window with an empty page folder for every case; every dialog
// or window that comes on screen fails the case.
class PageFixture : public QObject
{
    Q_OBJECT

public slots:
    void recordUrl(const QUrl &url) { m_handedOver.append(url); }

private slots:
    void initTestCase()
    {
        const QString exeFolder = PageFiles::ExeFolder();
        // Guards the setup itself: the cases are only worth something from here.
        QVERIFY2(exeFolder.contains(u' ') && exeFolder.contains(u'#') && exeFolder.contains(u'%')
                && exeFolder.contains(QStringLiteral("药酒")),
            qPrintable(exeFolder));
        QVERIFY(QDir::currentPath() != exeFolder);
        UseLinkedEngine();
        for (const QString &scheme : HandedOverSchemes())
            QDesktopServices::setUrlHandler(scheme, this, "recordUrl");
    }

    void init()
    {
        QDir(PageFiles::PageFolder()).removeRecursively();
        QVERIFY(QDir().mkpath(PageFiles::PageFolder()));
        m_form = MakeForm1();
        m_browser = m_form->WebBrowser1;
        m_view = EngineViewOf(*m_browser);
        QVERIFY(m_view);
        m_form->show();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));

        // Counts the requests that reach the window's handler, which decides.
        auto handler = m_browser->OnNewWindow2;
        m_browser->OnNewWindow2
            = [this, handler](QObject *sender, TWebBrowser *&ppDisp, WordBool &cancel) {
                  ++m_newWindowRequests;
                  handler(sender, ppDisp, cancel);
              };
        connect(m_view->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo &info) {
                if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                    m_requested.append(info.url());
            });
        m_watcher = std::make_unique<DialogWatcher>(QList<const QWidget *> { m_form.get() });
    }

    void cleanup()
    {
        // Shared state first, so that one failure does not fail every later case.
        const QList<SeenDialog> seen = m_watcher->seen();
        const QList<QUrl> handedOver = m_handedOver;
        m_watcher.reset();
        m_form.reset();
        m_requested.clear();
        m_handedOver.clear();
        m_newWindowRequests = 0;

        for (const SeenDialog &dialog : seen)
            QFAIL(qPrintable(
                QStringLiteral("a window appeared: ") + dialog.className + u' ' + dialog.caption));
        for (const QUrl &url : handedOver)
            QFAIL(qPrintable(QStringLiteral("handed over: ") + url.toString()));
    }

    void cleanupTestCase()
    {
        for (const QString &scheme : HandedOverSchemes())
            QDesktopServices::unsetUrlHandler(scheme);
    }

protected:
    static QStringList HandedOverSchemes()
    {
        return { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
            QStringLiteral("tel"), QStringLiteral("recipe-app") };
    }

    void Choose(int pageNumber)
    {
        TListBox *list = m_form->ListBox1;
        QListWidgetItem *item = list->item(pageNumber - 1);
        list->scrollToItem(item);
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    void ChooseAndWait(int pageNumber)
    {
        QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
        Choose(pageNumber);
        QVERIFY(loaded.wait(20000));
    }

    void WaitForTitle(const QString &title)
    {
        QTRY_COMPARE_WITH_TIMEOUT(m_view->title(), title, 20000);
    }

    // The page's area, where the engine takes mouse and keys.
    QWidget *Surface() const { return m_view->focusProxy(); }

    void ClickInPage(Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QVERIFY(Surface());
        QTest::mouseClick(Surface(), button, modifiers, QPoint(100, 100));
    }

    // Runs a script in the page and returns its result. Also a round trip:
    // what the page did before it has reached the program.
    QVariant RunScript(const QString &script)
    {
        QVariant result;
        bool done = false;
        m_view->page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 20000); }();
        return result;
    }

    QString PageText()
    {
        QString text;
        bool done = false;
        m_view->page()->toPlainText([&](const QString &result) {
            text = result;
            done = true;
        });
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 20000); }();
        return text;
    }

    int VisibleWindows() const
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return int(std::count_if(windows.begin(), windows.end(), DialogWatcher::IsWindowOnScreen));
    }

    std::unique_ptr<TForm1> m_form;
    TWebBrowser *m_browser = nullptr;
    QWebEngineView *m_view = nullptr;
    std::unique_ptr<DialogWatcher> m_watcher;
    QList<QUrl> m_requested;
    QList<QUrl> m_handedOver;
    int m_newWindowRequests = 0;
};
