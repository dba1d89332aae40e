/*
 * Exercises SystemPhoneLink over a ScriptedMobileDevice on virtual time. inlineCalls makes
 * readings run on the test's own thread, while attach and detach notices are queued and delivered
 * by processing events. The tests cover the exact order of device calls for a trusted phone and
 * the 2 s retry cadence and 60 s limit for an untrusted one. They also cover cleanup on detach,
 * lookup by serial, a missing framework or refused subscription, non-USB and refusing phones, a
 * numeric colour, the diary cap and diagnostics, the phone card record, and UsbmuxMobileDevice
 * with no daemon socket.
 */
#include "Notch/Views/PhoneCard.h"
#include "Devices/SystemPhoneLink.h"
#include "Platform/ScriptedMobileDevice.h"
#include "Platform/UsbmuxMobileDevice.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Phone = ScriptedMobileDevice::Phone;

// With trustAfter 0 the first reading is trusted, with -1 never, and with 3 the fourth reading is
// the first trusted one.
Phone phone(const QString &identifier, int trustAfter = 0)
{
    Phone p;
    p.identifier = identifier;
    p.name = QStringLiteral("iPhone di Anna");
    p.productType = QStringLiteral("iPhone15,2");
    p.enclosureColor = QStringLiteral("1");
    p.level = 57;
    p.isCharging = true;
    p.trustAfterReadings = trustAfter;
    return p;
}

// Identifier as the device reports it, lower case with a dash.
const QString annaId = QStringLiteral("00008110-001a2b3c4d5e6f70");
// The same identifier in upper case without the dash; isReading, isAttached and hasReader take
// this form, and the diary shows its last six characters.
const QString annaKey = QStringLiteral("00008110001A2B3C4D5E6F70");

// The link on a scripted MobileDevice and virtual time; readings run on the caller.
class PhoneLinkTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        makeLink(true);
    }
    void TearDown() override
    {
        link.reset();
        VirtualTimeTest::TearDown();
    }
    void makeLink(bool frameworkPresent)
    {
        // The old link, and the device it owns, is destroyed before the new device pointer is
        // taken.
        link.reset();
        auto owned = std::make_unique<ScriptedMobileDevice>(frameworkPresent);
        device = owned.get();
        link = std::make_unique<SystemPhoneLink>(std::move(owned), *scheduler, SystemPhoneLink::Threading::inlineCalls);
    }
    // Attach and detach arrive from the backend's thread and are handed to the main thread.
    void deliver() { QCoreApplication::processEvents(); }
    // Both helpers pump events after the scripted change, so the link has handled it when they
    // return.
    void attach(const Phone &p)
    {
        device->attach(p);
        deliver();
    }
    void detach(const QString &identifier)
    {
        device->detach(identifier);
        deliver();
    }

    ScriptedMobileDevice *device = nullptr;
    std::unique_ptr<SystemPhoneLink> link;
};

} // namespace

TEST_F(PhoneLinkTest, ATrustedPhoneIsReadOnceInTheFixedOrder)
{
    link->start();
    EXPECT_TRUE(link->isRunning());
    attach(phone(annaId));
    // The attach has been handled and the inline reading has finished by the time this returns.
    const std::optional<PhoneInfo> info = link->info(annaId);
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->trusted);
    EXPECT_EQ(info->level, 57);
    EXPECT_EQ(info->isCharging, true);
    EXPECT_EQ(info->name, QStringLiteral("iPhone di Anna"));
    EXPECT_EQ(info->productType, QStringLiteral("iPhone15,2"));
    EXPECT_EQ(info->enclosureColor, QStringLiteral("1"));
    EXPECT_TRUE(link->history().constLast().endsWith(QStringLiteral("letto 5E6F70: 57%")));
    const QString id = QLatin1Char(' ') + annaId;
    // Connect, then three values read outside a session, then the pairing checks. Battery values
    // are read only inside a session that is stopped before disconnecting.
    EXPECT_EQ(device->calls(),
              (QStringList{QStringLiteral("NotificationSubscribe"), QStringLiteral("Connect") + id,
                           QStringLiteral("CopyValue DeviceName") + id, QStringLiteral("CopyValue ProductType") + id,
                           QStringLiteral("CopyValue DeviceEnclosureColor") + id, QStringLiteral("IsPaired") + id,
                           QStringLiteral("ValidatePairing") + id, QStringLiteral("StartSession") + id,
                           QStringLiteral("CopyValue(session) BatteryCurrentCapacity") + id,
                           QStringLiteral("CopyValue(session) BatteryIsCharging") + id,
                           QStringLiteral("StopSession") + id, QStringLiteral("Disconnect") + id}));
    // A trusted reading is final: two minutes on there is still one reading and no active reader.
    scheduler->advance(120);
    EXPECT_EQ(device->readings(annaId), 1);
    EXPECT_FALSE(link->isReading(annaKey));
}

