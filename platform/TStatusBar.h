#pragma once

#include <QStatusBar>

class QLabel;

// A status bar with one simple panel. It keeps the system's status-bar font
// whatever font its window uses, and takes no focus.
class TStatusBar final : public QStatusBar
{
    Q_OBJECT
    Q_PROPERTY(QString simpleText READ simpleText WRITE setSimpleText)

public:
    explicit TStatusBar(QWidget *parent = nullptr);

    QString simpleText() const;
    void setSimpleText(const QString &text);

private:
    QLabel *m_panel;
};
