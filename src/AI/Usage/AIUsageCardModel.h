#pragma once

#include "Notch/Views/CardLayout.h"
#include "Records/AIUsageCardInfo.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

// The redraw schedule of a usage card's dials: 30 frames a second until `introEnd`, 10 after.
struct IntroThenCalmSchedule
{
    double introEnd; // seconds since the reference date

    // The dates from `start` on: each next one is 1/30 s later while the previous lies before
    // `introEnd`, 0.1 s later otherwise.
    QList<double> entries(double start, int count) const;
    // The latest entry from `start` that is not after `t` (the frame drawn at `t`).
    double entryAt(double start, double t) const;
};

// When a usage card's parts come in, as a function of the frame time. A card with a reset title
// shows the title alone for 2.0 s, then its content; its dials start counting 0.3 s after that.
struct AIUsageCardTiming
{
    static constexpr double resetTitleTime = 2.0;
    static constexpr double revealTime = 0.3;
    static constexpr double firstDialDelay = 0.15;
    static constexpr double dialStagger = 0.12;
    static constexpr double tableHorizon = 600;

    bool introDone = false;
    std::optional<double> appearedAt; // none: the dials wait
    bool introEnds = false;           // the reset-title intro is over (report the id once)

    // `shownAt` is when the card was shown; `stored` its entry in the intro start table.
    static AIUsageCardTiming at(bool hasResetTitle, double shownAt, std::optional<double> stored, double now);
    // Seconds since column `index` started counting (negative before).
    static double elapsed(std::optional<double> appearedAt, double now, int index);
    // The crossfade after the title: the title fades out over 0.28 s at once, the content fades
    // in over 0.5 s after 0.42 s. Seconds since the title's 2.0 s ended; negative before.
    static double titleOpacity(double sinceIntro);
    static double contentOpacity(double sinceIntro);
    static IntroThenCalmSchedule schedule(std::optional<double> appearedAt, int windows);

    // The process's intro start table (main thread).
    static std::optional<double> storedIntroStart(const QUuid &id);
    // The stored start of `id`, or `now` registered for it after dropping entries 600 s old.
    static double introStart(const QUuid &id, double now);
    static void forgetIntroStarts(); // tests
};

// What the usage card shows of its card at the frame time: header texts, the plan, the columns
// of the shown snapshot with their dial clocks, and the reset-title intro.
class AIUsageCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The card's rules object, from the front-card switch (its card and render values).
    Q_PROPERTY(CardLayout *layout READ layout WRITE setLayout NOTIFY layoutChanged)

    Q_PROPERTY(int tool READ tool NOTIFY changed)
    Q_PROPERTY(QString toolName READ toolName NOTIFY changed)
    Q_PROPERTY(bool hasSnapshot READ hasSnapshot NOTIFY changed)
    // The status line shown without a snapshot.
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY changed)
    // The plan name; empty when none.
    Q_PROPERTY(QString plan READ plan NOTIFY changed)
    // The reset title; empty on other cards.
    Q_PROPERTY(QString resetTitle READ resetTitle NOTIFY changed)
    Q_PROPERTY(bool introDone READ introDone NOTIFY changed)
    // The reset-title crossfade at the frame time: the main column's opacity and downward shift
    // (pt), the title's opacity.
    Q_PROPERTY(double contentOpacity READ contentOpacity NOTIFY changed)
    Q_PROPERTY(double contentShift READ contentShift NOTIFY changed)
    Q_PROPERTY(double titleOpacity READ titleOpacity NOTIFY changed)
    // The symbol and colour standing for the tool.
    Q_PROPERTY(QString toolSymbol READ toolSymbol NOTIFY changed)
    Q_PROPERTY(QColor toolTint READ toolTint NOTIFY changed)
    // Fewer than three windows: dial and texts side by side, dividers between columns.
    Q_PROPERTY(bool sideBySide READ sideBySide NOTIFY changed)
    Q_PROPERTY(double panelPadding READ panelPadding NOTIFY changed)
    // One map per window: key, percent, elapsed, time, caption, countdown, warning, sideBySide.
    Q_PROPERTY(QVariantList columns READ columns NOTIFY changed)

public:
    explicit AIUsageCardModel(QObject *parent = nullptr);

    // Set once by the owner of the notch model: a reset card's intro is over.
    static std::function<void(const QUuid &id)> &onIntroEnded();

    CardLayout *layout() const { return m_layout; }
    void setLayout(CardLayout *layout);

    int tool() const { return int(m_info.tool); }
    QString toolName() const;
    bool hasSnapshot() const { return m_snapshot.has_value(); }
    QString placeholder() const { return m_placeholder; }
    QString plan() const { return m_snapshot && m_snapshot->plan ? *m_snapshot->plan : QString(); }
    QString resetTitle() const { return m_info.resetTitle().value_or(QString()); }
    bool introDone() const { return m_timing.introDone; }
    double contentOpacity() const { return m_contentOpacity; }
    double contentShift() const { return (1 - m_contentOpacity) * 10; }
    double titleOpacity() const { return m_titleOpacity; }
    QString toolSymbol() const;
    QColor toolTint() const;
    bool sideBySide() const { return m_snapshot && m_snapshot->limits().size() < 3; }
    double panelPadding() const { return sideBySide() ? 14 : 8; }
    QVariantList columns() const { return m_columns; }

    // The texts of a column.
    static QString resetLabel(const AIUsageLimit &limit);
    static QString resetCaption(const AIUsageLimit &limit);
    static QString countdown(const AIUsageLimit &limit, Date now);

Q_SIGNALS:
    void layoutChanged();
    void changed();

private:
    void refresh();

    QPointer<CardLayout> m_layout;
    QList<QMetaObject::Connection> m_connections;
    AIUsageCardInfo m_info;
    QUuid m_id;
    std::optional<double> m_storedAtStart;
    bool m_introReported = false;
    std::optional<AIUsageSnapshot> m_snapshot;
    QString m_placeholder;
    AIUsageCardTiming m_timing;
    double m_contentOpacity = 1;
    double m_titleOpacity = 0;
    QVariantList m_columns;
};
