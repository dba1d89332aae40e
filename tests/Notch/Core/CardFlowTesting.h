#pragma once

#include "NotchModelTesting.h"

#include <QObject>
#include <QString>
#include <cmath>
#include <vector>

// A notch model on virtual time whose phase and card changes are written down with the time
// (seconds since the test started) at which they happened.
class CardFlowTest : public NotchModelTest
{
public:
    using Kind = NotchNotification::Kind;
    using Phase = NotchModel::Phase;

    struct Event
    {
        double t;
        Phase phase;
        QString title; // of the current card, "-" when there is none
        bool operator==(const Event &) const = default;
    };

protected:
    // A model with an in-memory missed list (`missedList`), timeline recording on.
    NotchModel &start(bool missedEnabled = true, NotchGeometry geometry = hardwareNotch())
    {
        auto list = std::make_unique<InMemoryMissedList>();
        list->setEnabled(missedEnabled);
        missedList = list.get();
        NotchModel &m = make(geometry, std::move(list));
        scheduler->advance(1); // the construction's own animation settles
        origin = scheduler->uptime();
        QObject::connect(&m, &NotchModel::phaseChanged, &m, [this] { note(); });
        QObject::connect(&m, &NotchModel::currentChanged, &m, [this] {
            const QString title = currentTitle();
            if (!events.empty() && events.back().phase == model->phase() && events.back().title != title)
                note();
        });
        return m;
    }

    double elapsed() const { return scheduler->uptime() - origin; }
    // Advances to `t` seconds after the start of the timeline.
    void runTo(double t) { scheduler->advance(std::max(0.0, t - elapsed())); }

    static NotchNotification appCard(const QString &bundle, const QString &app, const QString &title,
                                     const QString &body = QStringLiteral("Testo"))
    {
        NotchNotification c(app, title, body, NotchNotification::Icon::symbol(QStringLiteral("bell.fill"), Qt::white));
        c.bundleIdentifier = bundle;
        return c;
    }

    // Times are compared to the millisecond: the clocks add up steps of 0.05 s.
    static std::vector<Event> rounded(std::vector<Event> list)
    {
        for (Event &e : list)
            e.t = std::round(e.t * 1000) / 1000;
        return list;
    }
    std::vector<Event> timeline() const { return rounded(events); }

    QString currentTitle() const { return model->current() ? model->current()->title : QStringLiteral("-"); }

    InMemoryMissedList *missedList = nullptr;
    std::vector<Event> events;
    double origin = 0;

private:
    // A card that arrives at the same moment as its phase change is written into that event.
    void note()
    {
        const Event e{elapsed(), model->phase(), currentTitle()};
        if (!events.empty() && events.back().phase == e.phase && std::abs(events.back().t - e.t) < 1e-9)
            events.back() = e;
        else
            events.push_back(e);
    }
};

inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const CardFlowTest::Event &e, std::ostream *os)
{
    static const char *names[] = {"idle", "dropping", "shown", "retracting"};
    *os << "{" << e.t << ", " << names[int(e.phase)] << ", " << e.title.toStdString() << "}";
}
