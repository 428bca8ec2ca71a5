#pragma once

#include "PageView.h"

#include <QObject>
#include <QString>

// The page view inside a host widget, made once the window is on screen:
// the web engine is started after the host's first paint, so that the
// window shows at once, and before the user's first choice, so that the
// first page comes fast. Until then the host is blank, as an empty page is.
// A choice made before the view exists waits, and only the last one is
// shown once it does.
//
// The steps (the engine's library, its start with the view, the waiting
// choice) take a turn of the event loop each, so that the window answers in
// between.
//
// A browser's zoom keys (Ctrl with +, =, - or 0, the keypad's too) zoom the
// pages wherever the keyboard focus is beside the view: in the host's
// parent (the window's page that holds the view and the list of titles).
class DeferredPageView final : public QObject
{
    Q_OBJECT

public:
    DeferredPageView(QWidget *host, PageView::Hooks hooks);

    // Shows the page at path now, or once the view exists. Returns at once.
    void choose(const QString &path);

    // The view, made now (the engine started) where it does not exist yet.
    PageView *view();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleStart();
    void loadLibrary();
    void startEngine();
    void makeView();
    void showWaitingChoice();
    void addZoomKeys();

    QWidget *m_host;
    PageView::Hooks m_hooks;
    PageView *m_view = nullptr;
    bool m_startScheduled = false;
    QString m_waitingChoice;
};
