/*
 * Finds the engine's library, resolves its factory and makes page views with it, or a view with a
 * notice when that fails. The outcome, a failure included, is settled on first use and kept for
 * the run, so the program's path or a linked factory must be set before the first loadEngine() or
 * createPageView().
 */
#include "PageViewLoader.h"

#include "LibraryCheck.h"
#include "Logging.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace {

QString g_programPath;
PageViewFactory g_linkedFactory = nullptr;

// Stands where the pages would be when the engine cannot be loaded, and
// says so.
class EngineMissing final : public PageView
{
public:
    explicit EngineMissing(QWidget *parent)
        : PageView(parent)
    {
        auto *notice = new QLabel(QStringLiteral("页面组件无法加载，请重新安装本程序。"), this);
        notice->setAlignment(Qt::AlignCenter);
        notice->setWordWrap(true);
        // The view takes the focus itself, so it carries the notice's text as its own name for a
        // screen reader.
        setAccessibleName(notice->text());
        setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(notice);
    }

    void choose(const QString &) override { }
    void zoom(int) override { }
};

// A program at /opt/app/viewer gives /opt/app/engine/morvellan_engine.so on Linux.
QString libraryPath()
{
#if defined(Q_OS_WIN)
    const QString suffix = QStringLiteral(".dll");
#elif defined(Q_OS_MACOS)
    const QString suffix = QStringLiteral(".dylib");
#else
    const QString suffix = QStringLiteral(".so");
#endif
    return QFileInfo(g_programPath).absolutePath() + QStringLiteral("/engine/morvellan_engine")
        + suffix;
}

PageViewFactory loadFactory()
{
    // A linked factory wins before any path is looked at, so such a program needs no
    // findEngineBeside().
    if (g_linkedFactory)
        return g_linkedFactory;
    const auto fail = [](const QString &where, const QString &why) -> PageViewFactory {
        qCWarning(lcWeb).noquote()
            << "Pages cannot be shown: the web engine's library" << where
            << "cannot be loaded:" << why;
        return nullptr;
    };
    if (g_programPath.isEmpty())
        return fail(QStringLiteral("beside the program"), QStringLiteral("the program's own path is unknown"));
    const QString path = libraryPath();
    // Checked before load(), since loading already runs the library's own start-up code.
    if (const QString fault = libraryFault(path); !fault.isEmpty())
        return fail(path, fault);
    QElapsedTimer timer;
    timer.start();
    // Going out of scope does not unload the library, so the factory's address stays valid after
    // the return.
    QLibrary library(path);
    if (!library.load())
        return fail(path, library.errorString());
    const auto found
        = reinterpret_cast<PageViewFactory>(library.resolve(MORVELLAN_PAGE_VIEW_FACTORY));
    qCDebug(lcWeb) << "the web engine's library loaded in" << timer.elapsed() << "ms";
    return found ? found
                 : fail(path, QStringLiteral("it makes no page view (another program's library)"));
}

PageViewFactory factory()
{
    // A null result is kept as well: later calls do not try the disk again.
    static const PageViewFactory loaded = loadFactory();
    return loaded;
}

} // namespace

void findEngineBeside(const QString &programPath)
{
    g_programPath = programPath;
}

void useLinkedEngine(PageViewFactory factory)
{
    g_linkedFactory = factory;
}

void loadEngine()
{
    factory();
}

PageView *createPageView(QWidget *parent, PageView::Hooks hooks)
{
    const PageViewFactory make = factory();
    if (!make)
        return new EngineMissing(parent);
    return make(parent, std::move(hooks));
}
