/*
 * Checks what pageForEngine makes of a page's raw bytes. Pages with a byte order mark or a charset
 * in a meta tag must come back byte for byte; the others must come back as UTF-8 behind a UTF-8
 * mark. Qt Test runs both tests once per row of the function of the same name ending in _data.
 */
#include "web/PageEncoding.h"

#include <QTest>

class TestPageEncoding : public QObject
{
    Q_OBJECT

private slots:
    void passesDeclaredPagesUnchanged_data();
    void passesDeclaredPagesUnchanged();
    void givesUndeclaredPagesUtf8BehindAMark_data();
    void givesUndeclaredPagesUtf8BehindAMark();
};

namespace {
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kShortGbk = QByteArray::fromHex("b0a2bdbabec6"); // 阿胶酒
} // namespace

void TestPageEncoding::passesDeclaredPagesUnchanged_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::newRow("UTF-8 mark") << (kBom + QStringLiteral("阿胶酒").toUtf8());
    // The character is U+963F, so its bytes stand as 3F 96 here and as 96 3F in the big-endian
    // row.
    QTest::newRow("UTF-16LE mark") << QByteArray("\xFF\xFE\x3F\x96", 4);
    QTest::newRow("UTF-16BE mark") << QByteArray("\xFE\xFF\x96\x3F", 4);
    QTest::newRow("meta charset") << ("<meta charset=\"gbk\">" + kShortGbk);
    QTest::newRow("meta charset, upper case, spaced") << ("<META CHARSET = big5>" + kShortGbk);
    QTest::newRow("http-equiv")
        << ("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gb2312\">" + kShortGbk);
}

void TestPageEncoding::passesDeclaredPagesUnchanged()
{
    QFETCH(QByteArray, page);
    QCOMPARE(pageForEngine(page), page);
}

void TestPageEncoding::givesUndeclaredPagesUtf8BehindAMark_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ASCII") << QByteArray("<p>recipe</p>") << QStringLiteral("<p>recipe</p>");
    QTest::newRow("UTF-8, short") << QStringLiteral("阿胶酒").toUtf8() << QStringLiteral("阿胶酒");
    QTest::newRow("GBK, short") << kShortGbk << QStringLiteral("阿胶酒");
    // The second byte, 39, lies below 40, where GBK's second bytes begin, so these four bytes make
    // one character in GB18030 alone.
    QTest::newRow("GB18030 four-byte sequence")
        << QByteArray::fromHex("8139ef30") << QString(QChar(0x3401));
    QTest::newRow("a meta without charset")
        << ("<meta name=\"description\" content=\"charset\">" + kShortGbk)
        << (QStringLiteral("<meta name=\"description\" content=\"charset\">")
               + QStringLiteral("阿胶酒"));
    // The spaces fill offsets 0 to 1023, so the tag starts at 1024 and no longer counts: the GBK
    // bytes are still recognised, and the tag stays in the text.
    QTest::newRow("declaration beyond the first 1024 bytes")
        << (QByteArray(1024, ' ') + "<meta charset=\"utf-8\">" + kShortGbk)
        << (QString(1024, u' ') + QStringLiteral("<meta charset=\"utf-8\">阿胶酒"));
}

void TestPageEncoding::givesUndeclaredPagesUtf8BehindAMark()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, text);
    QCOMPARE(pageForEngine(page), kBom + text.toUtf8());
}

QTEST_APPLESS_MAIN(TestPageEncoding)
#include "tst_pageencoding.moc"
