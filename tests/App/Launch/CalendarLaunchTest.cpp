#include "Notch/Views/CardStyle.h"
#include "Platform/Calendars/PrivateEds.h"
#include "support/RunningApplication.h"

#include <QDBusMessage>
#include <QDateTime>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

// The application on a desktop whose calendars are in Evolution Data Server: a meeting about to
// start is announced with its join button, and an invitation is answered from its chips.
namespace {

const QStringList calendarLogRules{QStringLiteral("quillanthor.notch.phase.debug=true"),
                                   QStringLiteral("quillanthor.platform.calendars.debug=true")};

QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\r\nUID:" + uid + "\r\nDTSTAMP:20260501T000000Z\r\n" + lines + "END:VEVENT\r\n";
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

bool click(const QPoint &point)
{
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y()),
                              QStringLiteral("click"), QStringLiteral("1")})
        == 0;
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
    ASSERT_TRUE(eds->add(vevent("sync", "SUMMARY:Sync di progetto\r\nDTSTART:" + inSeconds(50) + "\r\nDTEND:"
                                            + inSeconds(1800)
                                            + "\r\nDESCRIPTION:Entra: https://meet.google.com/abc-defg-hij\r\n")))
        << eds->error().toStdString();
    ASSERT_TRUE(eds->add(vevent("invite", "SUMMARY:Revisione trimestrale\r\nDTSTART:" + inSeconds(7200) + "\r\n"
                                          "ORGANIZER:mailto:boss@example.org\r\n"
                                          "ATTENDEE;PARTSTAT=NEEDS-ACTION;RSVP=TRUE:mailto:me@example.org\r\n")));

    RunningApplication::Options options;
    options.logRules = calendarLogRules;
    options.extraEnvironment = eds->environment();
    RunningApplication app(options);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("eventi letti: 2 "))))
        << app.log().toStdString();
    // The watcher checks every 5 s; the meeting is less than its lead time away.
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown Meet")), 30000))
        << app.log().toStdString();
    QImage meeting;
    QTest::qWaitFor(
        [&] {
            meeting = RunningApplication::grabScreen();
            return greenIn(meeting).width() > 100;
        },
        5000);
    RunningApplication::keepShot(meeting, QStringLiteral("calendar-meeting-soon"));
    EXPECT_GT(greenIn(meeting).width(), 100) << "no countdown ring and join button drawn";

    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    notify << QStringLiteral("Calendario") << uint(0) << QString() << QStringLiteral("Invito: Revisione trimestrale")
           << QStringLiteral("Martedì alle 10:00") << QStringList()
           << QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("org.gnome.Calendar")}} << int(-1);
    ASSERT_EQ(eds->connection().call(notify).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(app.waitForLog(QRegularExpression(QStringLiteral("phase shown Calendario")), 60000))
        << app.log().toStdString();

    // The invitation card's only green is its "Accetta" chip, at the right of the row.
    QImage invitation;
    QTest::qWaitFor(
        [&] {
            invitation = RunningApplication::grabScreen();
            const QRect green = greenIn(invitation);
            return green.width() > 40 && green.width() < 200;
        },
        5000);
    RunningApplication::keepShot(invitation, QStringLiteral("calendar-invitation"));
    const QRect accept = greenIn(invitation);
    ASSERT_TRUE(accept.width() > 40 && accept.width() < 200) << "no Accetta chip: " << accept.width();
    ASSERT_TRUE(click(accept.center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return eds->userPartstat(QStringLiteral("invite")) == QStringLiteral("ACCEPTED"); },
                                20000))
        << app.log().toStdString();
    RunningApplication::keepShot(RunningApplication::grabScreen(), QStringLiteral("calendar-invitation-answered"));
    EXPECT_EQ(app.terminate(), 0) << app.log().toStdString();
}
