// Writes the Windows icon from the rendered PNG sizes: 32x32 and 16x16 at
// 4 bits per pixel, 48x48, 32x32 and 16x16 at 8 bits per pixel, and 256x256
// (stored as PNG), 64x64, 48x48, 32x32 and 16x16 at 32 bits per pixel.
//   make_ico <folder with morvellan-N.png> <output .ico>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// One image of the icon: side length in pixels and colour depth. The size also picks the PNG that
// main() reads.
struct Entry
{
    int size;
    int bits;
};

// The directory and the image data both follow this order, so main() can pair them by index.
const QList<Entry> kEntries = { { 32, 4 }, { 16, 4 }, { 48, 8 }, { 32, 8 }, { 16, 8 }, { 256, 32 },
    { 64, 32 }, { 48, 32 }, { 32, 32 }, { 16, 32 } };

// Appends the value low byte first whatever the host's byte order, as the icon format requires.
void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// Squared distance without the root, since callers only compare results; alpha is ignored. The
// largest value, 3 * 255 * 255 = 195075, fits an int.
int distance(QRgb a, QRgb b)
{
    const int dr = qRed(a) - qRed(b), dg = qGreen(a) - qGreen(b), db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

// The palette, the colour indexes and the AND mask all use this one threshold, so they agree on
// which pixels are transparent.
bool opaque(QRgb pixel)
{
    return qAlpha(pixel) >= 128;
}

// A palette of `count` colours for the opaque pixels: k-means, seeded evenly
// along the pixels sorted by brightness. Index 0 stays black for the
// transparent pixels, which the AND mask hides.
QList<QRgb> paletteFor(const QImage &image, int count)
{
    QList<QRgb> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (opaque(image.pixel(x, y)))
                pixels.append(image.pixel(x, y) | 0xff000000);
    // Sorting makes the evenly spaced seeds below run from dark to light.
    std::sort(pixels.begin(), pixels.end(), [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    const int k = count - 1;
    QList<QRgb> centres;
    // Takes the middle of each of k equal slices: with 150 pixels and k = 15, the seeds are pixels
    // 5, 15, ... 145.
    for (int i = 0; i < k; ++i)
        centres.append(pixels.at(int((i + 0.5) * pixels.size() / k)));
    // A fixed number of rounds, with no test for convergence, bounds the work. Each round assigns
    // every pixel to its closest centre, then moves the centres to the mean of their pixels.
    for (int round = 0; round < 20; ++round) {
        QList<double> r(k), g(k), b(k), n(k);
        for (QRgb p : std::as_const(pixels)) {
            int best = 0;
            for (int c = 1; c < k; ++c)
                if (distance(p, centres[c]) < distance(p, centres[best]))
                    best = c;
            r[best] += qRed(p), g[best] += qGreen(p), b[best] += qBlue(p), n[best] += 1;
        }
        // A centre that drew no pixels keeps its colour, which also avoids dividing by zero.
        for (int c = 0; c < k; ++c)
            if (n[c] > 0)
                centres[c] = qRgb(qRound(r[c] / n[c]), qRound(g[c] / n[c]), qRound(b[c] / n[c]));
    }
    QList<QRgb> palette = { qRgb(0, 0, 0) };
    palette.append(centres);
    while (palette.size() < count)
        palette.append(qRgb(0, 0, 0));
    return palette;
}

// The search starts at 1 because index 0 is kept for transparent pixels. On a tie the lower index
// wins.
int nearest(const QList<QRgb> &palette, QRgb pixel)
{
    int best = 1;
    int bestDistance = INT_MAX;
    for (int i = 1; i < palette.size(); ++i) {
        const int d = distance(pixel, palette[i]);
        if (d < bestDistance)
            best = i, bestDistance = d;
    }
    return best;
}

// Bitmap rows are padded to whole 32-bit units: 48 pixels at 1 bit are 48 bits, which round up to
// two units, 8 bytes.
int rowBytes(int width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// A device-independent bitmap as an icon holds it: header with doubled
// height, palette, colour rows bottom-up, then the 1-bit AND mask.
QByteArray bitmap(const QImage &image, int bits)
{
    const int size = image.width();
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(size));
    put32(out, quint32(size * 2));
    put16(out, 1);
    put16(out, quint16(bits));
    put32(out, 0);
    // Byte count of colour rows and mask together, without header or palette: 16 pixels at 4 bits
    // give (8 + 4) * 16 = 192.
    put32(out, quint32((rowBytes(size, bits) + rowBytes(size, 1)) * size));
    put32(out, 0);
    put32(out, 0);
    put32(out, bits < 32 ? quint32(1 << bits) : 0);
    put32(out, 0);

    QList<QRgb> palette;
    if (bits < 32) {
        palette = paletteFor(image, 1 << bits);
        // Palette entries are stored blue, green, red and a zero byte.
        for (QRgb c : std::as_const(palette)) {
            out.append(char(qBlue(c)));
            out.append(char(qGreen(c)));
            out.append(char(qRed(c)));
            out.append('\0');
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        // Starts zeroed: the padding stays 0, and the 4-bit case below ORs its halves into the
        // bytes.
        QByteArray row(rowBytes(size, bits), '\0');
        for (int x = 0; x < size; ++x) {
            const QRgb p = image.pixel(x, y);
            if (bits == 32) {
                row[x * 4] = char(qBlue(p));
                row[x * 4 + 1] = char(qGreen(p));
                row[x * 4 + 2] = char(qRed(p));
                row[x * 4 + 3] = char(qAlpha(p));
                continue;
            }
            const int index = opaque(p) ? nearest(palette, p) : 0;
            // At 4 bits two pixels share a byte, the left one in the high half: index 5 at x = 2
            // and 9 at x = 3 make row[1] 0x59.
            if (bits == 8)
                row[x] = char(index);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 ? index : index << 4));
        }
        out.append(row);
    }
    // A set bit marks a transparent pixel, the leftmost in the top bit: x = 10 sets 0x20 in
    // row[1]. The mask is written at 32 bits too, as the size in the header counts it.
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row(rowBytes(size, 1), '\0');
        for (int x = 0; x < size; ++x)
            if (!opaque(image.pixel(x, y)))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: make_ico <folder with morvellan-N.png> <output .ico>\n";
        return 2;
    }
    QList<QByteArray> images;
    for (const Entry &entry : kEntries) {
        const QString name = args.at(1) + QStringLiteral("/morvellan-%1.png").arg(entry.size);
        // The 256-pixel PNG goes in byte for byte, without being decoded.
        if (entry.size == 256) {
            QFile png(name);
            if (!png.open(QIODevice::ReadOnly)) {
                QTextStream(stderr) << "cannot read " << name << '\n';
                return 1;
            }
            images.append(png.readAll());
            continue;
        }
        // A file that cannot be loaded stays a null image through the conversion and is caught
        // below. The size must match exactly, because bitmap() takes both dimensions from the
        // width.
        const QImage image = QImage(name).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull() || image.width() != entry.size || image.height() != entry.size) {
            QTextStream(stderr) << "cannot read " << name << '\n';
            return 1;
        }
        images.append(bitmap(image, entry.bits));
    }

    QByteArray ico;
    put16(ico, 0);
    put16(ico, 1);
    put16(ico, quint16(kEntries.size()));
    // Image data begins after the 6-byte header and the 16-byte directory entries: 6 + 16 * 10 =
    // 166.
    quint32 offset = quint32(6 + 16 * kEntries.size());
    for (int i = 0; i < kEntries.size(); ++i) {
        const Entry &entry = kEntries.at(i);
        // Width and height have one byte each, so 256 is written as 0, which the format reads as
        // 256.
        ico.append(char(entry.size == 256 ? 0 : entry.size));
        ico.append(char(entry.size == 256 ? 0 : entry.size));
        ico.append(char(entry.bits == 4 ? 16 : 0));
        ico.append('\0');
        put16(ico, 1);
        put16(ico, quint16(entry.bits));
        put32(ico, quint32(images.at(i).size()));
        put32(ico, offset);
        // Holds only while the images are appended below in the same order with nothing between
        // them.
        offset += quint32(images.at(i).size());
    }
    for (const QByteArray &image : std::as_const(images))
        ico.append(image);

    // Opened only once every image is built, so an unreadable PNG leaves an existing icon
    // untouched. A short write counts as failure.
    QFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size()) {
        QTextStream(stderr) << "cannot write " << args.at(2) << '\n';
        return 1;
    }
    return 0;
}
