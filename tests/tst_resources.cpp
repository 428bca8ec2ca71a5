// The executable's resources as files: the Windows icon and manifest, the
// icon sizes for the Linux icon theme.
#include <QFile>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cstring>

// Works on the files in the source tree. The icon is loaded once, by initTestCase, and the ten
// icon rows cut their entries out of that copy; the manifest and theme tests open their own files
// and don't depend on it.
class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void windowsIconHoldsTenImages_data();
    void windowsIconHoldsTenImages();
    void manifestAsksForThemedControlsAndNoElevation();
    void themeIconsHaveTheirSizes_data();
    void themeIconsHaveTheirSizes();

private:
    // The whole icon file, filled once before the rows run and only read after that.
    QByteArray m_ico;
};

namespace {

// Little-endian numbers of the file; a read past its end gives 0, which no
// check below takes for a right value.
template<class T>
T Read(const QByteArray &data, qsizetype at)
{
    // Both ends are checked before the copy. A 4-byte read at 10 in 13 bytes needs 14, so it gives
    // 0.
    if (at < 0 || at + qsizetype(sizeof(T)) > data.size())
        return 0;
    T value;
    // Copied rather than read through a cast pointer, as an offset in the file need not be aligned
    // for T.
    memcpy(&value, data.constData() + at, sizeof(T));
    return qFromLittleEndian(value);
}

quint16 U16(const QByteArray &data, qsizetype at)
{
    return Read<quint16>(data, at);
}

quint32 U32(const QByteArray &data, qsizetype at)
{
    return Read<quint32>(data, at);
}

QString IconFolder()
{
    return QStringLiteral(SOURCE_DIR "/app/icon/");
}

} // namespace

