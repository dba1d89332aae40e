#include "Notch/Views/CardStyle.h"

#include "Platform/HapticFeedback.h"
#include "Support/Defaults.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QQmlEngine>
#include <cmath>

namespace {

// Set before the scene graph starts, which reads it once: this library's code is in the process
// from its start, so every notch window draws its text this way.
void greyscaleTextAtStart()
{
    CardStyle::useGreyscaleText();
}
Q_CONSTRUCTOR_FUNCTION(greyscaleTextAtStart)

} // namespace

CardStyle::CardStyle(QObject *parent) : QObject(parent)
{
}

void CardStyle::useGreyscaleText()
{
    if (!qEnvironmentVariableIsSet("QSG_DISTANCEFIELD_ANTIALIASING"))
        qputenv("QSG_DISTANCEFIELD_ANTIALIASING", "gray");
}

CardStyle *CardStyle::create(QQmlEngine *engine, QJSEngine *)
{
    return new CardStyle(engine);
}

QString CardStyle::fontFamily()
{
    return QStringLiteral("Inter");
}
QColor CardStyle::acceptGreen()
{
    return QColor::fromRgbF(0.2f, 0.78f, 0.35f);
}
QColor CardStyle::declineRed()
{
    return QColor::fromRgbF(1.0f, 0.23f, 0.19f);
}
QColor CardStyle::discardRed()
{
    return QColor::fromRgbF(1.0f, 0.27f, 0.23f);
}
QColor CardStyle::badgeRed()
{
    return QColor::fromRgbF(1.0f, 0.231f, 0.188f);
}

QFont CardStyle::eyebrowFont()
{
    QFont font(fontFamily());
    font.setPixelSize(10);
    font.setWeight(QFont::DemiBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    return font;
}

double CardStyle::eyebrowWidth(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QFontMetricsF metrics(eyebrowFont());
    return std::ceil(metrics.horizontalAdvance(text.toUpper()));
}

QString CardStyle::stackBadgeText(int count)
{
    if (count < 100)
        return QString::number(count);
    return QCoreApplication::translate("CardStyle", "99+");
}

static std::unique_ptr<HapticFeedback> &cardStyleHaptics()
{
    static std::unique_ptr<HapticFeedback> haptics = HapticFeedback::create();
    return haptics;
}

void CardStyle::setHapticFeedback(std::unique_ptr<HapticFeedback> haptics)
{
    cardStyleHaptics() = haptics ? std::move(haptics) : HapticFeedback::create();
}

void CardStyle::hapticTap()
{
    if (Defaults::shared().boolSwitch(QStringLiteral("hapticFeedback"), true))
        cardStyleHaptics()->perform(HapticFeedback::Pattern::generic);
}

void CardStyle::press(const QJSValue &action)
{
    hapticTap();
    if (!action.isCallable())
        return;
    const QJSValue result = action.call();
    if (result.isError())
        qWarning("card button action failed: %s", qPrintable(result.toString()));
}
