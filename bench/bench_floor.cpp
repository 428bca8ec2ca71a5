// The floor of the toolkit: the least a Qt WebEngine program does to show a
// page, a window with only a web view of the same size loading the page.
//   bench_floor <page file>
#include "Measure.h"

#include <QApplication>
#include <QWebEngineView>

using namespace Bench;

int main(int argc, char *argv[])
{
    StartNs();
    QApplication app(argc, argv);
    const QString page = QCoreApplication::arguments().value(1);
    QWebEngineView view;
    view.resize(636, 430);
    PageShown shown(&view);
    shown.Expect([&](bool ok) {
        Report(QStringLiteral("start_to_first_page_ms"), SinceStartMs());
        Report(QStringLiteral("first_page_ok"), ok);
        QTimer::singleShot(300, &app, [&] {
            Report(QStringLiteral("pss_after_1_mib"), TreePssMiB());
            app.quit();
        });
    });
    view.load(QUrl::fromLocalFile(page));
    view.show();
    return app.exec();
}
