#pragma once

#include <QWebEngineView>
#include <QtGlobal>

#include <functional>

class TWebBrowserPage;

// A 16-bit Boolean whose true value has all bits set.
class WordBool final
{
public:
    WordBool &operator=(bool value)
    {
        m_value = value ? -1 : 0;
        return *this;
    }
    explicit operator bool() const { return m_value != 0; }
    qint16 Value() const { return m_value; }

private:
    qint16 m_value = 0;
};

// The embedded page view. It opens no window of its own: every request for
// one goes to OnNewWindow2, and with Cancel set nothing opens. With Silent
// set it shows no dialog of its own either.
class TWebBrowser final : public QWebEngineView
{
    Q_OBJECT

public:
    // ppDisp may be set to another browser to show the new window's page in;
    // when it is left alone the window is refused all the same, since this
    // view never opens top-level windows.
    using TNewWindow2Event
        = std::function<void(QObject *ASender, TWebBrowser *&ppDisp, WordBool &Cancel)>;

    // Prepares the engine for the view; must run before the toolkit's
    // application object exists.
    static void InitializeEngine();

    explicit TWebBrowser(QWidget *parent = nullptr);
    ~TWebBrowser() override;

    bool Silent = false;
    TNewWindow2Event OnNewWindow2;

    // Starts loading a local file given by its plain path and returns at once.
    void Navigate(const QString &path);

    // The page with this view's rules; made on first use, so the engine
    // starts only when something is shown.
    TWebBrowserPage *Page();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    TWebBrowserPage *m_page = nullptr;
};
