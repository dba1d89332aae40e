/*
 * Computes the message card's ring text and ring rotation. The rotation reads a file-static motion
 * preference pointer and falls back to the shared preference when none is set, so setMotion
 * changes it for every layout at once.
 */
#include "Notch/Views/MessageCardLayout.h"

#include "Platform/MotionPreference.h"

#include <cmath>

namespace {

MotionPreference *&messageCardMotion()
{
    static MotionPreference *motion = nullptr;
    return motion;
}

} // namespace

MessageCardLayout::MessageCardLayout(QObject *parent) : CardLayout(parent)
{
}

QString MessageCardLayout::ringText(const QString &text)
{
    const QString upper = text.toUpper();
    const QString separator = QStringLiteral(" \u00B7 ");
    // The text is repeated twice with a trailing separator, so the end runs into the start round
    // the ring.
    return upper + separator + upper + separator;
}

double MessageCardLayout::rotation(double time, bool reduced)
{
    // Time 20 s gives 480°, wrapped to 120°; reduced motion holds the ring at 0.
    return reduced ? 0.0 : std::fmod(24.0 * time, 360.0);
}

double MessageCardLayout::rotationAt(double time) const
{
    const MotionPreference &motion = messageCardMotion() ? *messageCardMotion() : MotionPreference::shared();
    return rotation(time, motion.systemReduce() || motion.appReduce());
}

void MessageCardLayout::setMotion(MotionPreference *motion)
{
    messageCardMotion() = motion;
}
