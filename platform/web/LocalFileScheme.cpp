#include "LocalFileScheme.h"

#include "PageEncoding.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QPointer>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include <optional>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The file's real path when it lies inside one of the folders, else nothing.
std::optional<QString> InsideFolders(const QString &path, const QStringList &folders)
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
bool OpenRegularFile(QFile &file, const QString &path)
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

struct Reply
{
    QByteArray content;
    QWebEngineUrlRequestJob::Error error = QWebEngineUrlRequestJob::NoError;
};

Reply ReadPage(const QString &path, const QStringList &folders, bool isHtml)
{
    const std::optional<QString> real = InsideFolders(path, folders);
    if (!real)
        return { {}, QWebEngineUrlRequestJob::UrlNotFound };
    QFile file;
    if (!OpenRegularFile(file, *real) || file.size() > LocalFileScheme::MaxFileSize)
        return { {}, QWebEngineUrlRequestJob::RequestDenied };
    // The size may have grown since it was asked for.
    QByteArray content = file.read(LocalFileScheme::MaxFileSize + 1);
    if (content.size() > LocalFileScheme::MaxFileSize || file.error() != QFileDevice::NoError)
        return { {}, QWebEngineUrlRequestJob::RequestDenied };
    return { isHtml ? pageForEngine(content) : content };
}

} // namespace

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
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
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

    static const QMimeDatabase mimeDatabase;
    const QMimeType type = mimeDatabase.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    const bool isHtml = type.inherits(QStringLiteral("text/html"));
    const QByteArray typeName = type.name().toLatin1();

    m_readers.start([this, job = QPointer(job), path, folders = m_folders, isHtml, typeName] {
        Reply reply = ReadPage(path, folders, isHtml);
        QMetaObject::invokeMethod(
            this,
            [job, reply = std::move(reply), typeName] {
                if (!job)
                    return; // the engine no longer wants it
                if (reply.error != QWebEngineUrlRequestJob::NoError) {
                    job->fail(reply.error);
                    return;
                }
                auto *buffer = new QBuffer(job);
                buffer->setData(reply.content);
                buffer->open(QIODevice::ReadOnly);
                job->reply(typeName, buffer);
            },
            Qt::QueuedConnection);
    });
}
