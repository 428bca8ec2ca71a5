#include "RequestFilter.h"

#include <QUrl>

void RequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QString scheme = info.requestUrl().scheme();
    if (scheme == u"file" || scheme == u"qrc")
        info.block(true);
}
