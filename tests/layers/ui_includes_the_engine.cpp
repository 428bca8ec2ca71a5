// Built by the test ui_reaches_the_engine_through_facades_only: with ui/'s
// settings the web engine's headers are not there, so this must not build.
#include <QWebEngineView>

int EngineProbe()
{
    return sizeof(QWebEngineView) > 0 ? 0 : 1;
}
