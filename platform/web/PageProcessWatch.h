#pragma once

#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEnginePage;

// Every local page shares one page process. A page whose script never
// returns (a loop on load, or in its unload handlers) would leave that
// process deaf to every later choice. The watch notices, when a load the
// program started does not finish, that the process no longer answers; it
// then ends the process and starts the load again in a new one.
//
// It costs nothing while loads finish: it only asks the process once a
// load has taken longer than LoadGrace.
class PageProcessWatch final : public QObject
{
    Q_OBJECT

public:
    static constexpr int LoadGrace = 500; // ms
    static constexpr int AnswerGrace = 800; // ms

    explicit PageProcessWatch(QWebEnginePage *page);

    // The program has just started loading url.
    void watch(const QUrl &url);

private:
    void askTheProcess();
    void endTheProcess();

    QWebEnginePage *m_page;
    QUrl m_url;
    QTimer m_loadGrace;
    QTimer m_answerGrace;
    int m_question = 0;
    qint64 m_asked = 0;
    bool m_restarted = false;
    bool m_waitingForEnd = false;
};
