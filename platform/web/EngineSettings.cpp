#include "EngineSettings.h"

#include <QCoreApplication>
#include <QLoggingCategory>

namespace {

// The engine's start-up report is for its developers, not for users; so are
// the toolkit's and the engine's notes that OpenGL is missing, which the
// program turns off itself (drawInSoftware), and those of the 6.8 and
// later engines' look for a graphics card, which they make whatever they
// are told and which has no other way to say nothing.
void quietenDevelopersNotes()
{
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    static const QtMessageHandler next = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            static const QLatin1String kExpected[]
                = { QLatin1String("QXcbIntegration: Cannot create platform OpenGL context"),
                      QLatin1String("No suitable graphics backend found"),
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
                      QLatin1String("QRhiGles2: Failed to create temporary context"),
                      QLatin1String("QXcbIntegration: Cannot create platform offscreen surface"),
                      QLatin1String("QRhiGles2: Failed to create context"),
                      QLatin1String("Failed to create Vulkan instance"),
                      QLatin1String("Failed to create platform Vulkan instance"),
                      QLatin1String("Unable to detect GPU vendor."),
#endif
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
                      // The same look, in the words of 6.11's engine.
                      QLatin1String("Failed to create RHI for backend: OpenGL"),
                      QLatin1String("GpuInfo not initialized on GpuInfoUpdate"),
#endif
                  };
            // (Some engines spell their words in more than one way: GpuInfo,
            // GPUInfo.)
            for (const QLatin1String &expected : kExpected) {
                if (type == QtWarningMsg && message.startsWith(expected, Qt::CaseInsensitive))
                    return;
            }
            next(type, context, message);
        });
}

// The program writes no files; without these the GL stack keeps a shader
// cache in the user's home folder.
void keepNoShaderCache()
{
    QCoreApplication::setAttribute(Qt::AA_DisableShaderDiskCache);
    qputenv("MESA_SHADER_CACHE_DISABLE", "true");
}

// Pages are drawn in software: the engine then needs no OpenGL, which takes
// long to start and much memory where it runs in software anyway, and the
// window need not be made again for it once it is on screen. What the user
// sets stands.
void drawInSoftware()
{
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
}

// The engine's flags: smaller caches, so that memory stays flat however
// many pages are shown; WebRTC without UDP (there is no proxy), so that a
// page can neither reach a host it names that way nor learn the user's
// address from a STUN server; a full collection the program can ask for
// once a page has settled (see WebView).
QStringList engineFlags()
{
    return { QStringLiteral("--enable-low-end-device-mode"),
        QStringLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"),
        QStringLiteral("--js-flags=--expose-gc") };
}

// Where the user names engine flags of their own, the toolkit drops the
// program's, even where the user's are empty: they go with the user's
// instead, but for those the user has set otherwise (a flag names one
// value: the user's wins).
void addToUsersFlags(const QStringList &flags)
{
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        return;
    QByteArray userFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    for (const QString &argument : flags) {
        const QByteArray flag = argument.toUtf8();
        if (!userFlags.contains(flag.split('=').constFirst()))
            userFlags += (userFlags.isEmpty() ? "" : " ") + flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", userFlags);
}

} // namespace

QStringList prepareEngineBeforeApplication()
{
    quietenDevelopersNotes();
    keepNoShaderCache();
    // The engine is loaded after the application object exists, which it
    // allows with this set first.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    drawInSoftware();
    const QStringList flags = engineFlags();
    addToUsersFlags(flags);
    return flags;
}
