#pragma once

#include <QStringList>
#include <QThreadPool>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

#include <atomic>

// Serves local files to the web view under a scheme of its own, so that an
// HTML page that declares no encoding can be given one (file: URLs leave the
// guess to the engine, which misreads short GBK pages).
//
// Pages may come from anyone: only regular files inside an allowed folder
// (symbolic links and ".." resolved) are served, none larger than
// PageRules::MaxFileSize, and files are read away from the GUI thread, a chunk at a
// time. What the engine no longer wants (a request cancelled, or made by a
// page that has been left) stops costing work at once, and the chosen page
// is read before anything else that waits.
class LocalFileScheme final : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT

public:
    static const QByteArray schemeName;

    // Must run before the toolkit's application object exists.
    static void registerScheme();

    // The address of a local file, for any path: no character of the path is
    // read as URL syntax.
    static QUrl urlForPath(const QString &path);

    explicit LocalFileScheme(QObject *parent = nullptr);
    ~LocalFileScheme() override;

    // Files in this folder and below it may be served from now on. The
    // folder may be a symbolic link and need not exist yet.
    void allowFolder(const QString &folder);

    // The user has chosen the page at url: what the pages before it asked
    // for is no longer wanted.
    void choose(const QUrl &url);

    // Whether a request for url would find a file to serve: a look at the
    // path alone, nothing opened or read.
    bool mayServe(const QUrl &url) const;

    void requestStarted(QWebEngineUrlRequestJob *job) override;

private:
    struct Request;
    struct Reply;
    Reply read(const Request &request) const;

    QStringList m_folders;
    QUrl m_chosenPage;
    std::atomic<quint64> m_choice { 0 };
    QThreadPool m_readers;
};
