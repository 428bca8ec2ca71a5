#pragma once

// For the suites that link the web engine's library: the program loads it
// from engine/ beside itself, a test names the same factory directly.
#include "TWebBrowser.h"
#include "web/DeferredPageView.h"
#include "web/PageViewLoader.h"
#include "web/WebView.h"

#include <QWebEngineView>

inline void UseLinkedEngine()
{
    useLinkedEngine(&morvellanCreatePageView);
}

// The engine's own view inside a browser, made now (and the engine started)
// where it does not exist yet.
inline QWebEngineView *EngineViewOf(TWebBrowser &browser)
{
    auto *pages = browser.findChild<DeferredPageView *>();
    auto *view = pages ? qobject_cast<WebView *>(pages->view()) : nullptr;
    return view ? view->engineView() : nullptr;
}
