#include "LocalFileScheme.h"

#include "PageEncoding.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

const QByteArray LocalFileScheme::Name = QByteArrayLiteral("localfile");

void LocalFileScheme::Register()
{
    if (QWebEngineUrlScheme::schemeByName(Name).name() == Name)
        return;
    QWebEngineUrlScheme scheme(Name);
    // One host for every file: the pages are one site, so the engine keeps
    // one page process instead of starting another for each page.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Behaves as file: does: pages may use other local files, and remote
    // pages may not reach local ones.
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl LocalFileScheme::UrlForPath(const QString &path)
{
    // The file: address (which gets drive letters and every special character
    // right) under this scheme and its one host.
    QUrl url = QUrl::fromLocalFile(path);
    url.setScheme(QString::fromLatin1(Name));
    url.setHost(QStringLiteral("local"));
    return url;
}

void LocalFileScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    QUrl asFile = job->requestUrl();
    asFile.setScheme(QStringLiteral("file"));
    asFile.setHost(QString());
    const QString path = asFile.toLocalFile();
    QFile file(path);
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        job->fail(file.exists() ? QWebEngineUrlRequestJob::RequestDenied
                                : QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    QByteArray content = file.readAll();

    static const QMimeDatabase mimeDatabase;
    const QMimeType type = mimeDatabase.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (type.inherits(QStringLiteral("text/html")))
        content = PageForEngine(content);

    auto *buffer = new QBuffer(job);
    buffer->setData(content);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type.name().toLatin1(), buffer);
}
