// Type-to-select in the recipe list: characters typed or committed by an
// input method choose the first title that begins with them.
#include "PageFixture.h"

#include <QInputMethodEvent>

using namespace PageFiles;

class TestTyping : public PageFixture
{
    Q_OBJECT

private slots:
    void typingSelectsTheFirstMatchingTitle_data();
    void typingSelectsTheFirstMatchingTitle();
    void typingTheChosenTitleLoadsItAgain();
};

void TestTyping::typingSelectsTheFirstMatchingTitle_data()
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

void TestTyping::typingSelectsTheFirstMatchingTitle()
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
    QTRY_COMPARE(m_view->url(), LocalFileScheme::urlForPath(PagePathOf(expectedPage)));
}

void TestTyping::typingTheChosenTitleLoadsItAgain()
{
    // After a link in the page took the view elsewhere, say: typing the
    // chosen title chooses it again, and its page comes back.
    WritePage(4, SimplePage(4));
    ChooseAndWait(4);
    QCOMPARE(m_requested.size(), 1);
    QSignalSpy loaded(m_view, &QWebEngineView::loadFinished);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("阿胶酒方"));
    QApplication::sendEvent(m_form->ListBox1, &commit);
    QVERIFY(loaded.wait(20000));
    QCOMPARE(m_requested.size(), 2);
    QCOMPARE(m_form->ListBox1->ItemIndex(), 3);
}

MORVELLAN_TEST_MAIN(TestTyping)
#include "tst_typing.moc"
