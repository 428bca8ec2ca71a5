#include "PageProcessWatch.h"

#include "Logging.h"

#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <utility>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <csignal>
#include <sys/types.h>
#endif

namespace {

void endProcess(qint64 pid)
{
    if (pid <= 0)
        return; // gone already; and 0 would mean this whole process group
#ifdef Q_OS_WIN
    if (HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(pid))) {
        TerminateProcess(process, 1);
        CloseHandle(process);
    }
#else
    ::kill(pid_t(pid), SIGKILL);
#endif
}

} // namespace

PageProcessWatch::PageProcessWatch(QWebEnginePage *page)
    : QObject(page)
    , m_page(page)
{
    m_loadGrace.setSingleShot(true);
    m_loadGrace.setInterval(LoadGrace);
    m_answerGrace.setSingleShot(true);
    m_answerGrace.setInterval(AnswerGrace);
    connect(&m_loadGrace, &QTimer::timeout, this, &PageProcessWatch::askTheProcess);
    connect(&m_answerGrace, &QTimer::timeout, this, &PageProcessWatch::endTheProcessIfDeaf);

    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && info.url() == m_url) {
            m_loading = false;
            m_loadGrace.stop();
            m_answerGrace.stop();
        }
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
        [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
            qCDebug(lcWeb) << "page process ended:" << status << exitCode;
            onProcessEnded(status != QWebEnginePage::NormalTerminationStatus);
        });
}

void PageProcessWatch::watch(const QUrl &url)
{
    qCDebug(lcWeb) << "chosen:" << url;
    m_url = url;
    m_loading = true;
    m_ends = 0;
    m_processAtChoice = m_page->renderProcessPid();
    const QWebEngineHistory *history = m_page->history();
    m_entryAtChoice = history->currentItemIndex();
    m_visitedAtChoice = history->currentItem().lastVisited();
    m_answerGrace.stop();
    m_loadGrace.start();
}

bool PageProcessWatch::chosenPageHasBegun() const
{
    // The history takes a page on once the page process has begun showing
    // it: as a new entry, or as the same one visited anew.
    const QWebEngineHistory *history = m_page->history();
    const QWebEngineHistoryItem current = history->currentItem();
    return current.isValid() && current.url() == m_url
        && (history->currentItemIndex() != m_entryAtChoice
            || current.lastVisited() != m_visitedAtChoice);
}

void PageProcessWatch::askTheProcess()
{
    if (!m_loading || chosenPageHasBegun())
        return; // from here on, any slowness is the chosen page's own
    m_asked = m_page->renderProcessPid();
    if (m_asked <= 0) {
        m_loadGrace.start(); // no process yet: it is still being started
        return;
    }
    if (m_asked != m_processAtChoice)
        return; // started since the choice: the chosen page is all it has had
    const int question = ++m_question;
    // In a world of its own, which the page's scripts cannot reach.
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
        [this, question](const QVariant &) {
            if (question != m_question)
                return;
            m_answerGrace.stop();
            // The page that is being left may still hang as it goes.
            if (m_loading)
                m_loadGrace.start();
        });
    m_answerGrace.start();
}

void PageProcessWatch::endTheProcessIfDeaf()
{
    // Only the process that did not answer, not one started since.
    if (!m_loading || chosenPageHasBegun() || m_page->renderProcessPid() != m_asked)
        return;
    qCWarning(lcWeb) << "page process" << m_asked << "does not answer while" << m_url
                  << "waits: ending it";
    m_endingDeafProcess = true;
    endProcess(m_asked);
}

void PageProcessWatch::onProcessEnded(bool abnormally)
{
    m_loadGrace.stop();
    m_answerGrace.stop();
    ++m_question; // an answer still on its way is of no use now
    // Whatever runs the page from now on is a new process.
    m_processAtChoice = 0;
    const bool endedByTheWatch = std::exchange(m_endingDeafProcess, false);
    if (!abnormally || m_url.isEmpty())
        return;
    if (!endedByTheWatch && ++m_ends >= MaxEndsPerChoice) {
        qCWarning(lcWeb) << "page process ended again for" << m_url << ": left blank";
        m_loading = false;
        return;
    }
    qCWarning(lcWeb) << "page process ended: loading" << m_url << "again";
    // Not from inside the engine's own report of the end.
    QMetaObject::invokeMethod(
        this,
        [this, url = m_url] {
            if (url != m_url)
                return; // another choice came first
            m_loading = true;
            m_page->load(m_url);
            m_loadGrace.start();
        },
        Qt::QueuedConnection);
}
