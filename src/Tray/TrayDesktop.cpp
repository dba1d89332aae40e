/*
 * Provides the desktop implementations behind the FolderChooser, FileRevealer and FilePasteboard
 * interfaces, each reached only through those interfaces' static factories. The folder chooser
 * runs a modal directory dialog and calls its callback before it returns. The revealer sends an
 * asynchronous ShowItems call over D-Bus and opens each file's folder when that call ends in an
 * error. The pasteboard replaces the clipboard's contents with the file URLs. Only the revealer
 * keeps state: an optional bus connection given at creation.
 */
#include "Tray/TrayDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMimeData>
#include <QSet>
#include <QUuid>

// The category's threshold is QtWarningMsg, so the qCInfo line in the reveal fallback stays silent
// unless logging rules enable it.
Q_LOGGING_CATEGORY(lcTrayDesktop, "quillanthor.tray.desktop", QtWarningMsg)

namespace {

// The same string serves as the D-Bus service name and as the interface name of the method call.
const QString trayDesktopFileManagerService = QStringLiteral("org.freedesktop.FileManager1");
const QString trayDesktopFileManagerPath = QStringLiteral("/org/freedesktop/FileManager1");
// A file manager that has not answered within 3 seconds gives an error reply, which sends the
// reveal down the folder fallback.
constexpr int trayDesktopRevealTimeoutMs = 3000;

class DialogFolderChooser final : public FolderChooser
{
public:
    void choose(const Request &request, std::function<void(std::optional<QString>)> done) override
    {
        // QFileDialog is a widget, so it needs a QApplication; under a plain QGuiApplication the
        // cast yields null and the request answers cancelled at once.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            qCWarning(lcTrayDesktop) << "no widget application: the folder picker is unavailable";
            done(std::nullopt);
            return;
        }
        QFileDialog dialog(nullptr, request.title, request.startFolder.value_or(QString()));
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        dialog.setLabelText(QFileDialog::Accept, request.prompt);
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // exec() runs a nested event loop, so `done` is called before choose() returns.
        dialog.activateWindow();
        // A rejected dialog and an accepted one with no selection both answer none.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            done(std::nullopt);
            return;
        }
        done(dialog.selectedFiles().first());
    }
};

class DesktopFileRevealer final : public FileRevealer
{
public:
    // No bus given: the session bus, looked up at the first reveal.
    explicit DesktopFileRevealer(std::optional<QDBusConnection> bus) : m_bus(std::move(bus)) {}

    void reveal(const QList<QUrl> &files) override
    {
        // An empty list sends nothing, and the fallback never runs.
        if (files.isEmpty())
            return;
        QStringList uris;
        for (const QUrl &file : files)
            uris << file.toString(QUrl::FullyEncoded);
        QDBusMessage call = QDBusMessage::createMethodCall(trayDesktopFileManagerService, trayDesktopFileManagerPath,
                                                           trayDesktopFileManagerService, QStringLiteral("ShowItems"));
        // ShowItems takes the URI list and a startup id, which is sent here as an empty string.
        call << uris << QString();
        // The lambda runs after reveal() has returned, so it captures its own copy of the list,
        // not the caller's reference.
        const QList<QUrl> shown = files;
        auto *watcher = new QDBusPendingCallWatcher(bus().asyncCall(call, trayDesktopRevealTimeoutMs));
        // The watcher is its own connection context and deletes itself with deleteLater once
        // finished, so each reveal cleans up its own watcher.
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [shown](QDBusPendingCallWatcher *done) {
            // No file manager on the bus (or one that failed): the folders themselves.
            if (done->isError()) {
                qCInfo(lcTrayDesktop) << "no file manager answered ShowItems:" << done->error().message();
                openFolders(shown);
            }
            done->deleteLater();
        });
    }

private:
    // With no bus given, the session bus is looked up again on every reveal.
    QDBusConnection bus() const { return m_bus ? *m_bus : QDBusConnection::sessionBus(); }

    static void openFolders(const QList<QUrl> &files)
    {
        // Several files in one folder open it only once: /a/x and /a/y both give /a, and /a opens
        // a single time.
        QSet<QString> opened;
        for (const QUrl &file : files) {
            const QString folder = QFileInfo(file.toLocalFile()).absolutePath();
            if (opened.contains(folder))
                continue;
            opened.insert(folder);
            QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
        }
    }

    std::optional<QDBusConnection> m_bus;
};

class ClipboardFilePasteboard final : public FilePasteboard
{
public:
    void writeFiles(const QList<QUrl> &files) override
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        if (!clipboard)
            return;
        clipboard->clear();
        auto *data = new QMimeData;
        data->setUrls(files);
        clipboard->setMimeData(data);
    }
};

} // namespace

std::unique_ptr<FolderChooser> FolderChooser::create()
{
    return std::make_unique<DialogFolderChooser>();
}

std::unique_ptr<FileRevealer> FileRevealer::create()
{
    return std::make_unique<DesktopFileRevealer>(std::nullopt);
}

std::unique_ptr<FileRevealer> FileRevealer::createOn(const QDBusConnection &bus)
{
    return std::make_unique<DesktopFileRevealer>(bus);
}

std::unique_ptr<FilePasteboard> FilePasteboard::create()
{
    return std::make_unique<ClipboardFilePasteboard>();
}
