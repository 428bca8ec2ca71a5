// Runs the program's own start-up unchanged and scripts it from hooks set up
// when the application object is made: times the first paint, the first
// page, every choice, an arrow-key sweep, and the memory of the process tree.
//   BENCH_MODE=startup  window and first page only (repeated for medians)
//   BENCH_MODE=session  everything
//   BENCH_CHOICE_DELAY_MS  pause between the first paint and the first choice
#include "Measure.h"
#include "Project1.h"
#include "TApplication.h"
#include "TWebBrowser.h"
#include "Unit1.h"
#include "web/DeferredPageView.h"
#include "web/PageViewLoader.h"
#include "web/WebView.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QSet>

#include <algorithm>

namespace {

using namespace Bench;

class Script final : public QObject
{
public:
    Script() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_windowShown && event->type() == QEvent::Paint && watched == Form1) {
            m_windowShown = true;
            Report(QStringLiteral("window_shown_ms"), SinceStartMs());
            // From the first paint, how long the window may not answer.
            m_stall.start();
            if (qEnvironmentVariableIsSet("BENCH_NO_ENGINE")) {
                // The floor: the same window whose engine cannot be loaded.
                QTimer::singleShot(3000, this, [this] {
                    Report(QStringLiteral("gui_stall_max_ms"), m_stall.worstMs);
                    Report(QStringLiteral("gui_turn_max_ms"), m_stall.worstTurnMs);
                    Form1->Close();
                });
                return false;
            }
            // A user's first click comes some time after the window shows.
            QTimer::singleShot(qEnvironmentVariableIntValue("BENCH_CHOICE_DELAY_MS"), this,
                [this] { FirstChoice(); });
        }
        return false;
    }

