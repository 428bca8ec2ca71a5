#include "TPageControl.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTabBar>

namespace {

// Tabs drawn as the look's push buttons: a hidden button of the bar's own
// stands in for them, so that whatever the look says of buttons applies.
class ButtonTabBar final : public QTabBar
{
public:
    static constexpr int Height = 37; // the pages below are 426 pixels high
    static constexpr QMargins Margins { 4, 5, 3, 9 }; // around each button

    explicit ButtonTabBar(QWidget *parent)
        : QTabBar(parent)
        , m_model(new QPushButton(this))
    {
        m_model->hide();
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        setAttribute(Qt::WA_Hover);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const int text = fontMetrics().horizontalAdvance(tabText(index));
        const int left = index == 0 ? Margins.left() : 0;
        return { left + qMax(64, text + 24) + Margins.right(), Height };
    }

    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void paintEvent(QPaintEvent *) override
    {
        m_model->setFont(font());
        m_model->ensurePolished();
        QPainter painter(this);
        for (int index = 0; index < count(); ++index) {
            QStyleOptionButton option;
            option.initFrom(m_model);
            option.rect = ButtonRect(index);
            option.text = tabText(index);
            option.state = QStyle::State_Enabled;
            if (index == currentIndex())
                option.state |= QStyle::State_Sunken | QStyle::State_On;
            else
                option.state |= QStyle::State_Raised;
            if (index == currentIndex() && hasFocus())
                option.state |= QStyle::State_HasFocus;
            if (option.rect.contains(mapFromGlobal(QCursor::pos())) && underMouse())
                option.state |= QStyle::State_MouseOver;
            style()->drawControl(QStyle::CE_PushButton, &option, &painter, m_model);
        }
    }

private:
    QRect ButtonRect(int index) const
    {
        QRect rect = tabRect(index);
        rect.adjust(
            index == 0 ? Margins.left() : 0, Margins.top(), -Margins.right(), -Margins.bottom());
        return rect;
    }

    QPushButton *m_model;
};

} // namespace

TPageControl::TPageControl(QWidget *parent)
    : QTabWidget(parent)
{ }

void TPageControl::setTabStyle(TabStyle style)
{
    if (m_tabStyle == style)
        return;
    m_tabStyle = style;
    if (style == Buttons) {
        setTabBar(new ButtonTabBar(this));
        // Buttons stand above pages without a frame.
        setDocumentMode(true);
    }
}
