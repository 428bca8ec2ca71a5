#pragma once

#include <QByteArray>

// The charset to serve an HTML page with. Empty when the page declares its
// own (byte-order mark or <meta> charset), which the engine then honours;
// otherwise "utf-8" for valid UTF-8 and "gb18030" for anything else, the
// usual encoding of older Chinese pages.
QByteArray CharsetForPage(const QByteArray &content);
