#pragma once

#include <QWebEngineUrlRequestInterceptor>

class LocalFileScheme;

// Refuses every request for a scheme that reaches the disk on its own:
// local pages come through the page scheme, which keeps them in their
// folder, and through nothing else.
class RequestFilter final : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    RequestFilter(const LocalFileScheme *pageScheme, QObject *parent);

    static bool isRefused(const QUrl &url);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    const LocalFileScheme *m_pageScheme;
};
