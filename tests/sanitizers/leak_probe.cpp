// Loses memory on purpose, in code of its own that the web engine calls (a
// page scheme's reader and a page's navigation check), as a fault of the
// program's would: plain arrays, and objects whose private parts the
// libraries allocate and which point back at them (a suppression of a
// library's allocations must not hide those). Built with the sanitizers
// only, for the test sanitizers_catch_our_leaks: LeakSanitizer, with the
// suppressions the suite runs with, must report every line marked.
#include <QApplication>
#include <QBuffer>
#include <QTextDocument>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

namespace {

// Stored through, then forgotten: the compiler keeps the allocations.
void *volatile g_lost = nullptr;

class LeakingScheme final : public QWebEngineUrlSchemeHandler
{
public:
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        g_lost = new int[123]; // reported
        g_lost = new QTextDocument; // reported
        g_lost = nullptr;
        auto *page = new QBuffer(job);
        page->setData("<!DOCTYPE html><title>probe</title>");
        page->open(QIODevice::ReadOnly);
        job->reply("text/html", page);
    }
};

class LeakingPage final : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool) override
    {
        g_lost = new char[777]; // reported
        g_lost = new QWebEnginePage(profile()); // reported
        g_lost = nullptr;
        return type != NavigationTypeOther || url.scheme() == QLatin1String("leakprobe");
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QWebEngineUrlScheme scheme("leakprobe");
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    QWebEngineUrlScheme::registerScheme(scheme);
    QApplication app(argc, argv);
    QWebEngineProfile profile;
    LeakingScheme handler;
    profile.installUrlSchemeHandler("leakprobe", &handler);
    {
        LeakingPage page(&profile);
        QObject::connect(&page, &QWebEnginePage::loadFinished, &app, &QApplication::quit);
        QTimer::singleShot(60000, &app, &QApplication::quit);
        page.load(QUrl(QStringLiteral("leakprobe:page")));
        app.exec();
    }
    return 0;
}
