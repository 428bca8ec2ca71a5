#include "FormFixture.h"
#include "TestSupport.h"

#include <QFile>

// Built twice: with the build's own host and with another one, to show that
// the one setting reaches both the About page and the address. The opener
// first on PATH is a stand-in (data/opener/xdg-open) that notes what it is
// handed in the file HANDED_OVER names.
class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void handsTheSiteToTheBrowser();
    void everyPressHandsItOverAgain();
    void worksTheSameFromTheAboutTab();

private:
    // The addresses handed over so far, once count of them have been.
    QList<QUrl> HandedOver(int count);

    const QString m_host = QStringLiteral(EXPECTED_HOST);
    const QByteArray m_address = "http://" EXPECTED_HOST "/?v=Velquist1.01.20160123";
    const QString m_record = qEnvironmentVariable("HANDED_OVER");
    std::unique_ptr<TForm1> m_form;
};

QList<QUrl> TestUpdate::HandedOver(int count)
{
    QList<QUrl> urls;
    const auto read = [&] {
        urls.clear();
        QFile record(m_record);
        if (record.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : record.readAll().split('\n')) {
                if (!line.isEmpty())
                    urls.append(QUrl::fromEncoded(line));
            }
        }
        return urls.size();
    };
    [&] { QTRY_COMPARE_WITH_TIMEOUT(read(), count, 20000); }();
    return urls;
}

void TestUpdate::init()
{
    QVERIFY2(!m_record.isEmpty(), "HANDED_OVER is not set");
    QFile::remove(m_record);
    m_form = MakeForm1();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestUpdate::cleanup()
{
    m_form.reset();
}

void TestUpdate::handsTheSiteToTheBrowser()
{
    DialogWatcher watcher({ m_form.get() });
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    const QList<QUrl> opened = HandedOver(1);
    // Exactly as built: nothing percent-encoded, added or dropped.
    QCOMPARE(opened.first().toEncoded(), m_address);
    QCOMPARE(opened.first().toString(), QString::fromLatin1(m_address));
    QCOMPARE(opened.first().query(), QStringLiteral("v=Velquist1.01.20160123"));
    QCOMPARE(m_form->Label2->text(), m_host);
    QVERIFY(watcher.seen().isEmpty());
    QVERIFY(m_form->isVisible());
}

void TestUpdate::everyPressHandsItOverAgain()
{
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    m_form->Button2->setFocus();
    QTest::keyClick(m_form->Button2, Qt::Key_Space);
    QTest::keyClick(m_form->Button2, Qt::Key_Return);
    for (const QUrl &url : HandedOver(4))
        QCOMPARE(url.toEncoded(), m_address);
}

void TestUpdate::worksTheSameFromTheAboutTab()
{
    m_form->PageControl1->setCurrentIndex(1);
    QVERIFY(m_form->Label2->isVisible());
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(HandedOver(1).first().toEncoded(), m_address);
    QCOMPARE(m_form->PageControl1->currentIndex(), 1);
}

MORVELLAN_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
