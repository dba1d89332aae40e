/*
 * Decides whether a drag over the notch may drop into the tray, and carries the drop out. validate
 * checks that the tray is not dragging out and honours the drop-on-notch switch, then looks for
 * local file URLs, file URLs in text, or savable contents. targetTest runs on enter and on every
 * move; it sets the model's drop-targeted flag and location and opens the tray while the pointer
 * is inside. perform tries sources in order: URL list, then saved contents, then URLs in text.
 * validateUrls and performUrls build a QMimeData from script values so those calls take the same
 * paths.
 */
#include "Tray/TrayDropDelegate.h"

#include "Notch/Core/NotchModel.h"
#include "Platform/HapticFeedback.h"
#include "Support/Defaults.h"
#include "Tray/FileTray.h"
#include "Tray/TrayDropContents.h"
#include "Tray/TrayFiles.h"

#include <QFileInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>

#include <QMimeData>

Q_DECLARE_LOGGING_CATEGORY(lcTrayDrop)

namespace {

std::unique_ptr<QMimeData> trayDropMime(const QVariantList &urls, const QString &text)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QVariant &url : urls)
        list << url.toUrl();
    // An empty list or empty text sets no format, so the built data offers only what was given.
    if (!list.isEmpty())
        data->setUrls(list);
    if (!text.isEmpty())
        data->setText(text);
    return data;
}

} // namespace

TrayDropDelegate::TrayDropDelegate(NotchModel &model, FileTray &tray, Defaults &defaults, QObject *parent)
    : QObject(parent), m_model(model), m_tray(tray), m_defaults(defaults)
{
}

QList<QUrl> TrayDropDelegate::fileUrls(const QMimeData &data)
{
    QList<QUrl> files;
    for (const QUrl &url : data.urls()) {
        // Only local files count here; remote URLs are dropped from this list.
        if (url.isLocalFile())
            files << url;
    }
    return files;
}

