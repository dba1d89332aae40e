#include "Notch/Views/CardStyle.h"
#include "Platform/Calendars/PrivateEds.h"
#include "support/RunningApplication.h"
#include "support/ScreenPointer.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

// The application on a desktop whose calendars are in Evolution Data Server: a meeting about to
// start is announced with its join button, and an invitation is answered from its chips.
namespace {

const QStringList calendarLogRules{QStringLiteral("quillanthor.notch.phase.debug=true"),
                                   QStringLiteral("quillanthor.notch.cards.debug=true"),
                                   QStringLiteral("quillanthor.platform.calendars.debug=true")};

// The card of `appName` is on screen: shown after the notch dropped, or in place of the shown one.
QRegularExpression shown(const QString &appName)
{
    return QRegularExpression(QStringLiteral("phase shown %1|replaces the shown card: \"%1\"").arg(appName));
}

QByteArray inSeconds(double seconds)
{
    return PrivateEds::stamp(Date::fromDateTime(QDateTime::currentDateTimeUtc()).addingSeconds(seconds));
}

// The pixels of the card area below the notch that have the accept green of the chips and
// buttons; their bounding box.
QRect greenIn(const QImage &screen)
{
    const QColor green = CardStyle::acceptGreen();
    const QRect area(screen.width() / 2 - 260, 34, 520, 260);
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = screen.pixelColor(x, y);
            if (std::abs(pixel.red() - green.red()) + std::abs(pixel.green() - green.green())
                    + std::abs(pixel.blue() - green.blue())
                < 30)
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

// The longest run of white pixels on one row below `top`, in the card area.
int whiteRowBelow(const QImage &screen, int top)
{
    int longest = 0;
    for (int y = top + 1; y < std::min(screen.height(), top + 200); ++y) {
        int run = 0;
        for (int x = screen.width() / 2 - 260; x < screen.width() / 2 + 260; ++x) {
            run = qGray(screen.pixel(x, y)) > 240 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace

TEST(CalendarLaunch, AMeetingAboutToStartIsAnnouncedAndAnInvitationIsAnsweredInTheCalendar)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs the X server the tests run under";
    PrivateEds *eds = PrivateEds::processWide();
    ASSERT_TRUE(eds) << PrivateEds::lastError().toStdString();
    ASSERT_TRUE(eds->setInstalled(true));
    ASSERT_TRUE(eds->clear()) << eds->error().toStdString();
    ASSERT_TRUE(eds->startMock({QStringLiteral("--template"), QStringLiteral("notification_daemon")},
                               QStringLiteral("org.freedesktop.Notifications")));
    ASSERT_TRUE(eds->add(PrivateEds::vevent("sync",
                                            "SUMMARY:Sync di progetto\r\nDTSTART:" + inSeconds(120)
                                                + "\r\nDTEND:" + inSeconds(1800)
                                                + "\r\nDESCRIPTION:Entra: https://meet.google.com/abc-defg-hij\r\n")))
        << eds->error().toStdString();
    ASSERT_TRUE(
        eds->add(PrivateEds::vevent("invite",
                                    "SUMMARY:Revisione trimestrale\r\nDTSTART:" + inSeconds(7200)
                                        + "\r\n"
                                          "ORGANIZER:mailto:boss@example.org\r\n"
                                          "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n")));

    RunningApplication::Options options;
    options.logRules = calendarLogRules;
    options.extraEnvironment = eds->environment();
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("eventi letti: 2 ")))) << app.log().toStdString();
    // The launch greeting comes first; the invitation card is drawn once it has gone.
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown Quillanthor[\\s\\S]*phase idle")), 30000))
        << app.log().toStdString();

    // Evolution's reminder of the invitation, as the notification server sees it.
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Calendario") << uint(0) << QString() << QStringLiteral("Invito: Revisione trimestrale")
           << QStringLiteral("Martedì alle 10:00") << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Calendar")}} << int(-1);
    ASSERT_EQ(eds->connection().call(notify).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(app.waitForLog(shown(QStringLiteral("Calendario")), 30000)) << app.log().toStdString();

    // The invitation card's only green is its "Accetta" chip, at the right of the row; the
    // card has settled when two grabs agree.
    QImage invitation;
    QRect accept;
    (void)QTest::qWaitFor(
        [&] {
            const QRect before = accept;
            invitation = RunningApplication::grabScreen();
            accept = greenIn(invitation);
            return accept == before && accept.width() > 40 && accept.width() < 200;
        },
        15000);
    RunningApplication::keepShot(invitation, QStringLiteral("calendar-invitation"));
    ASSERT_TRUE(accept.width() > 40 && accept.width() < 200)
        << "no Accetta chip: " << accept.width() << app.log().toStdString();
    const QString clickFailure = ScreenPointer::clickWhenTaken({}, accept.center());
    ASSERT_TRUE(clickFailure.isEmpty()) << clickFailure.toStdString() << app.log().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return eds->userPartstat(QStringLiteral("invite")) == QStringLiteral("ACCEPTED"); }, 20000))
        << app.log().toStdString();
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("calendar-invitation-answered"));
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("600")});

    // The watcher checks every 5 s and announces the meeting once it is 65 s or less away.
    ASSERT_TRUE(app.waitForLog(shown(QStringLiteral("Meet")), 100000)) << app.log().toStdString();
    // Its "Entra" button is a white capsule across the card.
    QImage meeting;
    auto drawn = [&] { return whiteRowBelow(meeting, 34) > 250; };
    (void)QTest::qWaitFor(
        [&] {
            meeting = RunningApplication::grabScreen();
            return drawn();
        },
        5000);
    RunningApplication::keepShot(meeting, QStringLiteral("calendar-meeting-soon"));
    EXPECT_TRUE(drawn()) << "no join button";
    EXPECT_TRUE(app.isRunning()) << app.log().toStdString();
}
