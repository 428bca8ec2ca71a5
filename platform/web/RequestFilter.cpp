#include "RequestFilter.h"

#include <QUrl>

bool RequestFilter::isRefused(const QUrl &url)
{
    const QString scheme = url.scheme();
    return scheme == u"file" || scheme == u"qrc";
}

void RequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (isRefused(info.requestUrl()))
        info.block(true);
}
