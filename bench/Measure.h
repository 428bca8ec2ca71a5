#pragma once

// Clocks, page-shown detection and memory readings shared by the benchmark
// programs. Times are milliseconds since the process was started, as the
// driver passes its start time in BENCH_T0_NS (CLOCK_REALTIME).

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTextStream>
#include <QTimer>
#include <QWebEngineView>

#include <ctime>
#include <functional>

namespace Bench {

inline qint64 NowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

inline qint64 StartNs()
{
    static const qint64 start = [] {
        bool ok = false;
        const qint64 t0 = qEnvironmentVariable("BENCH_T0_NS").toLongLong(&ok);
        return ok ? t0 : NowNs();
    }();
    return start;
}

inline double SinceStartMs()
{
    return double(NowNs() - StartNs()) / 1e6;
}

inline void Report(const QString &key, double value)
{
    QTextStream(stdout) << key << '=' << QString::number(value, 'f', 2) << Qt::endl;
}

// This process's descendants (the engine's helpers).
inline QList<qint64> Descendants()
{
    QHash<qint64, qint64> parentOf;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            parentOf.insert(pid, fields.at(1).toLongLong());
    }
    const qint64 self = QCoreApplication::applicationPid();
    QList<qint64> descendants;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        qint64 p = it.value();
        while (p > 1 && p != self)
            p = parentOf.value(p, 0);
        if (p == self)
            descendants.append(it.key());
    }
    return descendants;
}

// A field of a process's smaps_rollup (Pss, Private_Dirty, ...), KiB.
inline double RollupKiB(qint64 pid, const QByteArray &field)
{
    QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
    if (!rollup.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : rollup.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble();
    }
    return 0;
}

// PSS of this process and all its descendants, MiB.
inline double TreePssMiB()
{
    double kib = RollupKiB(QCoreApplication::applicationPid(), "Pss");
    for (qint64 pid : Descendants())
        kib += RollupKiB(pid, "Pss");
    return kib / 1024.0;
}

// Private_Dirty of the engine's page processes, MiB: the pages' own memory.
inline double PagePrivateDirtyMiB()
{
    double kib = 0;
    for (qint64 pid : Descendants()) {
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly) && command.readAll().contains("--type=renderer"))
            kib += RollupKiB(pid, "Private_Dirty");
    }
    return kib / 1024.0;
}

// The longest time the thread's event loop did not answer, from start() to
// stop(), two ways: a timer's worst lateness, and the longest turn of the
// loop (between two wake-ups of its dispatcher), which is what a click
// waits at most. They differ where turns follow one another through
// posted events: Qt lets timers wait behind those, but not input, so the
// timer's lateness then spans several turns.
class StallWatch final : public QObject
{
public:
    static constexpr int Tick = 5; // ms

    StallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(Tick);
        // BENCH_STALL_TRACE: each stall longer than 20 ms to stderr, with
        // when it ended, to set beside the program's own log.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = NowNs();
            const double lateMs = double(now - m_last) / 1e6 - Tick;
            worstMs = qMax(worstMs, lateMs);
            m_last = now;
            Trace("stall", lateMs);
        });
    }
    void start()
    {
        m_last = NowNs();
        m_lastTurn = m_last;
        m_timer.start();
        m_turns = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
            this, [this] {
                const qint64 now = NowNs();
                const double ms = double(now - m_lastTurn) / 1e6;
                worstTurnMs = qMax(worstTurnMs, ms);
                m_lastTurn = now;
                Trace("turn", ms);
            }, Qt::DirectConnection);
    }
    void stop()
    {
        m_timer.stop();
        disconnect(m_turns);
    }
    double worstMs = 0;
    double worstTurnMs = 0;

private:
    void Trace(const char *what, double ms) const
    {
        if (ms > 20 && m_trace)
            QTextStream(stderr) << what << ' ' << qRound(ms) << " ms, ended at "
                                << qRound(SinceStartMs()) << " ms" << Qt::endl;
    }

    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_lastTurn = 0;
    QMetaObject::Connection m_turns;
    const bool m_trace = qEnvironmentVariableIsSet("BENCH_STALL_TRACE");
};

// Calls back once a load has finished and the view has drawn a frame after
// it: the page is on screen.
class PageShown final : public QObject
{
public:
    explicit PageShown(QWebEngineView *view)
        : m_view(view)
    {
        connect(view, &QWebEngineView::loadFinished, this, [this](bool ok) {
            loadedNs = NowNs();
            m_loadedOk = ok;
            QQuickWidget *surface = m_view->findChild<QQuickWidget *>();
            if (!surface || !surface->quickWindow()) {
                Done();
                return;
            }
            disconnect(m_frame);
            // The view's surface renders through the scene graph of a
            // QQuickWidget: a frame rendered after the load is the page.
            m_frame = connect(
                surface->quickWindow(), &QQuickWindow::afterRendering, this, [this] { Done(); },
                Qt::DirectConnection);
            m_fallback.start();
        });
        m_fallback.setSingleShot(true);
        m_fallback.setInterval(500);
        connect(&m_fallback, &QTimer::timeout, this, [this] {
            ++noFrame;
            Done();
        });
        // A load that never ends counts as failed rather than holding the
        // run for ever.
        m_deadline.setSingleShot(true);
        m_deadline.setInterval(LoadDeadlineMs);
        connect(&m_deadline, &QTimer::timeout, this, [this] {
            m_loadedOk = false;
            Done();
        });
    }

    static constexpr int LoadDeadlineMs = 10000;

    void Expect(std::function<void(bool loadedOk)> then)
    {
        m_then = std::move(then);
        m_deadline.start();
    }
    int noFrame = 0;
    qint64 loadedNs = 0; // when the last load finished

private:
    void Done()
    {
        disconnect(m_frame);
        m_fallback.stop();
        m_deadline.stop();
        if (auto then = std::exchange(m_then, nullptr))
            then(m_loadedOk);
    }

    QWebEngineView *m_view;
    QMetaObject::Connection m_frame;
    QTimer m_fallback;
    QTimer m_deadline;
    bool m_loadedOk = false;
    std::function<void(bool)> m_then;
};

} // namespace Bench
