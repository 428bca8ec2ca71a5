#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// A view of local pages, as its owner sees it: free of the web engine. The
// engine's side is a library of its own (morvellan_engine), loaded once the
// window is on screen, which makes the view that shows pages; see
// createPageView().
//
// (No Q_OBJECT: the program and the library each keep a copy of what this
// header defines, and a meta-object would then be defined twice.)
class PageView : public QWidget
{
public:
    struct Hooks
    {
        // Asked before any dialog of the engine's own.
        std::function<bool()> isSilent;
        // Asked when a page would open a window: the view to show it in
        // (one the same library made), or nullptr to refuse it.
        std::function<PageView *()> viewForNewWindow;
        // A text as a screen reader is to say it.
        std::function<QString(const QString &)> spokenText;
        // Told of each class of the view's parts that hands the keyboard
        // focus on to another, so that a screen reader meets one part with
        // the focus.
        std::function<void(const QMetaObject &)> describeFocusHandedOn;
    };

    using QWidget::QWidget;

    // Starts loading the local file at path, the page the user chose, and
    // returns at once. The page may use the files of its own folder and
    // below, nothing else.
    virtual void choose(const QString &path) = 0;

    // Zooms the pages as a browser's zoom keys do: a step in (steps > 0) or
    // out (steps < 0) along a browser's zoom levels, or back to the pages'
    // own size (0). The zoom holds for the pages chosen after it, for the
    // run.
    virtual void zoom(int steps) = 0;
};

// What the engine's library exports, and the loader resolves: a view inside
// parent.
extern "C" PageView *morvellanCreatePageView(QWidget *parent, PageView::Hooks hooks);
using PageViewFactory = decltype(&morvellanCreatePageView);
#define MORVELLAN_PAGE_VIEW_FACTORY "morvellanCreatePageView"
