#pragma once

#include "Tray/TrayDesktop.h"
#include "Tray/TrayJob.h"
#include "Tray/TrayJobRunner.h"

#include <QObject>
#include <QString>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

class AirDropSender;
class Defaults;
class FileTray;
class NotchModel;
class Scheduler;

// The controller's side of the tray card's buttons: send to a nearby device, copy, close, expand,
// remove, the end of a pile drag-out, running a tool and saving its result. Guards keep two
// actions from overlapping: while the tray is busy (sent, moved or copied) send, copy and tools
// do nothing, and nothing starts while the pile is dragged out or a tool runs.
//
// Contract: main thread. Waits go through the Scheduler and hold this object weakly; a tool
// runs on the job runner's worker and its outputs are applied here, on the main thread, no
// sooner than 1.1 s after it started.
class NotchTrayActions : public QObject
{
    Q_OBJECT
    // The nearby device the send pill sends to, "" when none is near (no send pill then).
    Q_PROPERTY(QString sendTarget READ sendTarget NOTIFY sendTargetChanged)

public:
    struct Services
    {
        std::unique_ptr<TrayJobRunner> jobs;
        std::unique_ptr<FolderChooser> folders;
        std::unique_ptr<FileRevealer> revealer;
        std::unique_ptr<FilePasteboard> pasteboard;
        // Each one missing is made for this system.
        void completeWithDefaults();
    };

    // A tool shows its working state at least this long.
    static constexpr double minimumToolSeconds = 1.1;
    // After a drag-out the confirmation stays this long before the card closes …
    static constexpr double confirmationSeconds = 1.5;
    // … and the files are forgotten this long after it closed.
    static constexpr double clearDelaySeconds = 0.9;
    // Drag operations: copy 1, link 2, generic 4, move 16.
    static constexpr int dragGeneric = 4;
    static constexpr int dragMove = 16;

    NotchTrayActions(NotchModel &model, FileTray &tray, AirDropSender &airdrop, Scheduler &scheduler,
                     Defaults &defaults, Services services, QObject *parent = nullptr);
    ~NotchTrayActions() override;

    Q_INVOKABLE void send() { sendTrayByAirDrop(); }
    QString sendTarget() const;
    Q_INVOKABLE void copyAll() { copyTrayFiles(); }
    Q_INVOKABLE void close();
    Q_INVOKABLE void expand(bool expanded);
    Q_INVOKABLE void remove(const QString &id) { removeItem(QUuid::fromString(id)); }
    Q_INVOKABLE void dragEnded(int operation) { trayDragEnded(operation); }
    // kind: "zipAll", "zipEach", "shrinkPDF" or "convert" with a format "JPG", "PNG", "WEBP", "PDF".
    Q_INVOKABLE void runTool(const QString &kind, const QString &format = {});
    Q_INVOKABLE void saveResult() { saveTrayResult(); }

    void sendTrayByAirDrop();
    void airDropFinished(bool shared);
    void copyTrayFiles();
    void trayDragEnded(int operation);
    void runTrayTool(const TrayJob &job);
    void saveTrayResult();
    void askSaveFolder(std::function<void(std::optional<QString>)> done);
    void clearTrayLater();
    void removeItem(const QUuid &id);

    bool isBusy() const;

Q_SIGNALS:
    void sendTargetChanged();

private:
    QList<QUrl> existingFiles() const;
    void finishTool(const TrayJob &job, const std::optional<QList<TrayOutput>> &outputs);
    void saveInto(const QString &folder);
    void leaveUnavailable();

    NotchModel &m_model;
    FileTray &m_tray;
    AirDropSender &m_airdrop;
    Scheduler &m_scheduler;
    Defaults &m_defaults;
    Services m_services;
};
