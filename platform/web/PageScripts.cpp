/*
 * Both scripts come from one helper, which sets them to run at document creation and in subframes
 * too, so they differ only in name, world and source. One is put straight into the caller's
 * collection, while the other is returned for the caller to insert, run at once and remove.
 */
#include "PageScripts.h"

#include "PageRules.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {

QWebEngineScript script(const QString &name, quint32 world, const QString &source)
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
    scripts.insert(script(QStringLiteral("morvellan-page-world"), QWebEngineScript::MainWorld,
        QStringLiteral(R"((() => {
    for (const name of ['RTCPeerConnection', 'webkitRTCPeerConnection', 'RTCDataChannel',
                        'RTCSessionDescription', 'RTCIceCandidate'])
        delete window[name];
})();)")));
}

// Each call builds an equal script, which is what lets WebPage find and remove by value the one it
// inserted earlier.
QWebEngineScript frameCapScript()
{
    // The loop starts at the limit: of 40 frames in document order, the first 32 stay and the last
    // 8 go.
    return script(QStringLiteral("morvellan-frames"), QWebEngineScript::ApplicationWorld,
        QStringLiteral(R"((function cap(doc) {
    const trim = () => {
        const frames = doc.querySelectorAll('iframe, frame, object, embed');
        for (let i = %1; i < frames.length; ++i)
            frames[i].remove();
    };
    trim();
    new MutationObserver(trim).observe(doc, { childList: true, subtree: true });
    // Where it runs in a page that has made its frames already: theirs too.
    for (const frame of doc.querySelectorAll('iframe, frame, object')) {
        if (frame.contentDocument)
            cap(frame.contentDocument);
    }
})(document);)")
            .arg(PageRules::MaxFrames));
}
