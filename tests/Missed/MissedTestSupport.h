#pragma once

#include "Missed/MissedNotifications.h"
#include "support/TestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>

// A missed list on virtual time over a fresh defaults file, with a counter of `onChange` calls
// and of writes of the stored list.
class MissedListTest : public VirtualTimeTest
{
protected:
    void SetUp() override
    {
        VirtualTimeTest::SetUp();
        QObject::connect(defaults.get(), &Defaults::changed, [this](const QString &key) {
            if (key == MissedStore::listKey)
                ++listWrites;
            if (key == MissedStore::seenKey)
                ++seenWrites;
        });
    }

    // The list goes before the scheduler and the defaults it uses.
    void TearDown() override
    {
        list.reset();
        VirtualTimeTest::TearDown();
    }

    MissedNotifications &makeList()
    {
        list = std::make_unique<MissedNotifications>(defaults.get(), scheduler.get());
        list->onChange = [this] { ++changes; };
        listWrites = 0; // what the test stored beforehand does not count
        seenWrites = 0;
        return *list;
    }

    static NotchNotification card(const QString &bundle, const QString &title, const QString &body, Date date)
    {
        NotchNotification c(QStringLiteral("App"), title, body,
                            NotchNotification::Icon::symbol(QStringLiteral("message.fill"), QColor(Qt::green)));
        c.bundleIdentifier = bundle;
        c.date = date;
        return c;
    }

    static MissedEntry entry(const QString &title, std::optional<QString> bundle = QStringLiteral("com.example.app"),
                             int count = 1)
    {
        MissedEntry e;
        e.bundleIdentifier = std::move(bundle);
        e.appName = QStringLiteral("Example");
        e.title = title;
        e.body = QStringLiteral("testo");
        e.date = Date(799990000);
        e.count = count;
        return e;
    }

    void store(const QList<MissedEntry> &entries)
    {
        defaults->set(MissedStore::listKey, QString::fromUtf8(MissedStore::encodeEntries(entries)));
    }

    QJsonArray storedArray() const
    {
        return QJsonDocument::fromJson(defaults->value(MissedStore::listKey).toString().toUtf8()).array();
    }

    Date now() const { return scheduler->now(); }

    std::unique_ptr<MissedNotifications> list;
    int changes = 0;
    int listWrites = 0;
    int seenWrites = 0;
};
