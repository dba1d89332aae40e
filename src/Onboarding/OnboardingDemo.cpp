/*
 * Fills one OnboardingDemo from the subsystems' sample builders each time it is called. The result
 * is a notification card, missed entries, an AI usage snapshot, a battery alert, two devices and,
 * when the USB classifier recognises it, a phone connection marked as demo.
 */
#include "Onboarding/OnboardingDemo.h"

#include "AI/Usage/AIUsageCardFactory.h"
#include "Devices/DeviceMonitor.h"
#include "Notch/Core/CardFactories.h"
#include "Support/Clock.h"
#include "Support/Scheduler.h"

#include <QCoreApplication>

namespace {

// Apple's USB vendor number, with which the classifier recognises an iPhone on a cable.
constexpr int kAppleVendorID = 1452;
// The missed list's demonstration has three entries until that list offers its own.
constexpr int kMissedDemoEntries = 3;

} // namespace

OnboardingDemo OnboardingDemo::build()
{
    OnboardingDemo demo;
    const QList<NotchNotification> samples = CardFactories::samples();
    // With no samples, the notification stays default-constructed.
    if (!samples.isEmpty())
        demo.notification = samples.first();
    // mid clamps to what exists: up to three samples after the first, fewer or none when there are
    // fewer samples.
    demo.missed = samples.mid(1, kMissedDemoEntries);

    demo.aiUsage.tool = AITool::claude;
    demo.aiUsage.snapshot =
        AIUsageCards::demoSnapshot(AITool::claude, {34.0, 58.0, 12.0}, 134, Scheduler::shared().now());

    demo.macBattery.event = MacBatteryEvent::pluggedIn;
    demo.macBattery.state.level = 64;
    demo.macBattery.state.onAC = true;
    demo.macBattery.state.isCharging = true;
    demo.macBattery.state.minutesToFull = 72;
    demo.macBattery.isDemo = true;

    demo.airPods = DeviceMonitor::makeDevice(QStringLiteral("AirPods Pro"), 92, false);
    demo.lowDevice = DeviceMonitor::makeDevice(QStringLiteral("MX Master 3S"), 18, true);

    // The phone is set only when the classifier returns a device; otherwise it stays empty.
    if (const std::optional<ConnectedDevice> device =
            DeviceMonitor::usbPhone(QStringLiteral("iPhone"), QStringLiteral("Apple Inc."), kAppleVendorID)) {
        PhoneConnection phone;
        phone.device = *device;
        phone.isDemo = true;
        PhoneInfo info;
        info.name = QCoreApplication::translate("Onboarding", "iPhone di Teodoro");
        info.level = 78;
        info.isCharging = true;
        info.trusted = true;
        info.productType = QStringLiteral("iPhone17,1");
        phone.demo = info;
        demo.phone = phone;
    }
    return demo;
}
