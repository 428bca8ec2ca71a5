/*
 * Draws the focus rectangle itself and hands every other primitive to Fusion.
 */
#include "DottedFocusStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>

DottedFocusStyle::DottedFocusStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

void DottedFocusStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
    QPainter *painter, const QWidget *widget) const
{
    if (element != PE_FrameFocusRect) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Two pixels in from the contents' edge, one dot on, one off.
    const QRect rect = option->rect.adjusted(2, 2, -3, -3);
    // The painter is the caller's, so its state is put back at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    QPen pen(option->palette.color(QPalette::WindowText), 1, Qt::CustomDashLine);
    pen.setDashPattern({ 1, 1 });
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // The outline covers one pixel more than the rectangle's width and height, hence 3 off the far
    // sides but 2 off the near ones.
    painter->drawRect(rect);
    painter->restore();
}
