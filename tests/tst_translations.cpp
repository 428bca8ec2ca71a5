// The toolkit's and the web engine's own words follow the user's language
// (run under zh_CN and under en_US); the words the program fixes itself do
// not.
#include "EngineFixture.h"
#include "FormFixture.h"
#include "TStyleManager.h"
#include "TestSupport.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>

// Each test picks its expected words through Chinese(), so the same program serves both languages
// and has to be run once under each.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void thePagesMenuIsInTheUsersLanguage();
    void theStyleErrorKeepsItsWordsAndGetsTheToolkitsButton();

private:
    // Looks at the language alone; initTestCase has already limited the locale to two names, so
    // false means en_US.
    bool Chinese() const { return QLocale::system().language() == QLocale::Chinese; }
};

void TestTranslations::initTestCase()
{
    UseLinkedEngine();
    const QString language = QLocale::system().name();
    // Under a third locale the checks would expect English words without reason, so the run stops
    // here instead.
    QVERIFY2(language == u"zh_CN" || language == u"en_US", qPrintable(language));
}

void TestTranslations::thePagesMenuIsInTheUsersLanguage()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString page = folder.filePath(QStringLiteral("page.html"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The paragraph is as tall as the view, so the right click below lands on page content.
    file.write("<!DOCTYPE html><title>page</title><p style=\"height:100vh\">text</p>");
    file.close();

    const std::unique_ptr<TForm1> form = MakeForm1();
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWebEngineView *view = EngineViewOf(*form->WebBrowser1);
    QVERIFY(view);
    // Set up before Navigate, so the signal can't be missed.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    form->WebBrowser1->Navigate(page);
    QVERIFY(loaded.wait(20000));
    // The web engine takes mouse input in a child widget, its focus proxy; events sent to the view
    // itself would not reach the page.
    QWidget *surface = view->focusProxy();
    QTest::mousePress(surface, Qt::RightButton, {}, QPoint(100, 100));
    QTest::mouseRelease(surface, Qt::RightButton, {}, QPoint(100, 100));
    QMenu *menu = nullptr;
    // The menu opens some time after the click, so the popup is polled for; the assignment keeps
    // the one found.
    QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
    QStringList entries;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            entries.append(action->text());
    }
    // The texts have been copied, so nothing below needs the menu once it closes.
    menu->close();
    const QStringList expected = Chinese()
        ? QStringList { QStringLiteral("后退"), QStringLiteral("前进"), QStringLiteral("重新加载") }
        : QStringList { QStringLiteral("Back"), QStringLiteral("Forward"), QStringLiteral("Reload") };
    // The menu may hold further entries; these three must be among them.
    for (const QString &entry : expected)
        QVERIFY2(entries.contains(entry), qPrintable(entries.join(u", ")));
}

void TestTranslations::theStyleErrorKeepsItsWordsAndGetsTheToolkitsButton()
{
    DialogWatcher watcher;
    TStyleManager::TrySetStyle(QStringLiteral("Missing"), true);
    QCOMPARE(watcher.seen().size(), 1);
    SeenDialog box = watcher.seen().first();
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Style 'Missing' not found"));
    QCOMPARE(box.buttons.size(), 1);
    // The mnemonic mark is removed, and a contained word is enough, because a translated button
    // may carry its shortcut letter as well: "关闭(&C)" becomes "关闭(C)".
    QVERIFY2(box.buttons.first().remove(u'&').contains(Chinese() ? QStringLiteral("关闭")
                                                                  : QStringLiteral("Close")),
        qPrintable(box.buttons.first()));
}

MORVELLAN_TEST_MAIN(TestTranslations)
#include "tst_translations.moc"
