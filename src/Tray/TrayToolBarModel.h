#pragma once

#include "Tray/FileTray.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

class HapticFeedback;

// The tray toolbar's rules: which row shows (the done row, the main row, the compress or the
// convert row), its pills with their titles, helps, enabled states and actions, and the switch
// between rows. It keeps nothing but the moment it appeared; what it shows follows the tray.
//
// Contract: main thread. Actions go to the tray actions object through its invokables; the
// controller checks its own guards again, so a pill that has just gone stale does nothing.
class TrayToolBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(FileTray *tray READ tray WRITE setTray NOTIFY changed)
    Q_PROPERTY(QObject *actions READ actions WRITE setActions NOTIFY changed)
    // "done", "main", "compress" or "convert".
    Q_PROPERTY(QString row READ rowName NOTIFY changed)
    // The row's pills, in order: kind ("icon"/"text"), index, symbol, glyph ("airDrop" or ""),
    // title, help, enabled, doneSymbol, fills, busy, reveal (the stagger index, or -1 for none)
    // and shown (the reveal modifier's first value).
    Q_PROPERTY(QVariantList pills READ pillList NOTIFY changed)
    Q_PROPERTY(bool canAct READ canAct NOTIFY changed)

public:
    enum class Row { done, main, compress, convert };
    struct Pill
    {
        bool text = false;
        int index = 0;
        QString symbol;
        QString glyph;
        QString title;
        QString help;
        bool enabled = true;
        QString doneSymbol;
        bool fills = false;
        bool busy = false;
        std::function<void()> action;
    };

    // A row built this soon after the toolbar appeared reveals its pills in place; later rows
    // slide in.
    static constexpr double revealWindow = 0.3;

    explicit TrayToolBarModel(QObject *parent = nullptr);

    // The symbol of the send pill: "airdrop" when the catalogue has it.
    static QString airDropSymbol();
    // At least one item, not finished, not dragged out, no job running.
    static bool canAct(const FileTray &tray);
    static Row row(const FileTray &tray);

    QList<Pill> pills() const;
    // Opens a tool row (or the main row with none): clears the note and the result and switches,
    // unless a job runs; the haptic plays either way when haptics are on.
    void switchTool(std::optional<TrayTool> tool);
    Q_INVOKABLE void switchToolNamed(const QString &tool);
    // Runs the action of the pill at that position of the row.
    Q_INVOKABLE void activate(int position);

    FileTray *tray() const { return m_tray; }
    void setTray(FileTray *tray);
    QObject *actions() const { return m_actions; }
    void setActions(QObject *actions);
    QString rowName() const;
    QVariantList pillList() const;
    // The actions' "sendTarget": the nearby device's name, "" for none.
    QString sendTarget() const;
    bool canAct() const { return m_tray && canAct(*m_tray); }

    // The seams of the haptic: the performer and the user's switch ("hapticFeedback").
    HapticFeedback *haptics = nullptr;
    std::function<bool()> hapticsEnabled;
    // Scheduler uptime when the toolbar first showed.
    double appearedAt = 0;

Q_SIGNALS:
    void changed();

private:
    void call(const char *method) const;
    void runTool(const QString &kind, const QString &format = {}) const;
    QList<Pill> compressRow() const;
    QList<Pill> convertRow() const;
    Pill backPill() const;

    QPointer<FileTray> m_tray;
    QPointer<QObject> m_actions;
    QList<QMetaObject::Connection> m_connections;
};
