#pragma once

#include <QTabBar>

class QPushButton;

// Tabs drawn as the look's push buttons (the one in front pressed): a hidden
// button of the bar's own stands in for them, so that whatever the look says
// of buttons applies.
class ButtonTabBar final : public QTabBar
{
    Q_OBJECT

public:
    static constexpr int Height = 37; // the pages below are 426 pixels high
    static constexpr QMargins Margins { 4, 5, 3, 9 }; // around each button

    explicit ButtonTabBar(QWidget *parent = nullptr);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QRect buttonRect(int index) const;

    QPushButton *m_buttonLook;
};
