#pragma once

class QWebEngineScript;
class QWebEngineScriptCollection;

// Scripts of the program's own that each document of a page runs before any
// of its own, in every frame.
//
// In the page's own world: no WebRTC, whose peer connections would send UDP
// to a host the page names (the engine's own switch keeps UDP off as well).
// Nothing else runs in every document: anything more holds memory in the
// page process for every page shown (bench/README.md).
void addPageScripts(QWebEngineScriptCollection &scripts);

// In a world of the program's own, which the page's scripts cannot reach: a
// document keeps at most PageRules::MaxFrames frames; what it adds beyond
// them goes again at once. Only for a page whose frames have loaded more
// than that many documents (see WebPage): it runs at once in the page's
// document and the frames' documents it reaches there, then in each
// document made after.
QWebEngineScript frameCapScript();
