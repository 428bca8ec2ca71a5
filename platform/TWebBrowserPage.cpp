#include "TWebBrowserPage.h"

#include "TWebBrowser.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

namespace {

// The engine asks "leave this page?" through javaScriptConfirm with this text.
bool IsLeavePageQuestion(const QString &msg)
{
    return msg
        == QCoreApplication::translate("QWebEnginePage",
            "Are you sure you want to leave this page? Changes that you made may not be saved.");
}

} // namespace

TWebBrowserPage::TWebBrowserPage(QWebEngineProfile *profile, TWebBrowser *browser)
    : QWebEnginePage(profile)
    , m_browser(browser)
{
    QWebEngineSettings *s = settings();
    // mailto:, tel: and made-up schemes would otherwise be handed to outside
    // programs.
    s->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    // Keeps the keyboard focus where the user left it when a page loads.
    s->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);

    // Left alone, the engine answers with an empty user name and password.
    connect(this, &QWebEnginePage::authenticationRequired, this,
        [](const QUrl &, QAuthenticator *auth) { *auth = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
        [](const QUrl &, QAuthenticator *auth, const QString &) { *auth = QAuthenticator(); });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
        [this](const QUrl &origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
        });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
        [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
        [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
}

QWebEnginePage *TWebBrowserPage::createWindow(WebWindowType)
{
    TWebBrowser *target = nullptr;
    WordBool cancel;
    if (m_browser->OnNewWindow2)
        m_browser->OnNewWindow2(m_browser, target, cancel);
    if (cancel || !target || target == m_browser)
        return nullptr;
    return target->Page();
}

void TWebBrowserPage::javaScriptAlert(const QUrl &securityOrigin, const QString &msg)
{
    if (!m_browser->Silent)
        QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool TWebBrowserPage::javaScriptConfirm(const QUrl &securityOrigin, const QString &msg)
{
    if (!m_browser->Silent)
        return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
    // Staying would block the user's next choice; any other question is
    // answered as if dismissed.
    return IsLeavePageQuestion(msg);
}

bool TWebBrowserPage::javaScriptPrompt(
    const QUrl &securityOrigin, const QString &msg, const QString &defaultValue, QString *result)
{
    if (!m_browser->Silent)
        return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
    return false;
}

QStringList TWebBrowserPage::chooseFiles(
    FileSelectionMode mode, const QStringList &oldFiles, const QStringList &acceptedMimeTypes)
{
    if (!m_browser->Silent)
        return QWebEnginePage::chooseFiles(mode, oldFiles, acceptedMimeTypes);
    return {};
}
