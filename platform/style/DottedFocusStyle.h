#pragma once

#include <QProxyStyle>

// Fusion, with the keyboard focus marked by a dotted rectangle inside the
// control, as the classic desktop look marks it (Fusion only tints the
// border, which a style sheet then paints over).
class DottedFocusStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    DottedFocusStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
};
