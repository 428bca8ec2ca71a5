#include "TStatusBar.h"

#include <QApplication>
#include <QLabel>

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_panel(new QLabel(this))
{
    setSizeGripEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    m_panel->setTextFormat(Qt::PlainText);
    addWidget(m_panel, 1);
    // Every attribute marked as set, so the window's font does not seep in.
    QFont font = QApplication::font(this);
    font.setResolveMask(QFont::AllPropertiesResolved);
    setFont(font);
}

QString TStatusBar::simpleText() const
{
    return m_panel->text();
}

void TStatusBar::setSimpleText(const QString &text)
{
    m_panel->setText(text);
    m_panel->setAccessibleName(text);
}
