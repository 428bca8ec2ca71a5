/*
 * Pins the catalogue of 200 titles and the way from a title to its page: item index, page number,
 * file name, full path. The list is checked as a whole by a digest, and again by single entries,
 * some spelled out as code points because an editor may not show them faithfully. A title's
 * position decides its page file, so order matters as much as wording. The tests with a _data
 * partner run once for each row of its table.
 */
#include "Catalogue.h"
#include "SysUtils.h"

#include <QCryptographicHash>
#include <QSet>
#include <QTest>

class TestCatalogue : public QObject
{
    Q_OBJECT

private slots:
    void matchesThePublishedList();
    void holdsTheTitlesInStoredOrder();
    void keepsCharactersThatDoNotShowPlainly_data();
    void keepsCharactersThatDoNotShowPlainly();
    void likeLookingTitlesAreDistinctEntries();
    void namesPageFiles_data();
    void namesPageFiles();
    void buildsPagePaths_data();
    void buildsPagePaths();
};

void TestCatalogue::matchesThePublishedList()
{
    // SHA-256 of the 200 titles as published, one a line (UTF-8, joined by
    // line feeds), worked out from the list itself, not from this program:
    // any title changed, dropped, added or moved shows here.
    const QByteArray published = "3bfe4abf39f1db7b9e8e98b884a532ae0f8918ad0a24685c7fb9337b4ebc2bb5";
    // The line feed stands between titles only; one after the last title would change the digest.
    const QByteArray joined = Catalogue::titles().join(u'\n').toUtf8();
    QCOMPARE(QCryptographicHash::hash(joined, QCryptographicHash::Sha256).toHex(), published);
}

void TestCatalogue::holdsTheTitlesInStoredOrder()
{
    const QStringList titles = Catalogue::titles();
    QCOMPARE(titles.size(), 200);
    QCOMPARE(titles.first(), QStringLiteral("《伤科补要》药酒方-（跌打损伤）"));
    QCOMPARE(titles.at(2), QStringLiteral("阿胶酒"));
    QCOMPARE(titles.last(), QStringLiteral("一醉不老丹"));
    // Stored order is not sorted order: sorting would break the page numbers.
    QStringList sorted = titles;
    sorted.sort();
    // Guards the check itself: if the stored order happened to be sorted, a sorting mistake could
    // not be noticed.
    QVERIFY(sorted != titles);
    // A set drops duplicates, so 200 entries left means that no title occurs twice.
    QCOMPARE(QSet<QString>(titles.begin(), titles.end()).size(), 200);
}

void TestCatalogue::keepsCharactersThatDoNotShowPlainly_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::addColumn<QList<uint>>("codePoints");

    // Written out code point by code point, independently of the source's escapes.
    QTest::newRow("57 ideographic space") << 57
                                          << QList<uint> { 0x8406, 0x3000, 0x675C, 0x4EF2, 0x9152,
                                                 0x2D, 0xFF08, 0x75F9, 0x8BC1, 0xFF09 };
    // Shared by the three rows below. 0xE81F lies in the private use area, where Unicode assigns
    // no character, so what is seen depends on the font.
    const QList<uint> mouthEyeAwry = { 0x53E3, 0x773C, 0xE81F, 0x659C };
    QTest::newRow("79 private use") << 79
                                    << (QList<uint> { 0x8695, 0x6C99, 0x9152, 0x65B9, 0x2D, 0xFF08 }
                                           + mouthEyeAwry + QList<uint> { 0xFF09 });
    QTest::newRow("113 private use")
        << 113
        << (QList<uint> { 0x5E38, 0x6625, 0x85E4, 0x9152, 0x2D, 0xFF08 } + mouthEyeAwry
               + QList<uint> { 0xFF09 });
    QTest::newRow("132 private use") << 132
                                     << (QList<uint> { 0x5DDD, 0x828E, 0x9152, 0x2D, 0xFF08 }
                                            + mouthEyeAwry + QList<uint> { 0xFF09 });
    // The final 0x20 belongs to the title; trimming the entry anywhere would fail this row.
    QTest::newRow("154 trailing space")
        << 154
        << QList<uint> { 0x5927, 0x8C46, 0x9152, 0x65B9, 0xFF08, 0x56DB, 0xFF09, 0x2D, 0xFF08,
               0x75C8, 0x75BD, 0x3001, 0x75AE, 0x75A1, 0x3001, 0x53D1, 0x80CC, 0xFF09, 0x20 };
    // Two 0x2D in a row are meant, and must not be tidied into one.
    QTest::newRow("175 doubled hyphen")
        << 175
        << QList<uint> { 0x5F53, 0x5F52, 0x9152, 0xFF08, 0x4E8C, 0xFF09, 0x2D, 0x2D, 0xFF08, 0x5C0F,
               0x513F, 0x5F04, 0x820C, 0xFF09 };
}

