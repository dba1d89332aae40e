#include "App/PopoverCardBackdrop.h"

#include "App/PopoverStyle.h"

namespace {

constexpr double popoverCardRadius = 16;

} // namespace

PopoverCardBackdrop::PopoverCardBackdrop(QQuickItem *parent) : TovrinFlowBackground(parent)
{
    setCornerRadius(popoverCardRadius);
    setBorderColor(PopoverStyle::cardBorder(dark()));
    connect(this, &TovrinFlowBackground::darkChanged, this, [this] { setBorderColor(PopoverStyle::cardBorder(dark())); });
}
