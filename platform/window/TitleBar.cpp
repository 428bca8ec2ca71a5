/*
 * Draws a title bar as an ordinary child widget and turns clicks on it into window actions.
 * Minimise and close act on the window directly, and a move is handed to the window system;
 * restoring is only signalled, for whoever is connected to carry out. The restore button's
 * visibility doubles as the bar's state: it decides whether a press starts a move or a double
 * click restores.
 */
#include "TitleBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

TitleBar::TitleBar(QWidget *window)
    : QWidget(window)
    , m_window(window)
    , m_caption(new QLabel(this))
{
    setFocusPolicy(Qt::NoFocus);
    setFont(QApplication::font());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 4, 0);
    layout->setSpacing(4);
    auto *icon = new QLabel(this);
    icon->setPixmap(window->windowIcon().pixmap(16, 16));
    layout->addWidget(icon);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setTextFormat(Qt::PlainText);
    // The stretch of 1 gives the caption all spare width, which keeps the buttons at the right
    // end.
    layout->addWidget(m_caption, 1);
    QToolButton *minimise = addButton(QStyle::SP_TitleBarMinButton, QStringLiteral("最小化"));
    connect(minimise, &QToolButton::clicked, this, [this] { m_window->showMinimized(); });
    m_restore = addButton(QStyle::SP_TitleBarNormalButton, QStringLiteral("还原"));
    m_restore->hide();
    connect(m_restore, &QToolButton::clicked, this, &TitleBar::restoreAsked);
    QToolButton *close = addButton(QStyle::SP_TitleBarCloseButton, QStringLiteral("关闭"));
    connect(close, &QToolButton::clicked, this, [this] { m_window->close(); });
    // The filter reports only later changes of the title, so the present one is taken here.
    m_caption->setText(window->windowTitle());
    window->installEventFilter(this);
}

bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::WindowTitleChange)
        m_caption->setText(m_window->windowTitle());
    return false;
}

void TitleBar::mousePressEvent(QMouseEvent *event)
{
    // A window that fills what it was given stays; and a move would take
    // the second click of a double click.
    if (event->button() == Qt::LeftButton && !m_restore->isVisibleTo(this))
        m_window->windowHandle()->startSystemMove();
}

void TitleBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    // isVisibleTo(this) asks whether the button is hidden within the bar, so the answer does not
    // depend on the window being on screen.
    if (event->button() == Qt::LeftButton && m_restore->isVisibleTo(this))
        emit restoreAsked();
}

void TitleBar::setRestorable(bool restorable)
{
    m_restore->setVisible(restorable);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0, palette().color(QPalette::Midlight));
    band.setColorAt(1, palette().color(QPalette::Button));
    painter.fillRect(rect(), band);
    painter.setPen(palette().color(QPalette::Mid));
    // The bottom pixel row, inside the bar: at a height of 30 it is y = 29.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

QToolButton *TitleBar::addButton(QStyle::StandardPixmap icon, const QString &name)
{
    auto *button = new QToolButton(this);
    button->setIcon(style()->standardIcon(icon, nullptr, button));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(name);
    button->setAccessibleName(name);
    button->setFixedSize(24, 22);
    // Buttons stand from left to right in the order of the calls.
    layout()->addWidget(button);
    return button;
}
