#pragma once

// Clocks, page-shown detection and memory readings shared by the benchmark
// programs. Times are milliseconds since the process was started, as the
// driver passes its start time in BENCH_T0_NS (CLOCK_REALTIME).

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

// PSS of this process and all its descendants (the engine's helpers), MiB.
inline double TreePssMiB()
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
    double kib = 0;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        qint64 p = it.key();
        while (p > 1 && p != self)
            p = parentOf.value(p, 0);
        if (p != self)
            continue;
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(it.key()));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            if (line.startsWith("Pss:"))
                kib += line.mid(4).trimmed().split(' ').first().toDouble();
        }
    }
    return kib / 1024.0;
}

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
    }

    void Expect(std::function<void(bool loadedOk)> then) { m_then = std::move(then); }
    int noFrame = 0;
    qint64 loadedNs = 0; // when the last load finished

private:
    void Done()
    {
        disconnect(m_frame);
        m_fallback.stop();
        if (auto then = std::exchange(m_then, nullptr))
            then(m_loadedOk);
    }

    QWebEngineView *m_view;
    QMetaObject::Connection m_frame;
    QTimer m_fallback;
    bool m_loadedOk = false;
    std::function<void(bool)> m_then;
};

} // namespace Bench
