#pragma once

#include <QtGlobal>

// What a page may take, each limit named once. A page may come from anyone.
namespace PageRules {

// Once a page's frames have loaded this many documents, each of its
// documents keeps at most this many frames: a page of a thousand frames
// would otherwise hold up the next choice while the engine takes them down.
constexpr int MaxFrames = 32;

// The documents a page's frames may load in all, those the user follows
// there aside.
constexpr int MaxFrameLoads = 4 * MaxFrames;

// For this long after the user clicked in a page or pressed a key there, a
// link to the web that the page follows is the user's doing, as a browser
// lets a page open a window for so long after a click.
constexpr qint64 UserActionGraceMs = 5000;

// The largest file a page, or anything it uses, may be.
constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

} // namespace PageRules
