#include "FormFixture.h"
#include "TestSupport.h"

#include <QDesktopServices>

// Built twice: with the build's own host and with another one, to show that
// the one setting reaches both the About page and the address.
class TestUpdate : public QObject
{
    Q_OBJECT

public slots:
    void recordUrl(const QUrl &url) { m_opened.append(url); }

private slots:
    void init();
    void cleanup();
    void handsTheSiteToTheBrowser();
    void everyPressHandsItOverAgain();
    void worksTheSameFromTheAboutTab();

private:
    const QString m_host = QStringLiteral(EXPECTED_HOST);
    const QByteArray m_address = "http://" EXPECTED_HOST "/?v=Velquist1.01.20160123";
    std::unique_ptr<TForm1> m_form;
    QList<QUrl> m_opened;
};

void TestUpdate::init()
{
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "recordUrl");
    m_form = MakeForm1();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestUpdate::cleanup()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    m_form.reset();
    Form1 = nullptr;
    m_opened.clear();
}

void TestUpdate::handsTheSiteToTheBrowser()
{
    DialogWatcher watcher({ m_form.get() });
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    // Exactly as built: nothing percent-encoded, added or dropped.
    QCOMPARE(m_opened.first().toEncoded(), m_address);
    QCOMPARE(m_opened.first().toString(), QString::fromLatin1(m_address));
    QCOMPARE(m_opened.first().query(), QStringLiteral("v=Velquist1.01.20160123"));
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
    QCOMPARE(m_opened.size(), 4);
    for (const QUrl &url : std::as_const(m_opened))
        QCOMPARE(url.toEncoded(), m_address);
}

void TestUpdate::worksTheSameFromTheAboutTab()
{
    m_form->PageControl1->setCurrentIndex(1);
    QVERIFY(m_form->Label2->isVisible());
    QTest::mouseClick(m_form->Button2, Qt::LeftButton);
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first().toEncoded(), m_address);
    QCOMPARE(m_form->PageControl1->currentIndex(), 1);
}

MORVELLAN_TEST_MAIN(TestUpdate)
#include "tst_update.moc"
