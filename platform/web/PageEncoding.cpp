/*
 * Checks the raw bytes for a declaration first, and decodes the page only when there is none.
 */
#include "PageEncoding.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

bool hasByteOrderMark(const QByteArray &content)
{
    return content.startsWith(kUtf8Bom) || content.startsWith("\xFF\xFE")
        || content.startsWith("\xFE\xFF");
}

// Browsers look for a declaration in the first 1024 bytes only.
bool declaresCharsetInMeta(const QByteArray &content)
{
    static const QRegularExpression declaration(
        QStringLiteral(R"(<meta[^>]*charset\s*=)"), QRegularExpression::CaseInsensitiveOption);
    // Latin-1 turns each byte into one character, so bytes in any encoding can be searched.
    return declaration.match(QString::fromLatin1(content.left(1024))).hasMatch();
}

} // namespace

QByteArray pageForEngine(const QByteArray &content)
{
    if (hasByteOrderMark(content) || declaresCharsetInMeta(content))
        return content;

    // Stateless makes a sequence cut off at the end of the content count as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8(content); // decoding is what finds invalid bytes
    if (!utf8.hasError())
        return kUtf8Bom + content;

    // The bytes D6 D0, for example, fail as UTF-8 and leave here as E4 B8 AD.
    QStringDecoder gb18030("GB18030");
    const QString chinese = gb18030(content);
    return kUtf8Bom + chinese.toUtf8();
}
