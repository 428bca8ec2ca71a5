#include "WebPage.h"

#include "PageRules.h"
#include "PageScripts.h"
#include "RequestFilter.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QWebEnginePermission>
#endif
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

bool isWeb(const QUrl &url)
{
    return url.scheme() == u"http" || url.scheme() == u"https";
}

// Started less than ms ago.
bool isRecent(const QElapsedTimer &since, qint64 ms)
{
    return since.isValid() && since.elapsed() < ms;
}

// The engine asks "leave this page?" through javaScriptConfirm with this text.
bool isLeavePageQuestion(const QString &msg)
{
    return msg
        == QCoreApplication::translate("QWebEnginePage",
            "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

} // namespace

WebPage::WebPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    QWebEngineSettings *s = settings();
    // mailto:, tel: and made-up schemes would otherwise be handed to outside
    // programs.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Keeps the keyboard focus where the user left it when a page loads.
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    // A page reads its own folder through the page scheme, nothing else.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // Pages that name no face show in a Song (Ming) face, as Chinese pages
    // are shown by default on the desktop they were made for: the one made
    // for GB18030, since for its private-use characters the engine looks in
    // no other font than the page's own.
    const QString songFace = QStringLiteral(MORVELLAN_GB18030_FACE);
    if (QFontDatabase::hasFamily(songFace)) {
        s->setFontFamily(QWebEngineSettings::StandardFont, songFace);
        s->setFontFamily(QWebEngineSettings::SerifFont, songFace);
    }

    addPageScripts(scripts());

    // Left alone, the engine answers with an empty user name and password.
    connect(this, &QWebEnginePage::authenticationRequired, this,
        [](const QUrl &, QAuthenticator *auth) { *auth = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
        [](const QUrl &, QAuthenticator *auth, const QString &) { *auth = QAuthenticator(); });
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    connect(this, &QWebEnginePage::permissionRequested, this,
        [](QWebEnginePermission permission) { permission.deny(); });
#else
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
        [this](const QUrl &origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
        });
#endif
    connect(this, &QWebEnginePage::fullScreenRequested, this,
        [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
        [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

bool WebPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    if (isMainFrame) {
        // Refused anyway; the page on show then stays instead of an error page.
        if (RequestFilter::isRefused(url) || !mayGoToTheWeb(url, type))
            return false;
        m_frameLoads = 0;
        stopCappingFrames();
    } else if (!mayLoadInFrame(type)) {
        return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

bool WebPage::mayGoToTheWeb(const QUrl &url, NavigationType type)
{
    // From a recipe to the web only as the user asks: a link or form the
    // user clicked (and the web's own redirects of it), never a page's
    // refresh, script or form on its own. (The program's own loads, and the
    // user's Back, Forward and Reload, are other types.)
    const bool byThePage = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted
        || type == NavigationTypeOther || type == NavigationTypeRedirect;
    if (!byThePage || !isWeb(url) || isWeb(history()->currentItem().url()))
        return true;
    const bool asked = (type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted)
        && isRecent(m_sinceUserAction, PageRules::UserActionGraceMs);
    const bool redirected = type == NavigationTypeRedirect
        && isRecent(m_sinceWebNavigation, PageRules::UserActionGraceMs);
    if (asked)
        m_sinceWebNavigation.start();
    return asked || redirected;
}

bool WebPage::mayLoadInFrame(NavigationType type)
{
    // What the user follows in a frame stays open.
    if (type == NavigationTypeLinkClicked || type == NavigationTypeBackForward)
        return true;
    // Frames that have loaded more documents than a page keeps frames have
    // those they make beyond them taken away; a few times as many, and
    // they load no more.
    if (++m_frameLoads > PageRules::MaxFrames)
        startCappingFrames();
    return m_frameLoads <= PageRules::MaxFrameLoads;
}

void WebPage::startCappingFrames()
{
    const QWebEngineScript script = frameCapScript();
    if (scripts().contains(script))
        return;
    // For the documents made from now on, and the page's own at once.
    scripts().insert(script);
    runJavaScript(script.sourceCode(), script.worldId());
}

void WebPage::stopCappingFrames()
{
    scripts().remove(frameCapScript());
}

QWebEnginePage *WebPage::createWindow(WebWindowType)
{
    QWebEnginePage *target = onNewWindow ? onNewWindow() : nullptr;
    return target == this ? nullptr : target;
}

void WebPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!silent())
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool WebPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    if (!silent())
        return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
    // Staying would block the user's next choice; any other question is
    // answered as if dismissed.
    return isLeavePageQuestion(msg);
}

bool WebPage::javaScriptPrompt(
    const QUrl &securityOrigin, const QString &msg, const QString &defaultValue, QString *result)
{
    if (!silent())
        return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
    return false;
}

QStringList WebPage::chooseFiles(
    FileSelectionMode mode, const QStringList &oldFiles, const QStringList &acceptedMimeTypes)
{
    if (!silent())
        return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    return {};
}

void WebPage::javaScriptConsoleMessage(
    JavaScriptConsoleMessageLevel, const QString &, int, const QString &)
{ }
