#pragma once

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// Serves local files to the web view under a scheme of its own, so that an
// HTML page that declares no encoding can be given one (file: URLs leave the
// guess to the engine, which misreads short GBK pages).
class LocalFileScheme final : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    static const QByteArray Name;

    // Must run before the toolkit's application object exists.
    static void Register();

    // The address of a local file, for any path: no character of the path is
    // read as URL syntax.
    static QUrl UrlForPath(const QString &path);

    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob *job) override;
};
