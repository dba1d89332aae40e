#pragma once

#include <QSet>
#include <QStringList>

class AXElement;
class MeetingAppMonitor;
struct RunningApplication;

// The meeting part of the diagnostics report: who uses the microphone, the followed call, and
// what the accessibility trees of Teams and Discord expose (their windows, buttons with the
// control the meeting controls would take them for, clock-like texts and, for Discord, what
// speaks of sharing). It only reads, except that it turns on "AXManualAccessibility" for Teams
// and Discord as the monitor's own scans do. Bounded: 30000 elements and 120 levels per
// application, and capped lists.
class MeetingDiagnostics
{
public:
    static constexpr int elementLimit = 30000;
    static constexpr int deepestDescending = 119;

    explicit MeetingDiagnostics(MeetingAppMonitor &monitor) : m_monitor(monitor) {}

    // Lines joined by line feeds, none at the end.
    QString report();

private:
    struct Walk
    {
        int counter = 0;
        int deepest = 0;
        QSet<QString> seen;
        QStringList buttons;
        QStringList shares;
        QStringList clocks;
        QStringList shortTexts;
    };

    void microphoneLine(QStringList &lines);
    void callLine(QStringList &lines);
    void accessibilityLine(QStringList &lines);
    void diagnoseTeams(QStringList &lines);
    void diagnoseDiscord(QStringList &lines);
    void walkTeamsTree(const AXElement &element, int depth, bool compact, Walk &walk);
    void walkDiscordTree(const AXElement &element, int depth, Walk &walk);
    QString applicationLine(const QString &name, const RunningApplication &app, int windows, int manualResult) const;

    MeetingAppMonitor &m_monitor;
};