private:
    static QWebEngineView *EngineView()
    {
        auto *pages = Form1->WebBrowser1->findChild<DeferredPageView *>();
        auto *view = pages ? qobject_cast<WebView *>(pages->view()) : nullptr;
        if (!view)
            qFatal("no web engine");
        return view->engineView();
    }

    void Choose(int pageNumber, std::function<void(double ms, bool ok)> then)
    {
        const qint64 start = NowNs();
        m_shown->Expect([this, start, then](bool ok) {
            m_lastLoadMs = double(m_shown->loadedNs - start) / 1e6;
            then(double(NowNs() - start) / 1e6, ok);
        });
        Form1->ListBox1->setCurrentRow(pageNumber - 1, QItemSelectionModel::ClearAndSelect);
    }

    // The first choice as a user's click makes it: if the engine has not
    // started yet, the program starts it and loads the page in turns after.
    void FirstChoice()
    {
        const qint64 start = NowNs();
        Form1->ListBox1->setCurrentRow(0, QItemSelectionModel::ClearAndSelect);
        WhenViewMade([this, start] {
            m_shown = new PageShown(EngineView());
            m_shown->Expect([this, start](bool ok) { FirstPageShown(double(NowNs() - start) / 1e6, ok); });
        });
    }

    // Watches for the view without making it (which would start the engine
    // at once); its page's load comes turns after it is made.
    void WhenViewMade(std::function<void()> then)
    {
        auto *poll = new QTimer(this);
        poll->setInterval(1);
        QElapsedTimer waited;
        waited.start();
        connect(poll, &QTimer::timeout, this, [poll, then, waited] {
            if (!Form1->WebBrowser1->findChild<WebView *>()) {
                if (waited.hasExpired(PageShown::LoadDeadlineMs))
                    qFatal("no web engine");
                return;
            }
            poll->deleteLater();
            poll->stop();
            then();
        });
        poll->start();
    }

    void FirstPageShown(double ms, bool ok)
    {
        m_stall.stop();
        Report(QStringLiteral("gui_stall_max_ms"), m_stall.worstMs);
        Report(QStringLiteral("gui_turn_max_ms"), m_stall.worstTurnMs);
        Report(QStringLiteral("first_choice_to_page_ms"), ms);
        Report(QStringLiteral("start_to_first_page_ms"), SinceStartMs());
        Report(QStringLiteral("first_page_ok"), ok);
        QTimer::singleShot(300, this, [this] {
            Report(QStringLiteral("pss_after_1_mib"), TreePssMiB());
            Report(QStringLiteral("page_private_dirty_after_1_mib"), PagePrivateDirtyMiB());
            if (qEnvironmentVariable("BENCH_MODE") == u"startup")
                Form1->Close();
            else
                NextChoice(2);
        });
    }

    // Memory once the page chosen has been on show a while, as it is while
    // a user reads it (the engine's collection comes by then).
    void ReportMemoryThen(int choices, std::function<void()> then)
    {
        QTimer::singleShot(3000, this, [this, choices, then] {
            Report(QStringLiteral("pss_after_%1_mib").arg(choices), TreePssMiB());
            Report(QStringLiteral("page_private_dirty_after_%1_mib").arg(choices),
                PagePrivateDirtyMiB());
            then();
        });
    }

    // Titles 1 to 200, then again: 400 choices.
    void NextChoice(int choice)
    {
        if (choice > 400) {
            std::sort(m_switches.begin(), m_switches.end());
            std::sort(m_loads.begin(), m_loads.end());
            Report(QStringLiteral("switch_load_median_ms"), m_loads.at(m_loads.size() / 2));
            Report(QStringLiteral("switch_median_ms"), m_switches.at(m_switches.size() / 2));
            Report(QStringLiteral("switch_worst_ms"), m_switches.last());
            Report(QStringLiteral("switch_failed_loads"), m_failed);
            // Whether a screen reader's reading text followed the pages.
            Report(QStringLiteral("screen_reader"), QAccessible::isActive());
            ReportMemoryThen(400, [this] { Sweep(); });
            return;
        }
        Choose((choice - 1) % 200 + 1, [this, choice](double ms, bool ok) {
            m_switches.append(ms);
            m_loads.append(m_lastLoadMs);
            m_failed += ok ? 0 : 1;
            if (choice == 50 || choice == 200) {
                ReportMemoryThen(choice, [this, choice] { NextChoice(choice + 1); });
                return;
            }
            QTimer::singleShot(0, this, [this, choice] { NextChoice(choice + 1); });
        });
    }

    // From title 1 to title 200 with Down held: X repeats a key 25 times a
    // second by default.
    void Sweep()
    {
        QWebEngineView *view = EngineView();
        connect(view, &QWebEngineView::loadFinished, this, [this, view](bool ok) {
            if (ok)
                m_swept.insert(view->url().fileName());
            if (view->url().fileName() == u"medic_wine200.html" && m_sweepStart)
                Finish();
        });
        Choose(1, [this](double, bool) {
            m_swept.clear();
            m_sweepStart = NowNs();
            auto *repeat = new QTimer(this);
            repeat->setInterval(40);
            connect(repeat, &QTimer::timeout, this, [this, repeat] {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
                QApplication::sendEvent(Form1->ListBox1, &press);
                if (Form1->ListBox1->ItemIndex() == 199) {
                    repeat->stop();
                    // The last title's load that never ends fails the
                    // run rather than holding it.
                    QTimer::singleShot(PageShown::LoadDeadlineMs, this, [this] {
                        if (m_finished)
                            return;
                        Report(QStringLiteral("sweep_last_page_timed_out"), 1);
                        Finish();
                    });
                }
            });
            repeat->start();
        });
    }

    void Finish()
    {
        if (m_finished)
            return;
        m_finished = true;
        Report(QStringLiteral("sweep_ms"), double(NowNs() - m_sweepStart) / 1e6);
        // Title 1 was loaded before the sweep began; 2 to 200 during it.
        Report(QStringLiteral("sweep_pages_loaded"), double(m_swept.size() + 1));
        Report(QStringLiteral("frames_missed"), m_shown->noFrame);
        QTimer::singleShot(300, this, [] { Form1->Close(); });
    }

    bool m_windowShown = false;
    StallWatch m_stall;
    bool m_finished = false;
    PageShown *m_shown = nullptr;
    QList<double> m_switches;
    QList<double> m_loads; // choice to load finished, before the frame
    double m_lastLoadMs = 0;
    int m_failed = 0;
    QSet<QString> m_swept;
    qint64 m_sweepStart = 0;
};

void InstallScript()
{
    // The copy of the engine's library this program is linked with (to
    // watch the view), in place of the one in engine/; none for the floor.
    if (!qEnvironmentVariableIsSet("BENCH_NO_ENGINE"))
        useLinkedEngine(&morvellanCreatePageView);
    new Script; // lives as long as the process; the application is its world
}
Q_COREAPP_STARTUP_FUNCTION(InstallScript)

} // namespace

int main()
{
    Bench::StartNs();
    return TApplication::Execute(Project1);
}
