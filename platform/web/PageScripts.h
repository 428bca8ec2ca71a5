#pragma once

class QWebEngineScript;
class QWebEngineScriptCollection;

// Scripts of the program's own that each document of a page runs before any
// of its own, in every frame.
//
// In the page's own world: no WebRTC, whose peer connections would send UDP
// to a host the page names (the engine's own switch keeps UDP off as well).
// Nothing else runs in every document: on the 6.8 engine anything more, a
// world of the program's own, an observer or a listener, left the page
// process 1.5 to 3 MiB larger after 400 pages, still growing after 200.
void addPageScripts(QWebEngineScriptCollection &scripts);

// In a world of the program's own, which the page's scripts cannot reach: a
// document keeps at most MaxFrames frames; what it adds beyond them goes
// again at once. A page of a thousand frames would otherwise hold up the
// next choice for seconds while the engine takes them down. Only for a page
// whose frames have loaded more than MaxFrames documents (see WebPage): it
// runs at once in the page's document and the frames' documents it reaches
// there, then in each document made after.
QWebEngineScript frameCapScript();

constexpr int MaxFrames = 32;
