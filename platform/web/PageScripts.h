#pragma once

class QWebEngineScriptCollection;

// Scripts of the program's own that each document of a page runs before any
// of its own, in every frame.
//
// In a world of the program's own, which the page's scripts cannot reach: a
// document keeps at most MaxFrames frames; what it adds beyond them goes
// again at once. A page of a thousand frames would otherwise hold up the
// next choice for seconds while the engine takes them down.
//
// In the page's own world: no WebRTC, whose peer connections would send UDP
// to a host the page names (the engine's own switch keeps UDP off as well),
// and not the collector the program asks for (see WebView).
void addPageScripts(QWebEngineScriptCollection &scripts);

constexpr int MaxFrames = 32;
