// Built by the test ui_reaches_the_engine_through_facades_only: the engine's
// header named by its module's folder, which Qt's include root would find,
// must not build with ui/'s settings either.
#include <QtWebEngineWidgets/QWebEngineView>

int EngineProbeByModule()
{
    return sizeof(QWebEngineView) > 0 ? 0 : 1;
}