TEST_F(PhoneLinkTest, AnUntrustedPhoneIsRead30TimesThenGivenUp)
{
    link->start();
    attach(phone(annaId, -1));
    EXPECT_EQ(link->info(annaId)->trusted, false);
    EXPECT_FALSE(link->info(annaId)->level);
    // The name is still read because it needs no session.
    EXPECT_EQ(link->info(annaId)->name, QStringLiteral("iPhone di Anna")) << "readable outside a session";
    scheduler->advance(57);
    // Readings come every 2 s starting at 0, so by 57 s those at 0 to 56 give 29.
    EXPECT_EQ(device->readings(annaId), 29);
    scheduler->advance(1.9);
    // The reading at 58 s is the thirtieth.
    EXPECT_EQ(device->readings(annaId), 30);
    EXPECT_FALSE(link->history().constLast().endsWith(QStringLiteral(": nessuna autorizzazione")));
    scheduler->advance(1.1); // the 30th reading's 2 s wait ends at 60 s
    // The give-up line appears only once the thirtieth reading's 2 s wait ends at 60 s; section 1
    // onwards drops the line's leading field.
    EXPECT_EQ(link->history().constLast().section(QLatin1Char(' '), 1),
              QStringLiteral("5E6F70: nessuna autorizzazione"));
    scheduler->advance(100);
    EXPECT_EQ(device->readings(annaId), 30);
    // Without pairing, no session is ever started.
    EXPECT_TRUE(device->calls().filter(QStringLiteral("StartSession")).isEmpty()) << "no session without a pairing";
}

TEST_F(PhoneLinkTest, APhoneThatTrustsLaterIsReadUntilThen)
{
    link->start();
    attach(phone(annaId, 3));
    scheduler->advance(6);
    // Readings at 0, 2, 4 and 6 s make four; the fourth is trusted and ends the reader.
    EXPECT_EQ(device->readings(annaId), 4);
    EXPECT_TRUE(link->info(annaId)->trusted);
    scheduler->advance(60);
    EXPECT_EQ(device->readings(annaId), 4);
}

TEST_F(PhoneLinkTest, AttachThenDetachLeavesNothingAndTwoDiaryLines)
{
    link->start();
    int changes = 0;
    QObject::connect(link.get(), &SystemPhoneLink::phonesChanged, [&] { ++changes; });
    attach(phone(annaId, -1));
    detach(annaId);
    EXPECT_FALSE(link->isAttached(annaKey));
    EXPECT_FALSE(link->hasReader(annaKey));
    EXPECT_TRUE(link->phones().isEmpty());
    // phonesChanged fires once for the attach and once for the detach.
    EXPECT_EQ(changes, 2);
    // The first diary line comes from start(), so mid(1) keeps just the attach and detach lines.
    const QStringList lines = link->history().mid(1);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("collegato 5E6F70")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("scollegato 5E6F70")));
    scheduler->advance(100);
    EXPECT_EQ(device->readings(annaId), 1) << "the reader stopped with the detach";

    // Detaching an unknown phone writes no diary line.
    detach(QStringLiteral("never-attached"));
    EXPECT_EQ(link->history().size(), 3);
}

TEST_F(PhoneLinkTest, ASecondAttachStartsANewReader)
{
    link->start();
    attach(phone(annaId, -1));
    scheduler->advance(3);
    EXPECT_EQ(device->readings(annaId), 2);
    attach(phone(annaId, -1));
    // A repeated attach restarts the scripted count and replaces the reader.
    EXPECT_EQ(device->readings(annaId), 1) << "the phone starts over";
    scheduler->advance(2);
    // Two seconds later only one more reading has happened, so the earlier reader is gone.
    EXPECT_EQ(device->readings(annaId), 2) << "only the new reader reads";
}

