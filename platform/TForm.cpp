#include "TForm.h"

#include "TApplication.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace {

// A title bar of the program's own: the icon, the caption, minimise and
// close; dragging it moves the window. Nothing maximises.
class TitleBar final : public QWidget
{
public:
    static constexpr int Height = 30;

    explicit TitleBar(QWidget *form)
        : QWidget(form)
        , m_form(form)
        , m_caption(new QLabel(this))
    {
        setFocusPolicy(Qt::NoFocus);
        setFont(QApplication::font());
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(8, 0, 4, 0);
        layout->setSpacing(4);
        auto *icon = new QLabel(this);
        icon->setPixmap(form->windowIcon().pixmap(16, 16));
        layout->addWidget(icon);
        m_caption->setAlignment(Qt::AlignCenter);
        m_caption->setTextFormat(Qt::PlainText);
        layout->addWidget(m_caption, 1);
        layout->addWidget(Button(QStyle::SP_TitleBarMinButton, QStringLiteral("最小化"),
            [this] { m_form->showMinimized(); }));
        layout->addWidget(Button(
            QStyle::SP_TitleBarCloseButton, QStringLiteral("关闭"), [this] { m_form->close(); }));
        m_caption->setText(form->windowTitle());
        form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_form && event->type() == QEvent::WindowTitleChange)
            m_caption->setText(m_form->windowTitle());
        return false;
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_form->windowHandle()->startSystemMove();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QLinearGradient band(0, 0, 0, height());
        band.setColorAt(0, palette().color(QPalette::Midlight));
        band.setColorAt(1, palette().color(QPalette::Button));
        painter.fillRect(rect(), band);
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }

private:
    template<class Action>
    QToolButton *Button(QStyle::StandardPixmap icon, const QString &name, Action action)
    {
        auto *button = new QToolButton(this);
        button->setIcon(style()->standardIcon(icon, nullptr, button));
        button->setAutoRaise(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setToolTip(name);
        button->setAccessibleName(name);
        button->setFixedSize(24, 22);
        connect(button, &QToolButton::clicked, this, action);
        return button;
    }

    QWidget *m_form;
    QLabel *m_caption;
};

} // namespace

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{ }

bool TForm::WindowSystemPlacesWindows()
{
    return QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

void TForm::PrepareToShow()
{
    if (m_titleBar || !WindowSystemPlacesWindows())
        return;
    // Wayland leaves the title bar to the program, and the toolkit's own
    // always offers to maximise. A fixed size stays out of the window's
    // description there: the toolkit would hold a maximised window to it,
    // which the compositor takes for an error and ends the program.
    m_size = size() + QSize(0, TitleBar::Height);
    // (Any title bar button asks the toolkit for its title bar.)
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *control : controls)
        control->move(control->pos() + QPoint(0, TitleBar::Height));
    m_titleBar = new TitleBar(this);
    setMinimumSize(m_size);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(m_size);
}

void TForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_titleBar)
        return;
    m_titleBar->setGeometry(0, 0, width(), TitleBar::Height);
    // Only a window manager's state makes the window larger.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && size() != m_size)
        resize(m_size);
}

void TForm::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // Another top-level window (an error box, say) must not keep the program
    // running once the main form is gone.
    if (event->isAccepted() && Application && Application->MainForm() == this)
        QCoreApplication::quit();
}
