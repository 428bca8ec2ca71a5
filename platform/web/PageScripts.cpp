#include "PageScripts.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

QWebEngineScript Script(const QString &name, quint32 world, const QString &source)
{
    QWebEngineScript script;
    script.setName(name);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    return script;
}

} // namespace

void addPageScripts(QWebEngineScriptCollection &scripts)
{
    scripts.insert(Script(QStringLiteral("morvellan-frames"), QWebEngineScript::ApplicationWorld,
        QStringLiteral(R"((() => {
    const trim = () => {
        const frames = document.querySelectorAll('iframe, frame, object, embed');
        for (let i = %1; i < frames.length; ++i)
            frames[i].remove();
    };
    new MutationObserver(trim).observe(document, { childList: true, subtree: true });
})();)")
            .arg(MaxFrames)));
    scripts.insert(Script(QStringLiteral("morvellan-page-world"), QWebEngineScript::MainWorld,
        QStringLiteral(R"((() => {
    for (const name of ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel',
                        'RTCSessionDescription', 'RTCIceCandidate', 'gc'])
        delete window[name];
})();)")));
}
