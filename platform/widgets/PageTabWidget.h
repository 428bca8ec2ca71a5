#pragma once

#include <QTabWidget>

// A page control whose tabs may be drawn as push buttons, as a setting of
// the control itself: they look and act as buttons whatever the look of the
// program (the one in front pressed), above pages without a frame. Its
// pages take its font, however they were made.
class PageTabWidget : public QTabWidget
{
    Q_OBJECT
    Q_PROPERTY(TabStyle tabStyle READ tabStyle WRITE setTabStyle)

public:
    enum TabStyle { Tabs, Buttons };
    Q_ENUM(TabStyle)

    explicit PageTabWidget(QWidget *parent = nullptr);

    TabStyle tabStyle() const { return m_tabStyle; }
    void setTabStyle(TabStyle style);

protected:
    void tabInserted(int index) override;

private:
    TabStyle m_tabStyle = Tabs;
};
