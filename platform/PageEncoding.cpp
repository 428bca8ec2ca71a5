/*
 * Decides a page's charset from its raw bytes: a byte-order mark or a meta charset gives an empty
 * answer at once, and only without either is the whole content decoded to tell UTF-8 from the
 * rest.
 */
#include "PageEncoding.h"

#include <QStringDecoder>

namespace {

bool HasByteOrderMark(const QByteArray &content)
{
    return content.startsWith("\xEF\xBB\xBF") || content.startsWith("\xFF\xFE")
        || content.startsWith("\xFE\xFF");
}

// Browsers look for a declaration in the first 1024 bytes only.
bool DeclaresCharsetInMeta(const QByteArray &content)
{
    const QByteArray head = content.left(1024).toLower();
    qsizetype from = 0;
    while ((from = head.indexOf("<meta", from)) >= 0) {
        const qsizetype end = head.indexOf('>', from);
        // A tag cut off by the 1024-byte limit has no '>'; the length -1 then takes all that is
        // left of head.
        const QByteArray tag = head.mid(from, end < 0 ? -1 : end - from);
        if (tag.contains("charset"))
            return true;
        // Five is the length of "<meta", so the next search starts past this match.
        from += 5;
    }
    return false;
}

bool IsValidUtf8(const QByteArray &content)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder.decode(content);
    return !decoder.hasError();
}

} // namespace

QByteArray CharsetForPage(const QByteArray &content)
{
    if (HasByteOrderMark(content) || DeclaresCharsetInMeta(content))
        return {};
    return IsValidUtf8(content) ? QByteArrayLiteral("utf-8") : QByteArrayLiteral("gb18030");
}
