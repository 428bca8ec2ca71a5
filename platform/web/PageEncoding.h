#pragma once

#include <QByteArray>

// An HTML page as the engine is to get it. A page that declares its encoding
// (a byte-order mark, or a charset in a <meta> tag) passes unchanged. A page
// that declares none is read as UTF-8 when its bytes are valid UTF-8 and as
// GB18030 (the superset of GBK and GB2312, the usual encoding of older
// Chinese pages) otherwise, and passes as UTF-8 behind a byte-order mark,
// which the engine honours before anything else.
QByteArray pageForEngine(const QByteArray &content);
