/*
 * Checks that choosing a style by name sets the application's palette and style sheet, and that a
 * missing style or damaged package is refused. The style tests call TStyleManager::TrySetStyle,
 * whose second argument decides whether a failure is shown in a message box, and a DialogWatcher
 * records what appeared. The package tests hand raw bytes straight to StylePackage::read and
 * expect no value back. The style sheet belongs to the whole application, so it is cleared between
 * tests.
 */
#include "TStyleManager.h"
#include "TestSupport.h"
#include "style/StylePackage.h"

#include <QFile>
#include <QPushButton>
#include <QStyle>

class TestStyleManager : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void appliesStylesByNameInAnyCase_data();
    void appliesStylesByNameInAnyCase();
    void reportsAMissingStyleThenStartUpGoesOn();
    void staysQuietWhenAskedTo();
    void treatsDamagedPackagesAsAbsent_data();
    void treatsDamagedPackagesAsAbsent();
};

void TestStyleManager::init()
{
    // Runs before each data row as well. Without it, the sheet left by one row would satisfy the
    // next row's check that a sheet is set.
    qApp->setStyleSheet({});
}

void TestStyleManager::appliesStylesByNameInAnyCase_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("window");
    QTest::newRow("Silver") << QStringLiteral("Silver") << QColor(0xe4, 0xe5, 0xe8);
    QTest::newRow("silver") << QStringLiteral("silver") << QColor(0xe4, 0xe5, 0xe8);
    QTest::newRow("SILVER") << QStringLiteral("SILVER") << QColor(0xe4, 0xe5, 0xe8);
    QTest::newRow("another package") << QStringLiteral("other") << QColor(0x10, 0x20, 0x30);
}

void TestStyleManager::appliesStylesByNameInAnyCase()
{
    QFETCH(QString, name);
    QFETCH(QColor, window);
    DialogWatcher watcher;
    QVERIFY(TStyleManager::TrySetStyle(name, true));
    QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    QVERIFY(!qApp->styleSheet().isEmpty());
    QVERIFY(watcher.seen().isEmpty());
}

void TestStyleManager::reportsAMissingStyleThenStartUpGoesOn()
{
    // Declared outside the block so that the copy outlives the watcher, which is gone before the
    // button's window is shown.
    SeenDialog box;
    {
        DialogWatcher watcher;
        QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Copper"), true));
        // Must hold before first() is called, which needs a non-empty list.
        QCOMPARE(watcher.seen().size(), 1);
        box = watcher.seen().first();
    }
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QCOMPARE(box.text, QStringLiteral("Style 'Copper' not found"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QStringList { QStringLiteral("Close") });

    // The program goes on: a window made afterwards works.
    QPushButton button(QStringLiteral("退出"));
    int clicks = 0;
    connect(&button, &QPushButton::clicked, this, [&] { ++clicks; });
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
}

void TestStyleManager::staysQuietWhenAskedTo()
{
    DialogWatcher watcher;
    QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Copper"), false));
    QVERIFY(watcher.seen().isEmpty());
}

void TestStyleManager::treatsDamagedPackagesAsAbsent_data()
{
    QTest::addColumn<QByteArray>("package");

    QFile file(QStringLiteral(":/VCLSTYLE/OTHER"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray good = file.readAll();
    // Proves the untouched package readable, so that a refusal in the rows below comes from the
    // damage done to it.
    QVERIFY(StylePackage::read(good).has_value());

    QByteArray flipped = good;
    // XOR with a non-zero value changes the byte whatever it was.
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x5A);
    QTest::newRow("not compressed") << QByteArray("[Style]\nName=Other\n");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated") << good.left(good.size() / 2);
    QTest::newRow("corrupted byte") << flipped;
    // The length stays that of the good package; just the last 8 bytes are replaced.
    QTest::newRow("checksum wrong") << good.left(good.size() - 8) + QByteArray(8, '\0');
}

void TestStyleManager::treatsDamagedPackagesAsAbsent()
{
    QFETCH(QByteArray, package);
    QVERIFY(!StylePackage::read(package).has_value());
}

MORVELLAN_TEST_MAIN(TestStyleManager)
#include "tst_stylemanager.moc"
