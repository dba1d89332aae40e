#pragma once

#include <QJsonObject>
#include <QString>
#include <memory>

class FileTray;
class NotchModel;
class Scheduler;

// The file tray of a scenario: a real FileTray on the scenario's clock, attached to the tray
// card's source so the card draws it, with the files a step names made as empty files in the
// runner's own folder. While it exists it is the attached tray; it detaches when it goes.
//
// A "trayState" step sets any of: "files" (names, added in order; at most 40, plain names
// without a folder), "remove" (a name), "expanded" (Bool), "scroll" (points), "draggingOut"
// (Bool), "send" ("idle", "sending", "sent", "unavailable", "moved", "copied"), "job" ("zipAll",
// "zipEach", "shrinkPDF", "convert:JPG" …, or null), "result" ({"title", "files"} or null),
// "note" (text or null), "tool" ("compress", "convert" or null).
class ScenarioTrayRig
{
public:
    ScenarioTrayRig(NotchModel &model, Scheduler &scheduler, const QString &folder);
    ~ScenarioTrayRig();

    // Empty when the step's object is well formed, else what is wrong with it.
    static QString check(const QJsonObject &state);
    void apply(const QJsonObject &state);

    FileTray &tray() const { return *m_tray; }

private:
    QString fileFor(const QString &name) const;

    QString m_folder;
    std::unique_ptr<FileTray> m_tray;
};
