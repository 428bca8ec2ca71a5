/*
 * Implements the browser interface on top of WebView and its page, and exports it through a
 * function with C linkage, which can be looked up by its plain name. The one module is made on the
 * first call and stays owned by this library.
 */
#include "EmbeddedBrowser.h"
#include "LocalFileScheme.h"
#include "WebPage.h"
#include "WebView.h"

namespace {

class EngineModule final : public EmbeddedBrowser
{
public:
    // Before the engine's first object, which locks the schemes it knows.
    EngineModule() { LocalFileScheme::registerScheme(); }

    QWidget *createView(QWidget *parent, Hooks hooks) override
    {
        auto *view = new WebView(hooks.isSilent, parent);
        // An empty hook, or an object that is no QWebEnginePage, gives nullptr, which refuses the
        // window.
        view->webPage()->onNewWindow = [pageForNewWindow = hooks.pageForNewWindow] {
            return qobject_cast<QWebEnginePage *>(pageForNewWindow ? pageForNewWindow() : nullptr);
        };
        return view;
    }

    QObject *pageOf(QWidget *view) const override
    {
        // The cast is unchecked: view must come from createView().
        return static_cast<WebView *>(view)->webPage();
    }

    void navigate(QWidget *view, const QString &path) override
    {
        static_cast<WebView *>(view)->choose(path);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT EmbeddedBrowser *morvellanEmbeddedBrowser()
{
    static EngineModule module;
    return &module;
}