void TestCatalogue::keepsCharactersThatDoNotShowPlainly()
{
    QFETCH(int, pageNumber);
    QFETCH(QList<uint>, codePoints);
    // Pages count from 1 and the list from 0, so page 57 is read at index 56. Comparing code
    // points tells apart characters that look alike.
    QCOMPARE(Catalogue::titles().at(pageNumber - 1).toUcs4(), codePoints);
}

void TestCatalogue::likeLookingTitlesAreDistinctEntries()
{
    const QStringList titles = Catalogue::titles();
    // Indexes 156 and 157 differ in their second character, 风 against 凤, besides the ending; 166
    // and 167 begin with the same three characters. Merging or swapping either pair would open the
    // wrong page.
    QCOMPARE(titles.at(156), QStringLiteral("大风引酒"));
    QCOMPARE(titles.at(157), QStringLiteral("大凤引酒-（痹证）"));
    QCOMPARE(titles.at(166), QStringLiteral("丹参酒（一）-（崩漏）"));
    QCOMPARE(titles.at(167), QStringLiteral("丹参酒"));
    // Index 156 gives page 157 and so medic_wine157.html; the neighbour must get the next number.
    QCOMPARE(
        Catalogue::pageFileName(Catalogue::pageNumber(156)), QStringLiteral("medic_wine157.html"));
    QCOMPARE(
        Catalogue::pageFileName(Catalogue::pageNumber(157)), QStringLiteral("medic_wine158.html"));
    QCOMPARE(
        Catalogue::pageFileName(Catalogue::pageNumber(166)), QStringLiteral("medic_wine167.html"));
    QCOMPARE(
        Catalogue::pageFileName(Catalogue::pageNumber(167)), QStringLiteral("medic_wine168.html"));
}

void TestCatalogue::namesPageFiles_data()
{
    QTest::addColumn<int>("itemIndex");
    QTest::addColumn<QString>("fileName");
    QTest::newRow("first") << 0 << QStringLiteral("medic_wine1.html");
    QTest::newRow("tenth, no leading zero") << 9 << QStringLiteral("medic_wine10.html");
    QTest::newRow("157") << 156 << QStringLiteral("medic_wine157.html");
    QTest::newRow("last") << 199 << QStringLiteral("medic_wine200.html");
}

void TestCatalogue::namesPageFiles()
{
    QFETCH(int, itemIndex);
    QFETCH(QString, fileName);
    // Follows the same two steps for each row: index 9 becomes page 10, then medic_wine10.html.
    QCOMPARE(Catalogue::pageFileName(Catalogue::pageNumber(itemIndex)), fileName);
}

void TestCatalogue::buildsPagePaths_data()
{
    QTest::addColumn<QString>("exeName");
    QTest::addColumn<int>("pageNumber");
    QTest::addColumn<QString>("pagePath");
    QTest::newRow("plain") << QStringLiteral("/opt/morvellan/morvellan") << 1
                           << QStringLiteral("/opt/morvellan/txt/medic_wine1.html");
    // The folder is the root itself, so its separator must not be doubled in front of txt.
    QTest::newRow("folder at the root")
        << QStringLiteral("/morvellan") << 200 << QStringLiteral("/txt/medic_wine200.html");
    // Both separators before the program's name go, leaving /opt/m as the folder.
    QTest::newRow("doubled separator before the name") << QStringLiteral(
        "/opt/m//morvellan") << 3 << QStringLiteral("/opt/m/txt/medic_wine3.html");
    // The result is a plain file path, not a URL: the space, # and % stay as they are, with no
    // percent-encoding.
    QTest::newRow("spaces, # and % and Chinese")
        << QStringLiteral("/home/u/药酒 #1 100%/morvellan") << 42
        << QStringLiteral("/home/u/药酒 #1 100%/txt/medic_wine42.html");
    // Where the program cannot know its own path there is no page folder to
    // guess at.
    QTest::newRow("program's path unknown") << QString() << 1 << QString();
}

void TestCatalogue::buildsPagePaths()
{
    QFETCH(QString, exeName);
    QFETCH(int, pageNumber);
    QFETCH(QString, pagePath);
    // The folder is derived from the program's path first, so an empty path has to come through
    // both calls as an empty result, not as a relative txt folder.
    QCOMPARE(Catalogue::pagePath(ExtractFileDir(exeName), pageNumber), pagePath);
    // A folder handed over with trailing separators still gets exactly one.
    if (!pagePath.isEmpty())
        QCOMPARE(Catalogue::pagePath(ExtractFileDir(exeName) + QStringLiteral("//"), pageNumber),
            pagePath);
}

QTEST_APPLESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
