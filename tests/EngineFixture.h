#pragma once

// For the suites that link the web engine's library: the program loads it
// from engine/ beside itself, a test names the same factory directly.
#include "TWebBrowser.h"
#include "web/PageViewLoader.h"
#include "web/WebView.h"

#include <QWebEngineView>

inline void UseLinkedEngine()
{
    useLinkedEngine(&morvellanCreatePageView);
}

// The engine's own view inside a browser.
inline QWebEngineView *EngineViewOf(TWebBrowser &browser)
{
    auto *view = qobject_cast<WebView *>(browser.view());
    return view ? view->engineView() : nullptr;
}
