#pragma once

#include <QPointer>
#include <QWebEngineView>

#include <functional>

// The engine's view: a context menu of working entries only, no dialog of
// the engine's own (a colour picker, say) while silent, and the keyboard
// focus taken only by the user.
class WebView final : public QWebEngineView
{
    Q_OBJECT

public:
    WebView(std::function<bool()> isSilent, QWidget *parent);

protected:
    void childEvent(QChildEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::function<bool()> m_isSilent;
    QPointer<QWidget> m_focusOutside;
};
