#include "Controller/NotchTrayActions.h"

#include "Notch/Core/NotchModel.h"
#include "Support/Defaults.h"
#include "Support/Scheduler.h"
#include "Tray/AirDropSender.h"
#include "Tray/FileTray.h"
#include "Tray/TrayFiles.h"
#include "Tray/TrayProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcTrayActions, "quillanthor.controller.tray", QtWarningMsg)

using SendState = FileTray::SendState;

void NotchTrayActions::Services::completeWithDefaults()
{
    if (!jobs)
        jobs = TrayJobRunner::create();
    if (!folders)
        folders = FolderChooser::create();
    if (!revealer)
        revealer = FileRevealer::create();
    if (!pasteboard)
        pasteboard = FilePasteboard::create();
}

NotchTrayActions::NotchTrayActions(NotchModel &model, FileTray &tray, AirDropSender &airdrop, Scheduler &scheduler,
                                   Defaults &defaults, Services services, QObject *parent)
    : QObject(parent),
      m_model(model),
      m_tray(tray),
      m_airdrop(airdrop),
      m_scheduler(scheduler),
      m_defaults(defaults),
      m_services(std::move(services))
{
    m_services.completeWithDefaults();
    connect(&m_airdrop, &AirDropSender::targetChanged, this, &NotchTrayActions::sendTargetChanged);
}

QString NotchTrayActions::sendTarget() const
{
    return m_airdrop.targetName().value_or(QString());
}

NotchTrayActions::~NotchTrayActions() = default;

bool NotchTrayActions::isBusy() const
{
    const SendState state = m_tray.sendState();
    return state == SendState::sent || state == SendState::moved || state == SendState::copied;
}

QList<QUrl> NotchTrayActions::existingFiles() const
{
    QList<QUrl> files;
    for (const QUrl &url : m_tray.urls()) {
        const QFileInfo info(url.toLocalFile());
        if (info.exists())
            files << url;
    }
    return files;
}

void NotchTrayActions::leaveUnavailable()
{
    // The unavailable hint would hide every later note: the next action puts it away.
    if (m_tray.sendState() == SendState::unavailable)
        m_tray.setSendState(SendState::idle);
}

void NotchTrayActions::sendTrayByAirDrop()
{
    const QList<QUrl> files = m_tray.urls();
    if (files.isEmpty() || isBusy() || m_tray.isDraggingOut() || m_tray.working())
        return;
    QPointer<NotchTrayActions> self(this);
    const bool started = m_airdrop.send(files, [self](bool shared) {
        if (self)
            self->airDropFinished(shared);
    });
    m_tray.setSendState(started ? SendState::sending : SendState::unavailable);
}

void NotchTrayActions::airDropFinished(bool shared)
{
    qCDebug(lcTrayActions).noquote() << "[Vassoio] invio al dispositivo vicino finito (preso:"
                                     << (shared ? "si)" : "no)");
    if (m_tray.sendState() != SendState::idle)
        m_tray.setSendState(SendState::idle);
}

void NotchTrayActions::copyTrayFiles()
{
    const QList<QUrl> files = existingFiles();
    if (files.isEmpty() || isBusy() || m_tray.isDraggingOut())
        return;
    leaveUnavailable();
    m_services.pasteboard->writeFiles(files);
    m_model.bounce();
}

void NotchTrayActions::close()
{
    m_model.closeTray();
    clearTrayLater();
}

void NotchTrayActions::expand(bool expanded)
{
    m_tray.setExpanded(expanded);
    m_model.bounce();
}

void NotchTrayActions::removeItem(const QUuid &id)
{
    m_tray.remove(id);
}

void NotchTrayActions::trayDragEnded(int operation)
{
    if (operation == 0 || m_tray.items().isEmpty()) {
        m_tray.setIsDraggingOut(false);
        return;
    }
    const bool moved = (operation & (dragGeneric | dragMove)) != 0;
    m_tray.setSendState(moved ? SendState::moved : SendState::copied);
    m_tray.setIsDraggingOut(false);
    m_model.setTrayConfirming(true);
    m_scheduler.after(confirmationSeconds, this, [this] {
        m_model.closeTray();
        clearTrayLater();
    });
}

