#include "SpokenText.h"

namespace {

struct Equivalent
{
    char16_t privateUse;
    char32_t standard;
};

// GB18030's private-use characters met in the program's texts, with the
// character Unicode encodes for each.
constexpr Equivalent kEquivalents[] = {
    { u'\uE81F', U'\U0000359E' }, // 㖞, as in 口眼㖞斜
};

} // namespace

QString spokenText(const QString &text)
{
    QString spoken = text;
    for (const Equivalent &equivalent : kEquivalents) {
        const char32_t standard[] = { equivalent.standard };
        spoken.replace(QChar(equivalent.privateUse), QString::fromUcs4(standard, 1));
    }
    return spoken;
}
