/*
 * Turns a compressed text into a palette and a style sheet and applies them to the whole
 * application. find() goes through the embedded resources and hands each file to read(), which
 * inflates it within a size limit and then parses it line by line, with the current section as its
 * state. A line without a setting, a bad palette entry or a missing name refuses the whole
 * package, so a caller never gets a half-read one. apply() needs the QApplication to exist.
 */
#include "StylePackage.h"

#include "DottedFocusStyle.h"
#include "Logging.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QStringList>

#include <zlib.h>

namespace {

// A style is a few kilobytes; anything this large is not one.
constexpr qsizetype kMaxStyleSize = 1 << 20;

std::optional<QPalette::ColorGroup> groupNamed(QStringView name)
{
    if (name == u"Active")
        return QPalette::Active;
    if (name == u"Inactive")
        return QPalette::Inactive;
    if (name == u"Disabled")
        return QPalette::Disabled;
    return std::nullopt;
}

// A key may carry a group: "Disabled.Text" has its dot at index 8, which gives the group
// "Disabled" and the role "Text". Plain "Text" has no dot and sets the colour in all three groups.
bool setPaletteEntry(QPalette &palette, const QString &key, const QString &value)
{
    const QColor color = QColor::fromString(value);
    if (!color.isValid())
        return false;
    const qsizetype dot = key.indexOf(u'.');
    const QString roleName = dot < 0 ? key : key.mid(dot + 1);
    bool ok = false;
    const int role = QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(
        roleName.toLatin1().constData(), &ok);
    if (!ok)
        return false;
    if (dot < 0) {
        palette.setColor(QPalette::ColorRole(role), color);
        return true;
    }
    const auto group = groupNamed(QStringView(key).left(dot));
    if (!group)
        return false;
    palette.setColor(*group, QPalette::ColorRole(role), color);
    return true;
}

// Inflates a zlib or gzip stream, refusing output beyond maxSize.
std::optional<QByteArray> inflated(const QByteArray &compressed, qsizetype maxSize)
{
    z_stream stream {};
    // 32 + MAX_WBITS: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 32 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(compressed.constData()));
    stream.avail_in = static_cast<uInt>(compressed.size());

    QByteArray out;
    char chunk[16384];
    int result = Z_OK;
    // Ends at the stream's end, on an error or once the output passes maxSize, so the output never
    // exceeds the limit by more than one chunk.
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        out.append(chunk, qsizetype(sizeof chunk - stream.avail_out));
        if (out.size() > maxSize)
            break;
        // With the input used up, room left in the chunk means that no output is pending either. A
        // chunk filled to the end may have more to follow, so the loop goes round again.
        if (result == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            result = Z_BUF_ERROR; // input ended before the stream did
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || out.size() > maxSize)
        return std::nullopt;
    return out;
}

} // namespace

std::optional<StylePackage> StylePackage::read(const QByteArray &compressed)
{
    const auto text = inflated(compressed, kMaxStyleSize);
    if (!text) {
        qCDebug(lcStyle) << "style package refused: not a compressed text of its size";
        return std::nullopt;
    }

    StylePackage package;
    QString section;
    QStringList sheet;
    const QStringList lines = QString::fromUtf8(*text).split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        // The sheet takes lines untrimmed and before the comment test below, so that blank lines
        // and #id selectors survive. Only a line wholly in square brackets ends it.
        if (section == u"StyleSheet") {
            sheet.append(raw);
            continue;
        }
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // -1 means no equals sign and 0 an empty key. Only the first sign splits, so a value may
        // contain others.
        if (eq <= 0) {
            qCDebug(lcStyle) << "style package refused: a line without a setting:" << line;
            return std::nullopt;
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // Other sections, and other keys of [Style], are skipped without refusing the package. The
        // palette is filled by the condition itself.
        if (section == u"Style" && key == u"Name")
            package.name = value;
        else if (section == u"Palette" && !setPaletteEntry(package.palette, key, value)) {
            qCDebug(lcStyle) << "style package refused: no such colour:" << line;
            return std::nullopt;
        }
    }
    if (package.name.isEmpty()) {
        qCDebug(lcStyle) << "style package refused: it has no name";
        return std::nullopt;
    }
    package.styleSheet = sheet.join(u'\n');
    return package;
}

std::optional<StylePackage> StylePackage::find(const QString &name)
{
    QDirIterator it(QStringLiteral(":/VCLSTYLE"), QDir::Files);
    // A file that cannot be opened or read as a package is passed over, and the first match wins.
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto package = read(file.readAll());
        if (package && package->name.compare(name, Qt::CaseInsensitive) == 0)
            return package;
    }
    return std::nullopt;
}

void StylePackage::apply() const
{
    // The application takes ownership of the style object.
    QApplication::setStyle(new DottedFocusStyle);
    QApplication::setPalette(palette);
    qApp->setStyleSheet(styleSheet);
}
