// From a client's Notify call on the session bus to the card's NotchModel.post, on real time: a
// private dbus-daemon with dbusmock's notification daemon, the monitor reading the call, the
// card built from it and posted to a notch model. Each iteration's time is that latency, from
// just before the call is sent to just after post() returned; "worst_ms" is the slowest.
#include "BenchNotch.h"
#include "Controller/DesktopNotificationCard.h"
#include "Platform/FreedesktopNotificationSource.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

// A private bus with the mock notification server on it; stopped on the way out.
struct MockNotificationBus
{
    QProcess daemon;
    QProcess mock;
    QString address;

    bool start()
    {
        daemon.start(QStringLiteral("dbus-daemon"),
                     {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (!daemon.waitForStarted(5000) || !daemon.waitForReadyRead(5000))
            return false;
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        mock.setProcessEnvironment(environment);
        mock.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                        QStringLiteral("--template"),
                                                        QStringLiteral("notification_daemon")});
        QDBusConnection bus = connection();
        QElapsedTimer waited;
        waited.start();
        while (!bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.Notifications")).value()) {
            if (waited.elapsed() > 10000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return true;
    }
    QDBusConnection connection() const { return QDBusConnection::connectToBus(address, QStringLiteral("bench-client")); }
    ~MockNotificationBus()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("bench-client"));
        mock.terminate();
        mock.waitForFinished(3000);
        daemon.terminate();
        daemon.waitForFinished(3000);
    }
};

void notifyToPost(benchmark::State &state)
{
    MockNotificationBus bus;
    if (!bus.start()) {
        state.SkipWithError("no private bus with a notification server");
        return;
    }
    BenchNotch notch;
    FreedesktopNotificationSource source(bus.address);
    int posted = 0;
    QElapsedTimer clock;
    qint64 postedAt = 0;
    source.onNotify = [&](const DesktopNotification &note) {
        notch.model->post(desktopNotificationCard(note, notch.scheduler.now()));
        postedAt = clock.nsecsElapsed();
        ++posted;
    };
    if (!source.start()) {
        state.SkipWithError("the bus refused the monitor");
        return;
    }
    QDBusConnection client = bus.connection();
    clock.start();
    double worst = 0;
    int sent = 0;
    for (auto _ : state) {
        const int before = posted;
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                           QStringLiteral("/org/freedesktop/Notifications"),
                                                           QStringLiteral("org.freedesktop.Notifications"),
                                                           QStringLiteral("Notify"));
        call << QStringLiteral("Chat") << uint(0) << QString() << QStringLiteral("Messaggio %1").arg(++sent)
             << QStringLiteral("<b>testo</b> &amp; altro") << QStringList() << QVariantMap() << int(-1);
        const qint64 sentAt = clock.nsecsElapsed();
        client.asyncCall(call);
        QElapsedTimer guard;
        guard.start();
        while (posted == before && guard.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (posted == before) {
            state.SkipWithError("no post within 5 s");
            break;
        }
        const double latency = double(postedAt - sentAt) / 1e9;
        worst = std::max(worst, latency);
        state.SetIterationTime(latency);
    }
    state.counters["worst_ms"] = worst * 1000;
}

} // namespace

BENCHMARK(notifyToPost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
