#pragma once

#include <QWidget>
#include <QtGlobal>

#include <functional>

class DeferredPageView;

// A 16-bit Boolean whose true value has all bits set.
struct WordBool
{
    qint16 value = 0;

    WordBool &operator=(bool on)
    {
        value = on ? -1 : 0;
        return *this;
    }
    explicit operator bool() const { return value != 0; }
};

// The embedded page view. It opens no window of its own: every request for
// one goes to OnNewWindow2, and with Cancel set nothing opens. With Silent
// set it shows no dialog of its own either.
//
// The web engine behind it is loaded once the window has been painted, so
// the window shows at once; until the first page the view stays blank.
class TWebBrowser final : public QWidget
{
    Q_OBJECT

public:
    // ppDisp may be set to another browser to show the new window's page in;
    // when it is left alone the window is refused all the same, since this
    // view never opens top-level windows.
    using TNewWindow2Event
        = std::function<void(QObject *ASender, TWebBrowser *&ppDisp, WordBool &Cancel)>;

    explicit TWebBrowser(QWidget *parent = nullptr);
    ~TWebBrowser() override;

    bool Silent = false;
    TNewWindow2Event OnNewWindow2;

    // Starts loading a local file given by its plain path and returns at once
    // (before the engine has started, once it has). The page may use the
    // files of its own folder and below, nothing else.
    void Navigate(const QString &path);

protected:
    // Tab past the page's last link (Shift+Tab before its first) leaves the
    // view for the control after (before) it in the window's order.
    bool focusNextPrevChild(bool next) override;

private:
    DeferredPageView *m_pages;
};
