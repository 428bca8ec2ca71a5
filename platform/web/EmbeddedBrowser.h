#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

// The web view's machinery as its owner sees it, free of the web engine.
// The machinery itself is a library of its own (morvellan_engine), which
// the program loads once its window is on screen: the window shows without
// waiting for the engine's libraries to be mapped and bound.
class EmbeddedBrowser
{
public:
    struct Hooks
    {
        // Asked before any dialog of the engine's own.
        std::function<bool()> isSilent;
        // Asked when a page would open a window: the page (a QWebEnginePage)
        // to show it in, or nullptr to refuse it.
        std::function<QObject *()> pageForNewWindow;
    };

    virtual ~EmbeddedBrowser() = default;

    // A page view inside parent, with its page.
    virtual QWidget *createView(QWidget *parent, Hooks hooks) = 0;
    virtual QObject *pageOf(QWidget *view) const = 0;

    // Starts loading the local file at path in the view and returns at once;
    // the page may use the files of its own folder and below, nothing else.
    virtual void navigate(QWidget *view, const QString &path) = 0;
};

// The machinery, loaded on first use from the library in engine/ beside the
// program (or the one the program was linked with); nullptr where there is
// none.
EmbeddedBrowser *embeddedBrowser(const QString &programFolder);

// What the library exports for embeddedBrowser() to find (and what a
// program that links the library may call).
extern "C" EmbeddedBrowser *morvellanEmbeddedBrowser();
using EmbeddedBrowserEntry = EmbeddedBrowser *(*)();
#define MORVELLAN_EMBEDDED_BROWSER_ENTRY "morvellanEmbeddedBrowser"