TEST_F(PhoneLinkTest, InfoBySerialAndTheOnlyPhoneFallback)
{
    link->start();
    attach(phone(annaId));
    // Lookup ignores case and the dash.
    EXPECT_TRUE(link->info(QStringLiteral("00008110-001A2B3C4D5E6F70")));
    EXPECT_TRUE(link->info(QStringLiteral("00008110001a2b3c4d5e6f70")));
    EXPECT_TRUE(link->info(std::nullopt)) << "no serial: the only phone";
    // A second phone's card used to show the first one's name and battery.
    EXPECT_FALSE(link->info(QStringLiteral("SOME-OTHER-SERIAL")));
    attach(phone(QStringLiteral("00008030-000000000000BEEF")));
    // Without a serial, information is returned only while exactly one phone is attached.
    EXPECT_FALSE(link->info(std::nullopt)) << "two phones: none";
}

TEST_F(PhoneLinkTest, FrameworkMissing)
{
    makeLink(false);
    link->start();
    // Without the framework, start() leaves the link stopped and writes a diary line.
    EXPECT_FALSE(link->isRunning());
    EXPECT_TRUE(link->history().constLast().endsWith(QStringLiteral("MobileDevice non disponibile")));
    EXPECT_EQ(link->diagnostics().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("iPhone via cavo (MobileDevice): framework non trovato"));
    link->start();
    // Each start() tries again, so each adds another line.
    EXPECT_EQ(link->history().size(), 2) << "a later start tries again";
}

TEST_F(PhoneLinkTest, SubscriptionRefusedOrEntryPointMissing)
{
    device->setSubscribeResult(-402653183);
    link->start();
    EXPECT_FALSE(link->isRunning());
    // The subscription's error code is written into the diary as it is.
    EXPECT_TRUE(link->history().constLast().endsWith(QStringLiteral("errore -402653183")));
    EXPECT_EQ(link->diagnostics().section(QLatin1Char('\n'), 0, 0),
              QStringLiteral("iPhone via cavo (MobileDevice): non attivo"));

    makeLink(true);
    // A missing entry point makes start() report the backend as unavailable, the same as a missing
    // framework.
    device->remove(MobileDeviceBackend::Operation::copyDeviceIdentifier);
    link->start();
    EXPECT_TRUE(link->history().constLast().endsWith(QStringLiteral("MobileDevice non disponibile")));
}

TEST_F(PhoneLinkTest, OtherLinksAndRefusedConnections)
{
    link->start();
    Phone wifi = phone(annaId);
    // Any interface type but USB is not followed.
    wifi.interfaceType = 2;
    attach(wifi);
    EXPECT_FALSE(link->isAttached(annaKey)) << "only phones on USB are followed";

    Phone refusing = phone(QStringLiteral("0000-REFUSING"));
    refusing.connects = false;
    attach(refusing);
    // A phone that refuses Connect is still listed, with blank information. No Disconnect is sent
    // because no connection was made.
    ASSERT_TRUE(link->info(QStringLiteral("0000REFUSING")));
    EXPECT_EQ(*link->info(QStringLiteral("0000REFUSING")), PhoneInfo{}) << "the blank information";
    EXPECT_TRUE(device->calls().filter(QStringLiteral("Disconnect")).isEmpty());
}

TEST_F(PhoneLinkTest, ColourAsANumberAndMissingEntryPoints)
{
    // Without the interface-type entry point the phone is still followed and read.
    device->remove(MobileDeviceBackend::Operation::getInterfaceType);
    link->start();
    Phone p = phone(annaId);
    p.enclosureColor = qint64(3);
    attach(p);
    EXPECT_EQ(link->info(annaId)->enclosureColor, QStringLiteral("3"));
    // A numeric colour is read a second time as a number and shown as its decimal text.
    EXPECT_EQ(device->calls().filter(QStringLiteral("DeviceEnclosureColor")).size(), 2) << "read again for the number";
}