QList<QUrl> TrayDropDelegate::textFileUrls(const QMimeData &data)
{
    QList<QUrl> files;
    if (!data.hasText())
        return files;
    // Each non-empty line is parsed in strict mode; lines that are invalid or not local are
    // skipped.
    for (const QString &line : data.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QUrl url(line.trimmed(), QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            files << url;
    }
    return files;
}

bool TrayDropDelegate::validate(const QMimeData &data) const
{
    // The switch defaults to on; when it is off, a drop is accepted only while the tray has been
    // requested.
    const bool dropOnNotch = m_defaults.boolSwitch(QStringLiteral("trayDropOnNotch"), true);
    // While a file is being dragged out of the tray, the tray refuses drops, so it cannot take
    // that file straight back.
    if (m_tray.isDraggingOut())
        return false;
    if (!dropOnNotch && !m_model.trayRequested)
        return false;
    // offersDroppedContents looks only at the offered formats, so validating never pulls the
    // bytes.
    return !fileUrls(data).isEmpty() || !textFileUrls(data).isEmpty() || offersDroppedContents(data);
}

bool TrayDropDelegate::targetTest(QPointF location)
{
    if (m_tray.isDraggingOut()) {
        m_model.setIsDropTargeted(false);
        return false;
    }
    const bool inside = m_model.dropZoneContains(location);
    m_model.setIsDropTargeted(inside);
    if (inside) {
        // Each move inside records the location and opens the tray.
        m_model.dropLocation = location;
        m_model.openTray();
    }
    return inside;
}

void TrayDropDelegate::entered(QPointF location)
{
    targetTest(location);
}

TrayDropDelegate::Proposal TrayDropDelegate::updated(QPointF location)
{
    return targetTest(location) ? Proposal::copy : Proposal::forbidden;
}

void TrayDropDelegate::exited()
{
    m_model.setIsDropTargeted(false);
}

bool TrayDropDelegate::perform(QPointF location, const QMimeData &data)
{
    // The targeted flag is cleared first, so the hover state ends whatever the drop's outcome.
    m_model.setIsDropTargeted(false);
    if (m_tray.isDraggingOut() || !m_model.dropZoneContains(location))
        return false;
    const QList<QUrl> files = fileUrls(data);
    // Local file URLs take priority; once any are present, text and contents are ignored.
    if (!files.isEmpty())
        return takeFiles(files, true);
    // Contents without a file (an image out of a web page): saved as a new file first.
    if (offersDroppedContents(data)) {
        if (const std::optional<QUrl> saved = saveContents(data)) {
            m_model.openTray();
            m_tray.add(*saved);
            m_model.bounce();
            // A saved-contents drop always plays the haptic, while the text road never does.
            m_model.playHaptic(HapticFeedback::Pattern::levelChange);
            logTray();
            return true;
        }
    }
    // The second road: file URLs given as text, without the tap.
    const QList<QUrl> textFiles = textFileUrls(data);
    if (textFiles.isEmpty())
        return false;
    return takeFiles(textFiles, false);
}

bool TrayDropDelegate::takeFiles(const QList<QUrl> &files, bool tap)
{
    m_model.openTray();
    // The drop is all or nothing: if the whole list does not fit, no file is added.
    if (!m_tray.hasRoomFor(files.size())) {
        // Never a part of the drop: the user could not tell which files are missing.
        m_tray.showNote(tr("Troppi file: il vassoio ne tiene al massimo %1").arg(QLocale().toString(FileTray::maximumFiles)));
        qCDebug(lcTrayDrop) << "drop of" << files.size() << "files refused beside" << m_tray.count();
        return false;
    }
    // What exists is looked up on a worker: thousands of files on a slow disk must not hold the
    // notch.
    QPointer<TrayDropDelegate> self(this);
    // The callback runs after the existence check; the QPointer stops it once the delegate is
    // gone, and adding nothing gives no feedback.
    m_tray.addDropped(files, [self, tap](int added) {
        if (!self || added == 0)
            return;
        self->m_model.bounce();
        if (tap)
            self->m_model.playHaptic(HapticFeedback::Pattern::levelChange);
        self->logTray();
    });
    // True means the drop was accepted, even if the check later finds that no file exists.
    return true;
}

void TrayDropDelegate::logTray() const
{
    // The list of paths is built only when debug output for the category is on.
    if (!lcTrayDrop().isDebugEnabled())
        return;
    QStringList paths;
    for (const QUrl &url : m_tray.urls())
        paths << url.toLocalFile();
    qCDebug(lcTrayDrop).noquote() << "tray holds" << paths.size() << "files:" << paths.join(QLatin1Char('|'));
}

std::optional<QUrl> TrayDropDelegate::saveContents(const QMimeData &data) const
{
    const std::optional<DroppedContents> contents = droppedContents(data);
    if (!contents)
        return std::nullopt;
    if (contents->bytes.size() > maximumDroppedContentsBytes) {
        m_model.openTray();
        // Shifting by 20 turns the byte limit into whole megabytes for the note.
        m_tray.showNote(tr("Troppo grande: il vassoio salva al massimo %1 MB").arg(maximumDroppedContentsBytes >> 20));
        qCDebug(lcTrayDrop) << "dropped contents of" << contents->bytes.size() << "bytes refused";
        return std::nullopt;
    }
    // The tray's folder when one is chosen, else where a browser would have saved it, else the
    // tray's work folder.
    QStringList folders;
    if (const std::optional<QString> chosen = TrayFiles::trayOutputFolder(m_defaults))
        folders << *chosen;
    if (const std::optional<QString> downloads = TrayFiles::userDownloadsFolder(); downloads && QFileInfo(*downloads).isDir())
        folders << *downloads;
    if (const std::optional<QString> work = TrayFiles::trayWorkFolder())
        folders << *work;
    // Folders are tried in order until one accepts the file; the downloads folder is tried only
    // when it exists as a directory.
    for (const QString &folder : std::as_const(folders)) {
        if (const std::optional<QUrl> saved = saveDroppedContents(*contents, folder))
            return saved;
    }
    return std::nullopt;
}

bool TrayDropDelegate::validateUrls(const QVariantList &urls, const QString &text) const
{
    // The data built from the script values lives only for this call.
    return validate(*trayDropMime(urls, text));
}

bool TrayDropDelegate::performUrls(double x, double y, const QVariantList &urls, const QString &text)
{
    return perform(QPointF(x, y), *trayDropMime(urls, text));
}
