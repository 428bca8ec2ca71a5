#include "LocalFileScheme.h"

#include "Logging.h"
#include "PageEncoding.h"
#include "PageRules.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <memory>
#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The file's real path when it lies inside one of the folders, else nothing.
std::optional<QString> insideFolders(const QString &path, const QStringList &folders)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return std::nullopt;
#ifdef Q_OS_WIN
    constexpr Qt::CaseSensitivity kCase = Qt::CaseInsensitive;
#else
    constexpr Qt::CaseSensitivity kCase = Qt::CaseSensitive;
#endif
    for (const QString &folder : folders) {
        const QString root = QFileInfo(folder).canonicalFilePath();
        if (root.isEmpty())
            continue;
        const QString prefix = root.endsWith(u'/') ? root : root + u'/';
        if (real.startsWith(prefix, kCase))
            return real;
    }
    return std::nullopt;
}

// Opens a regular file without ever waiting on it: a FIFO or a device is
// refused before anything is read from it.
bool openRegularFile(QFile &file, const QString &path)
{
#ifdef Q_OS_UNIX
    const int fd
        = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)
        || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
#else
    if (!QFileInfo(path).isFile())
        return false;
    file.setFileName(path);
    return file.open(QIODevice::ReadOnly);
#endif
}

constexpr qint64 kChunkSize = 1024 * 1024;

QString pathOf(const QUrl &url)
{
    QUrl asFile = url;
    asFile.setScheme(QStringLiteral("file"));
    asFile.setHost(QString());
    return asFile.toLocalFile();
}

} // namespace

// What a reader knows of its request while it works: where, and whether the
// engine still wants it.
struct LocalFileScheme::Request
{
    QString path;
    QStringList folders;
    bool isHtml = false;
    std::shared_ptr<const std::atomic_bool> wanted;
    // The choice the request came with, and whether it is the chosen page.
    quint64 choice = 0;
    bool isChosenPage = false;
};

struct LocalFileScheme::Reply
{
    QByteArray content;
    std::optional<QWebEngineUrlRequestJob::Error> error;
};

// Read a chunk at a time, so that a request the engine drops (the page
// cancelled it, or was left) stops costing work at once.
LocalFileScheme::Reply LocalFileScheme::read(const Request &request) const
{
    const auto abandoned = [&] {
        return !*request.wanted || (!request.isChosenPage && request.choice != m_choice.load());
    };
    if (abandoned())
        return { {}, QWebEngineUrlRequestJob::RequestAborted };
    const std::optional<QString> real = insideFolders(request.path, request.folders);
    if (!real) {
        qCDebug(lcWeb) << "refused, outside the page folders:" << request.path;
        return { {}, QWebEngineUrlRequestJob::UrlNotFound };
    }
    QFile file;
    if (!openRegularFile(file, *real) || file.size() > PageRules::MaxFileSize) {
        qCDebug(lcWeb) << "refused, not a regular file of a page's size:" << *real;
        return { {}, QWebEngineUrlRequestJob::RequestDenied };
    }
    QByteArray content;
    content.reserve(file.size());
    for (;;) {
        if (abandoned())
            return { {}, QWebEngineUrlRequestJob::RequestAborted };
        // Up to the end as it is now: the file may have grown since its size
        // was asked for.
        const QByteArray chunk = file.read(qMin(kChunkSize, PageRules::MaxFileSize + 1 - content.size()));
        if (file.error() != QFileDevice::NoError)
            return { {}, QWebEngineUrlRequestJob::RequestDenied };
        if (chunk.isEmpty())
            break;
        content += chunk;
        if (content.size() > PageRules::MaxFileSize)
            return { {}, QWebEngineUrlRequestJob::RequestDenied };
    }
    if (abandoned())
        return { {}, QWebEngineUrlRequestJob::RequestAborted };
    return { request.isHtml ? pageForEngine(content) : content, std::nullopt };
}

const QByteArray LocalFileScheme::schemeName = QByteArrayLiteral("localfile");

void LocalFileScheme::registerScheme()
{
    if (QWebEngineUrlScheme::schemeByName(schemeName).name() == schemeName)
        return;
    QWebEngineUrlScheme scheme(schemeName);
    // One host for every file: the pages are one site, so the engine keeps
    // one page process instead of starting another for each page.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    // Remote pages may not reach local ones, and local ones may use one
    // another (file: addresses stay closed: see RequestFilter).
    // fetch() too, where the engine lets a scheme of a program's own answer
    // it (Qt 6.6 and later; XMLHttpRequest only before).
    QWebEngineUrlScheme::Flags flags
        = QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed;
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    flags |= QWebEngineUrlScheme::FetchApiAllowed;
#endif
    scheme.setFlags(flags);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl LocalFileScheme::urlForPath(const QString &path)
{
    // The file: address (which gets drive letters and every special character
    // right) under this scheme and its one host.
    QUrl url = QUrl::fromLocalFile(path);
    url.setScheme(QString::fromLatin1(schemeName));
    url.setHost(QStringLiteral("local"));
    return url;
}

LocalFileScheme::LocalFileScheme(QObject *parent)
    : QWebEngineUrlSchemeHandler(parent)
{
    m_readers.setMaxThreadCount(2);
}

LocalFileScheme::~LocalFileScheme()
{
    m_readers.waitForDone();
}

void LocalFileScheme::allowFolder(const QString &folder)
{
    const QString absolute = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!folder.isEmpty() && !m_folders.contains(absolute))
        m_folders.append(absolute);
}

void LocalFileScheme::choose(const QUrl &url)
{
    m_chosenPage = url;
    ++m_choice;
}

bool LocalFileScheme::mayServe(const QUrl &url) const
{
    const std::optional<QString> real = insideFolders(pathOf(url), m_folders);
    return real && QFileInfo(*real).isFile();
}

void LocalFileScheme::requestStarted(QWebEngineUrlRequestJob *job)
{
    if (job->requestMethod() != "GET") {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    static const QMimeDatabase mimeDatabase;
    Request request;
    request.path = pathOf(job->requestUrl());
    const QMimeType type
        = mimeDatabase.mimeTypeForFile(request.path, QMimeDatabase::MatchExtension);
    request.isHtml = type.inherits(QStringLiteral("text/html"));
    request.folders = m_folders;
    request.choice = m_choice.load();
    request.isChosenPage = job->requestUrl() == m_chosenPage;
    auto wanted = std::make_shared<std::atomic_bool>(true);
    connect(job, &QObject::destroyed, this, [wanted] { *wanted = false; });
    request.wanted = wanted;

    // The chosen page comes before whatever the pages before it still ask for.
    const int priority = request.isChosenPage ? 1 : 0;
    m_readers.start(
        [this, job = QPointer(job), request = std::move(request),
            typeName = type.name().toLatin1()] {
            Reply reply = read(request);
            QMetaObject::invokeMethod(
                this,
                [job, reply = std::move(reply), typeName] {
                    if (!job)
                        return; // the engine no longer wants it
                    if (reply.error) {
                        job->fail(*reply.error);
                        return;
                    }
                    auto *buffer = new QBuffer(job);
                    buffer->setData(reply.content);
                    buffer->open(QIODevice::ReadOnly);
                    job->reply(typeName, buffer);
                },
                Qt::QueuedConnection);
        },
        priority);
}
