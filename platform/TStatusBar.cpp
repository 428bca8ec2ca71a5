/*
 * Keeps its text in a single label and nowhere else, so simpleText reads back what the label
 * holds.
 */
#include "TStatusBar.h"

#include "widgets/WindowFont.h"

#include <QLabel>

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
    , m_panel(new QLabel(this))
{
    setSizeGripEnabled(false);
    setFocusPolicy(Qt::NoFocus);
    // Without this the label would guess the format and could render a message containing tags as
    // rich text.
    m_panel->setTextFormat(Qt::PlainText);
    addWidget(m_panel, 1);
    keepApplicationFont(this);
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