TEST_F(PhoneLinkTest, TheDiaryKeepsTwelveLinesAndDiagnosticsListPhones)
{
    link->start();
    // Seven pairs write fourteen lines on top of the start line, more than diaryCap.
    for (int i = 0; i < 7; ++i) {
        attach(phone(annaId, -1));
        detach(annaId);
    }
    EXPECT_EQ(link->history().size(), SystemPhoneLink::diaryCap);
    attach(phone(annaId));
    const QString text = link->diagnostics();
    // Each phone line gives the key's tail, name, model with its photo or symbol, colour, battery,
    // charging and trust.
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("iPhone via cavo (MobileDevice): attivo\n  5E6F70: iPhone di Anna, modello iPhone15,2 "
                       "(nessuna foto né icona di sistema, simbolo iphone.gen3), colore 1, batteria 57%, "
                       "in carica sì, autorizzato sì\n")))
        << text.toStdString();
}

TEST_F(PhoneLinkTest, DiagnosticsNameTheModelPhotoWhenOneIsThere)
{
    QTemporaryDir photos;
    QImage picture(8, 16, QImage::Format_ARGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(photos.filePath(QStringLiteral("DeviceiPhone14Pro.png"))));
    const QString before = PhoneCard::photoFolder();
    // With a matching photo in the folder, diagnostics name the file instead of the symbol; the
    // folder is restored afterwards.
    PhoneCard::setPhotoFolder(photos.path());
    link->start();
    attach(phone(annaId));
    EXPECT_TRUE(link->diagnostics().contains(QStringLiteral("modello iPhone15,2 (foto DeviceiPhone14Pro)")));
    PhoneCard::setPhotoFolder(before);
}

TEST(PhoneCardRecord, IsAGreenIphoneCardCalledAfterTheDevice)
{
    VirtualScheduler clock;
    // Installed as the shared scheduler only while the card is built, and cleared before clock is
    // destroyed.
    Scheduler::setShared(&clock);
    PhoneConnection connection;
    connection.device.name = QStringLiteral("iPhone");
    connection.device.isApple = true;
    connection.serial = QStringLiteral("00008110-001A2B3C4D5E6F70");
    const NotchNotification card = SystemPhoneLink::makeNotification(connection);
    EXPECT_EQ(card.kind, NotchNotification::Kind::phone);
    EXPECT_EQ(card.appName, QStringLiteral("USB"));
    EXPECT_EQ(card.title, QStringLiteral("iPhone"));
    EXPECT_EQ(card.body, QStringLiteral("Collegato via cavo"));
    // The card has no subtitle and no link, and its phone record keeps the connection's serial.
    EXPECT_TRUE(card.subtitle.isEmpty());
    EXPECT_EQ(card.icon.asSymbol()->name, QStringLiteral("iphone"));
    EXPECT_FALSE(card.url);
    ASSERT_TRUE(card.phone);
    EXPECT_EQ(card.phone->serial, connection.serial);
    Scheduler::setShared(nullptr);
}

TEST(UsbmuxMobileDevice, WithoutUsbmuxdTheFrameworkIsMissing)
{
    QTemporaryDir folder;
    const QByteArray saved = qgetenv("USBMUXD_SOCKET_ADDRESS");
    // Points the usbmuxd socket variable at a path in an empty temporary folder, so
    // UsbmuxMobileDevice finds no daemon. The previous value is restored or unset at the end.
    qputenv("USBMUXD_SOCKET_ADDRESS", "UNIX:" + folder.filePath(QStringLiteral("no-usbmuxd")).toUtf8());
    VirtualScheduler clock;
    SystemPhoneLink link(std::make_unique<UsbmuxMobileDevice>(), clock);
    link.start();
    EXPECT_FALSE(link.isRunning());
    EXPECT_TRUE(link.history().constLast().endsWith(QStringLiteral("MobileDevice non disponibile")));
    EXPECT_TRUE(link.diagnostics().startsWith(QStringLiteral("iPhone via cavo (MobileDevice): framework non trovato")));
    if (saved.isNull())
        qunsetenv("USBMUXD_SOCKET_ADDRESS");
    else
        qputenv("USBMUXD_SOCKET_ADDRESS", saved);
}
