#include "RequestFilter.h"

#include "LocalFileScheme.h"

#include <QUrl>

RequestFilter::RequestFilter(const LocalFileScheme *pageScheme, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , m_pageScheme(pageScheme)
{ }

bool RequestFilter::isRefused(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == u"file" || scheme == u"qrc";
}

void RequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    if (isRefused(url)) {
        info.block(true);
        return;
    }
    // A page's fetch() of a file the page scheme will not serve: refused
    // here, since a request the scheme fails leaves fetch() waiting for
    // ever (Qt 6.6 to 6.11), where a refused one rejects at once.
    if (info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr
        && url.scheme() == QLatin1String(LocalFileScheme::schemeName)
        && !m_pageScheme->mayServe(url))
        info.block(true);
}
