#pragma once

#include "widgets/PageTabWidget.h"

// The page control: its tabs may be drawn as buttons (tabStyle).
class TPageControl final : public PageTabWidget
{
    Q_OBJECT

public:
    using PageTabWidget::PageTabWidget;
};
