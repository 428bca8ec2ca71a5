#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QUrl>

class QWebEnginePage;

// Keeps the chosen page on show whatever happens to the page process.
//
// Every local page shares one page process. When it ends abnormally (it
// crashed, ran out of memory, was killed), the chosen page is loaded again
// in a new one; a page whose process ends a second time for the same choice
// is left blank until the next choice, so that it cannot loop.
//
// A page whose script never returns (a loop on load, or in its unload
// handlers) would leave that process deaf to every later choice. While a
// chosen page is loading and has not yet begun in the page process, the
// watch asks the process now and then whether it still answers; when it does
// not, the process is busy with a page that is no longer chosen, and the
// watch ends it. A chosen page that is merely slow is left alone, and so is
// a process started since the choice (after an end, say): it has had no
// other page to be busy with, however long it takes to start on a busy
// machine. An end the watch itself brought about is not held against the
// chosen page.
//
// It costs nothing while loads finish: it only asks once a load has taken
// longer than LoadGrace.
class PageProcessWatch final : public QObject
{
    Q_OBJECT

public:
    // Short: the process ended is one busy with a page that is being left,
    // and a process wrongly taken for deaf costs no more than a new one.
    static constexpr int LoadGrace = 300; // ms
    static constexpr int AnswerGrace = 400; // ms
    static constexpr int MaxEndsPerChoice = 2;

    explicit PageProcessWatch(QWebEnginePage *page);

    // The program has just started loading url, the page now chosen.
    void watch(const QUrl &url);

private:
    void askTheProcess();
    void endTheProcessIfDeaf();
    void onProcessEnded(bool abnormally);
    bool chosenPageHasBegun() const;

    QWebEnginePage *m_page;
    QUrl m_url;
    bool m_loading = false;
    int m_ends = 0;
    // The process that held the page on show when the choice was made (0:
    // none, or one that has ended since); only that one may be busy with
    // another page.
    qint64 m_processAtChoice = 0;
    bool m_endingDeafProcess = false;
    // The page on show when the choice was made, as its history knew it.
    int m_entryAtChoice = -1;
    QDateTime m_visitedAtChoice;
    QTimer m_loadGrace;
    QTimer m_answerGrace;
    int m_question = 0;
    qint64 m_asked = 0;
};