void NotchTrayActions::clearTrayLater()
{
    m_scheduler.after(clearDelaySeconds, this, [this] {
        // A tray asked for again meanwhile keeps its files.
        if (!m_model.trayRequested)
            m_tray.clear();
    });
}

void NotchTrayActions::runTool(const QString &kind, const QString &format)
{
    if (kind == QLatin1String("zipAll"))
        runTrayTool(TrayJob::zipAll());
    else if (kind == QLatin1String("zipEach"))
        runTrayTool(TrayJob::zipEach());
    else if (kind == QLatin1String("shrinkPDF"))
        runTrayTool(TrayJob::shrinkPDF());
    else if (const auto target = TrayImageFormats::fromRawValue(format); kind == QLatin1String("convert") && target)
        runTrayTool(TrayJob::convert(*target));
    else
        qCWarning(lcTrayActions) << "unknown tray tool" << kind << format;
}

void NotchTrayActions::runTrayTool(const TrayJob &job)
{
    if (m_tray.items().isEmpty() || m_tray.working() || isBusy() || m_tray.isDraggingOut())
        return;
    const QList<QUrl> files = existingFiles();
    if (files.isEmpty())
        return;
    leaveUnavailable();
    m_tray.setToolNote(std::nullopt);
    m_tray.setResult(std::nullopt);
    m_tray.setWorking(job);
    const double start = m_scheduler.uptime();
    QPointer<NotchTrayActions> self(this);
    m_services.jobs->run(job, files, TrayProcess::readPaths(m_defaults),
                         [self, job, start](std::optional<QList<TrayOutput>> outputs) {
                             if (!self)
                                 return;
                             const double rest = minimumToolSeconds - (self->m_scheduler.uptime() - start);
                             if (rest <= 0) {
                                 self->finishTool(job, outputs);
                                 return;
                             }
                             self->m_scheduler.after(rest, self.data(), [self, job, outputs] {
                                 if (self)
                                     self->finishTool(job, outputs);
                             });
                         });
}

void NotchTrayActions::finishTool(const TrayJob &job, const std::optional<QList<TrayOutput>> &outputs)
{
    m_tray.finishJob(outputs, job);
    m_model.bounce();
    m_model.playHaptic(HapticFeedback::Pattern::generic);
}

void NotchTrayActions::askSaveFolder(std::function<void(std::optional<QString>)> done)
{
    FolderChooser::Request request;
    request.title = tr("Dove salvo il file?");
    request.prompt = tr("Salva qui");
    request.startFolder = TrayFiles::userDownloadsFolder();
    m_services.folders->choose(request, std::move(done));
}

void NotchTrayActions::saveTrayResult()
{
    const std::optional<TrayResult> result = m_tray.result();
    if (!result || result->saved)
        return;
    if (const std::optional<QString> folder = TrayFiles::trayOutputFolder(m_defaults)) {
        saveInto(*folder);
        return;
    }
    QPointer<NotchTrayActions> self(this);
    askSaveFolder([self, result](std::optional<QString> folder) {
        // The result may have changed while the picker was open.
        if (!self || !folder || self->m_tray.result() != result)
            return;
        self->saveInto(*folder);
    });
}

void NotchTrayActions::saveInto(const QString &folder)
{
    const std::optional<TrayResult> result = m_tray.result();
    if (!result)
        return;
    const QString target = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QList<QUrl> kept;
    for (const QUrl &url : result->urls) {
        const QFileInfo file(url.toLocalFile());
        if (!file.exists())
            continue;
        if (QDir::cleanPath(file.absolutePath()) == target) {
            kept << url;
            continue;
        }
        QString error;
        const std::optional<QString> copy = TrayFiles::reserveUniqueFile(target, file.fileName(), &error);
        try {
            if (!copy)
                throw TrayToolError(error);
            TrayFiles::copyInto(file.absoluteFilePath(), *copy);
            kept << QUrl::fromLocalFile(*copy);
        } catch (const std::exception &failure) {
            if (copy)
                QFile::remove(*copy);
            qCDebug(lcTrayActions).noquote() << "[Vassoio] copia in" << target << "non riuscita:" << failure.what();
        }
    }
    m_tray.setResult(std::nullopt);
    if (kept.isEmpty())
        return;
    m_services.revealer->reveal(kept);
    m_model.playHaptic(HapticFeedback::Pattern::generic);
}
