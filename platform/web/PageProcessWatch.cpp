#include "PageProcessWatch.h"

#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <csignal>
#include <sys/types.h>
#endif

namespace {

void terminate(qint64 pid)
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
    connect(&m_answerGrace, &QTimer::timeout, this, &PageProcessWatch::endTheProcess);

    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && info.url() == m_url) {
            m_loadGrace.stop();
            m_answerGrace.stop();
        }
    });
    connect(page, &QWebEnginePage::renderProcessTerminated, this, [this] {
        m_answerGrace.stop();
        if (!m_waitingForEnd)
            return;
        m_waitingForEnd = false;
        m_page->load(m_url);
    });
}

void PageProcessWatch::watch(const QUrl &url)
{
    m_url = url;
    m_restarted = false;
    m_answerGrace.stop();
    m_loadGrace.start();
}

void PageProcessWatch::askTheProcess()
{
    m_asked = m_page->renderProcessPid();
    if (m_asked <= 0)
        return; // no process yet: it is still being started
    const int question = ++m_question;
    // In a world of its own, which the page's scripts cannot reach.
    m_page->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
        [this, question](const QVariant &) {
            if (question == m_question)
                m_answerGrace.stop();
        });
    m_answerGrace.start();
}

void PageProcessWatch::endTheProcess()
{
    // Once per load: a page that hangs again is left as it is, and the next
    // choice gets its own chance. And only the process that did not answer,
    // not one started since.
    if (m_restarted || m_page->renderProcessPid() != m_asked)
        return;
    m_restarted = true;
    m_waitingForEnd = true;
    terminate(m_asked);
}