void TestResources::initTestCase()
{
    QFile file(IconFolder() + QStringLiteral("morvellan.ico"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    m_ico = file.readAll();
    QCOMPARE(U16(m_ico, 0), quint16(0)); // reserved
    QCOMPARE(U16(m_ico, 2), quint16(1)); // icon
    // The image count, which the ten rows below rely on. A failure in initTestCase keeps Qt Test
    // from running the test functions at all.
    QCOMPARE(U16(m_ico, 4), quint16(10));
}

void TestResources::windowsIconHoldsTenImages_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("bits");
    // In the order of the file's directory, since a row's index becomes its entry number.
    // Reordering the images in the icon means reordering these pairs too.
    const int table[10][2] = { { 32, 4 }, { 16, 4 }, { 48, 8 }, { 32, 8 }, { 16, 8 }, { 256, 32 },
        { 64, 32 }, { 48, 32 }, { 32, 32 }, { 16, 32 } };
    for (int i = 0; i < 10; ++i)
        QTest::addRow("%dx%d, %d bits", table[i][0], table[i][0], table[i][1])
            << i << table[i][0] << table[i][1];
}

void TestResources::windowsIconHoldsTenImages()
{
    QFETCH(int, entry);
    QFETCH(int, size);
    QFETCH(int, bits);
    // A 6-byte header, then 16 bytes per entry: entry 5, the 256-pixel image, starts at 6 + 80 =
    // 86.
    const qsizetype dir = 6 + 16 * entry;
    // A side is stored in one byte, so 256 is written as 0 while 48 stays 48.
    QCOMPARE(int(quint8(m_ico[dir])), size % 256);
    QCOMPARE(int(quint8(m_ico[dir + 1])), size % 256);
    // The colour count is one byte too: 16 for 4 bits, but the 256 colours of 8 bits don't fit and
    // are written as 0, as is an image without a palette.
    QCOMPARE(int(quint8(m_ico[dir + 2])), bits == 4 ? 16 : 0);
    QCOMPARE(U16(m_ico, dir + 4), quint16(1));
    QCOMPARE(int(U16(m_ico, dir + 6)), bits);
    const quint32 length = U32(m_ico, dir + 8);
    const quint32 offset = U32(m_ico, dir + 12);
    // Checked before the cut, because mid() would quietly return a shorter array for a range past
    // the end.
    QVERIFY(qsizetype(offset) + qsizetype(length) <= m_ico.size());
    const QByteArray image = m_ico.mid(offset, length);

    // The largest image is a complete PNG file; the others are bitmaps that start directly with
    // their 40-byte header, without a bitmap file header.
    if (size == 256) {
        QVERIFY(image.startsWith("\x89PNG\r\n\x1a\n"));
        const QImage png = QImage::fromData(image, "PNG");
        QCOMPARE(png.size(), QSize(256, 256));
        QVERIFY(png.hasAlphaChannel());
        QCOMPARE(qAlpha(png.pixel(0, 0)), 0); // transparent ground
        return;
    }
    QCOMPARE(U32(image, 0), quint32(40));
    QCOMPARE(int(U32(image, 4)), size);
    QCOMPARE(int(U32(image, 8)), size * 2); // colour rows and mask
    QCOMPARE(int(U16(image, 14)), bits);
    // Four bytes per palette colour: 64 bytes at 4 bits, 1024 at 8 bits, none at 32.
    const int paletteSize = bits < 32 ? (1 << bits) * 4 : 0;
    // Rows are padded to whole 4-byte units: 16 pixels at 4 bits are 64 bits, so (64 + 31) / 32 =
    // 2 units, 8 bytes.
    const int colourRow = ((size * bits + 31) / 32) * 4;
    // One bit per pixel with the same padding: 48 pixels need 6 bytes but take 8.
    const int maskRow = ((size + 31) / 32) * 4;
    // Nothing may be missing or left over. For 16 pixels at 4 bits: 40 + 64 + (8 + 4) * 16 = 296
    // bytes.
    QCOMPARE(image.size(), 40 + paletteSize + (colourRow + maskRow) * size);
    // The corner is see-through; the middle of the jar is not.
    const QByteArray mask = image.right(maskRow * size);
    // Rows are stored bottom first and the leftmost pixel is the highest bit, so at size 16 the
    // top row, y = 0, begins at byte 15 * 4 = 60 of the mask. A set bit means see-through.
    const auto masked = [&](int x, int y) {
        return (quint8(mask[(size - 1 - y) * maskRow + x / 8]) & (0x80 >> (x % 8))) != 0;
    };
    QVERIFY(masked(0, 0));
    QVERIFY(!masked(size / 2, size * 3 / 5));
}

void TestResources::manifestAsksForThemedControlsAndNoElevation()
{
    QFile file(QStringLiteral(SOURCE_DIR "/app/windows/morvellan.manifest"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QMap<QString, QString> controls;
    QMap<QString, QString> execution;
    QStringList elements;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        elements.append(xml.name().toString());
        // Later elements of the same name write into the same map, so a second one with other
        // attributes or values would upset the comparison below.
        const auto copy = [&](QMap<QString, QString> &into) {
            for (const QXmlStreamAttribute &a : xml.attributes())
                into.insert(a.name().toString(), a.value().toString());
        };
        if (xml.name() == u"assemblyIdentity")
            copy(controls);
        else if (xml.name() == u"requestedExecutionLevel")
            copy(execution);
    }
    // atEnd() is also true after a parse error, so a broken manifest would otherwise just look
    // like one with fewer elements.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    const QMap<QString, QString> expectedControls = {
        { QStringLiteral("type"), QStringLiteral("win32") },
        { QStringLiteral("name"), QStringLiteral("Microsoft.Windows.Common-Controls") },
        { QStringLiteral("version"), QStringLiteral("6.0.0.0") },
        { QStringLiteral("publicKeyToken"), QStringLiteral("6595b64144ccf1df") },
        { QStringLiteral("language"), QStringLiteral("*") },
        { QStringLiteral("processorArchitecture"), QStringLiteral("*") },
    };
    // Whole maps are compared: an extra attribute fails as surely as a missing one.
    QCOMPARE(controls, expectedControls);
    const QMap<QString, QString> expectedExecution = {
        { QStringLiteral("level"), QStringLiteral("asInvoker") },
        { QStringLiteral("uiAccess"), QStringLiteral("false") },
    };
    QCOMPARE(execution, expectedExecution);
    QVERIFY(!elements.contains(QStringLiteral("dpiAware")));
    QVERIFY(!elements.contains(QStringLiteral("dpiAwareness")));
}

void TestResources::themeIconsHaveTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : { 16, 32, 48, 64, 128, 256 })
        QTest::addRow("%d", size) << size;
}

void TestResources::themeIconsHaveTheirSizes()
{
    QFETCH(int, size);
    const QImage image(IconFolder() + QStringLiteral("morvellan-%1.png").arg(size));
    // An image that could not be loaded has size 0x0, so a missing file stops here, before a pixel
    // is read.
    QCOMPARE(image.size(), QSize(size, size));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    // Golden yellow where the jar's body is.
    const QColor body = image.pixelColor(size / 4, size * 3 / 5);
    // The margins rule out greys and whites, whose channels are about equal: with blue at 100, red
    // must exceed 160 and green 130.
    QVERIFY2(
        body.red() > body.blue() + 60 && body.green() > body.blue() + 30, qPrintable(body.name()));
}

QTEST_APPLESS_MAIN(TestResources)
#include "tst_resources.moc"
