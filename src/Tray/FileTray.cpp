/*
 * Holds the tray's files and the state the tray view shows: the items, expansion, row scroll,
 * tool, running job, note, result and send state. Each setter emits its change signal only when
 * the value differs. Dropped URLs are checked on a single-thread pool and added back on the main
 * thread. add() and addChecked() build items with random tilt, scatter, size and a staggered drop
 * delay. Each new item then gets a preview decoded on a two-thread pool. Previews return through a
 * queued call guarded by a QPointer and are applied in batches by applyPreviews(). finishJob()
 * replaces the tray's files with a job's outputs and sets the result.
 */
#include "Tray/FileTray.h"

#include "Tray/TrayFiles.h"
#include "Tray/TrayImages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPointer>
#include <QSet>
#include <QRandomGenerator>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The range of the tilt's magnitude. makeItem() picks its sign separately.
constexpr double fileTrayTiltMin = 3;
constexpr double fileTrayTiltMax = 12;
constexpr double fileTraySizeMin = 0.95;
constexpr double fileTraySizeMax = 1.04;
constexpr int fileTrayIconPixels = 128;
// The backing scale of the screens we draw for.
constexpr int fileTrayPreviewScale = 2;

// Uniform in the closed range [low, high].
double fileTrayUniform(double low, double high)
{
    // A bound just above 1 lets the draw reach `high` as well as `low`.
    return low + (high - low) * QRandomGenerator::global()->bounded(1.0 + 1e-12);
}

QUrl fileTrayStandardised(const QUrl &url)
{
    // The absolute path with "." and ".." segments removed. It is the form every item's url takes,
    // so duplicate checks compare like with like.
    return QUrl::fromLocalFile(QDir::cleanPath(QFileInfo(url.toLocalFile()).absoluteFilePath()));
}

constexpr int fileTrayPreviewThreads = 2;

} // namespace

FileTray::FileTray(Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler)
{
    m_previews.setMaxThreadCount(fileTrayPreviewThreads);
    // One checking thread, so drops are checked one after another and their queued results reach
    // the main thread in drop order.
    m_checks.setMaxThreadCount(1);
}

FileTray::~FileTray()
{
    m_scheduler.cancel(m_noteTask);
    // A decode still running must not outlive the tray (nor the application under it).
    m_previews.clear();
    // clear() drops the jobs not yet started. waitForDone() then waits for the ones that are
    // running, whose queued results find the QPointer null.
    m_previews.waitForDone();
    m_checks.clear();
    m_checks.waitForDone();
}

QList<QUrl> FileTray::urls() const
{
    QList<QUrl> list;
    for (const Item &item : m_items)
        list << item.url;
    return list;
}

int FileTray::imageCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(), [](const Item &item) { return item.isImage; }));
}

int FileTray::pdfCount() const
{
    return int(std::count_if(m_items.begin(), m_items.end(),
                             [](const Item &item) { return TrayFiles::isPDFFile(item.url); }));
}

// Adds that come within batchWindow of the previous one count up m_batchIndex, and any longer gap
// resets it to 0. The delay is the index, capped at batchStepLimit, times batchStep. For example,
// three adds at one instant get delays of 0, batchStep and 2 × batchStep.
double FileTray::nextDropDelay()
{
    const double now = m_scheduler.uptime();
    // Clock sums carry rounding: 0.15 s apart counts as apart.
    m_batchIndex = now - m_lastAdd < batchWindow - 1e-9 ? m_batchIndex + 1 : 0;
    m_lastAdd = now;
    return std::min(m_batchIndex, batchStepLimit) * batchStep;
}

// The main-thread path used by add(): it reads the content type here instead of on the checking
// thread.
FileTray::Item FileTray::makeItem(const QUrl &url)
{
    const QString path = url.toLocalFile();
    return makeItem(Checked{url, TrayFiles::contentType(path), TrayFiles::isImageFile(url)});
}

FileTray::Item FileTray::makeItem(const Checked &file)
{
    Item item;
    item.url = file.url;
    item.name = QFileInfo(file.url.toLocalFile()).fileName();
    item.isImage = file.isImage;
    item.icon = typeIcon(file.type);
    const double tilt = fileTrayUniform(fileTrayTiltMin, fileTrayTiltMax);
    item.tilt = QRandomGenerator::global()->bounded(2) ? tilt : -tilt;
    // Each axis is -1, 0 or 1, because bounded(-1, 2) excludes 2.
    item.scatter = QSizeF(QRandomGenerator::global()->bounded(-1, 2), QRandomGenerator::global()->bounded(-1, 2));
    item.size = fileTrayUniform(fileTraySizeMin, fileTraySizeMax);
    item.dropDelay = nextDropDelay();
    item.spin = QRandomGenerator::global()->bounded(2) ? 1 : -1;
    item.id = QUuid::createUuid();
    item.addedAt = m_scheduler.now();
    return item;
}

// Only local files are added, and a file already held (compared by standardised url) is ignored.
// Unlike addChecked(), this path does not check maximumFiles.
void FileTray::add(const QUrl &url)
{
    if (!url.isLocalFile())
        return;
    const QUrl standard = fileTrayStandardised(url);
    if (std::any_of(m_items.begin(), m_items.end(), [&](const Item &item) { return item.url == standard; }))
        return;
    Item item = makeItem(standard);
    setToolNote(std::nullopt);
    if (m_result)
        setResult(std::nullopt);
    m_items.append(item);
    Q_EMIT itemsChanged();
    loadPreview(item);
}

// Runs on the checking thread and touches no member, so the file-system reads stay off the main
// thread.
QList<FileTray::Checked> FileTray::check(const QList<QUrl> &urls)
{
    QList<Checked> files;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        // A file that went away while it was dragged is not added: the tray would show a ghost.
        const QString path = url.toLocalFile();
        if (!QFileInfo::exists(path))
            continue;
        const QUrl standard = fileTrayStandardised(url);
        files << Checked{standard, TrayFiles::contentType(standard.toLocalFile()), TrayFiles::isImageFile(standard)};
    }
    return files;
}

// `done` gets the number actually added, which may be 0 when every file was held or the tray was
// full. It is not called if the tray is destroyed first.
void FileTray::addDropped(const QList<QUrl> &urls, std::function<void(int added)> done)
{
    QPointer<FileTray> self(this);
    m_checks.start([self, urls, done = std::move(done)] {
        const QList<Checked> files = check(urls);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, files, done] {
                if (!self)
                    return;
                const qsizetype before = self->m_items.size();
                self->addChecked(files);
                if (done)
                    done(int(self->m_items.size() - before));
            },
            Qt::QueuedConnection);
    });
}

void FileTray::addChecked(const QList<Checked> &files)
{
    // The set also holds files added earlier in this batch, so a URL that appears twice in one
    // drop is added once.
    QSet<QUrl> held;
    for (const Item &item : std::as_const(m_items))
        held.insert(item.url);
    QList<Item> added;
    for (const Checked &file : files) {
        // The room was judged at the drop; another drop checked meanwhile may have taken it.
        if (m_items.size() + added.size() >= maximumFiles)
            break;
        if (held.contains(file.url))
            continue;
        held.insert(file.url);
        added << makeItem(file);
    }
    if (added.isEmpty())
        return;
    setToolNote(std::nullopt);
    if (m_result)
        setResult(std::nullopt);
    m_items.append(added);
    Q_EMIT itemsChanged();
    for (const Item &item : std::as_const(added))
        loadPreview(item);
}

void FileTray::remove(const QUuid &id)
{
    const auto removed = m_items.removeIf([&](const Item &item) { return item.id == id; });
    if (removed)
        Q_EMIT itemsChanged();
    // Removing the last item collapses the tray and clears the tool, note and result.
    if (m_items.isEmpty()) {
        setExpandedNow(false);
        setTool(std::nullopt);
        setToolNote(std::nullopt);
        setResult(std::nullopt);
    }
    // The row shrinks with fewer items, so the scroll offset is clamped to the new maximum.
    setRowScroll(std::min(m_rowScroll, maxRowScroll()));
}

void FileTray::clear()
{
    m_items.clear();
    Q_EMIT itemsChanged();
    setExpandedNow(false);
    setIsDraggingOut(false);
    setSendState(SendState::idle);
    setTool(std::nullopt);
    setWorking(std::nullopt);
    setToolNote(std::nullopt);
    setResult(std::nullopt);
}

void FileTray::setExpanded(bool expanded)
{
    // A tray with no items never expands. Each change of state starts the row from the left.
    const bool target = expanded && !m_items.isEmpty();
    if (target == m_isExpanded)
        return;
    setRowScroll(0);
    setExpandedNow(target);
}

double FileTray::maxRowScroll() const
{
    const auto n = double(m_items.size());
    if (n == 0)
        return 0;
    // The row's total width (n items plus n − 1 gaps) minus the visible width, or 0 when the row
    // fits.
    return std::max(0.0, n * rowItemWidth + (n - 1) * rowGap - rowVisibleWidth);
}

void FileTray::scrollRow(double delta)
{
    if (!m_isExpanded)
        return;
    setRowScroll(std::min(maxRowScroll(), std::max(0.0, m_rowScroll + delta)));
}

void FileTray::resetTool()
{
    // The tool stays while a job runs, so the job's result can still be matched in finishJob().
    if (m_working)
        return;
    setToolNote(std::nullopt);
    setTool(std::nullopt);
    setExpandedNow(false);
}

void FileTray::showNote(const QString &text)
{
    setToolNote(text);
    m_scheduler.cancel(m_noteTask);
    // A new note cancels the previous timer. When the timer fires, it clears the note only if that
    // text is still shown, so a note set in the meantime stays.
    m_noteTask = m_scheduler.after(noteSeconds, this, [this, text] {
        m_noteTask = 0;
        if (m_toolNote == text)
            setToolNote(std::nullopt);
    });
}

void FileTray::finishJob(const std::optional<QList<TrayOutput>> &outputs, const TrayJob &job)
{
    // Results of a job that is not the current one are ignored.
    if (!m_working || !(*m_working == job))
        return;
    setWorking(std::nullopt);
    // nullopt means the job failed. An empty list means it produced nothing, and the message for
    // that depends on the kind of job.
    if (!outputs) {
        showNote(tr("Non riuscito"));
        return;
    }
    if (outputs->isEmpty()) {
        switch (job.kind) {
        case TrayJob::Kind::zipAll:
        case TrayJob::Kind::zipEach:
            showNote(tr("Non riuscito"));
            break;
        case TrayJob::Kind::shrinkPDF:
            showNote(tr("Questo PDF non si riduce di più"));
            break;
        case TrayJob::Kind::convert:
            showNote(tr("Sono già in quel formato"));
            break;
        }
        return;
    }

    // A reduced PDF is tied to its source by the job itself, never by its name: a file called
    // "A ridotto ridotto.pdf" is no reduction of A.pdf.
    const bool shrink = job.kind == TrayJob::Kind::shrinkPDF;
    std::optional<int> savedPercent;
    QList<QUrl> reducedSources;
    if (shrink) {
        const QList<QUrl> inTray = urls();
        qint64 sourceBytes = 0;
        qint64 outputBytes = 0;
        for (const TrayOutput &output : *outputs) {
            const QUrl source = output.source.isEmpty() ? QUrl() : fileTrayStandardised(output.source);
            // A source is counted once, and only while it is still in the tray. For example, 1000
            // source bytes and 750 output bytes give trunc(25.0) = 25.
            if (source.isEmpty() || !inTray.contains(source) || reducedSources.contains(source))
                continue;
            reducedSources << source;
            sourceBytes += TrayFiles::fileByteSize(source.toLocalFile());
            outputBytes += TrayFiles::fileByteSize(output.url.toLocalFile());
        }
        if (sourceBytes > 0)
            savedPercent = int(std::trunc((1.0 - double(outputBytes) / double(sourceBytes)) * 100.0));
    }

    // A reduction replaces only the PDFs it reduced. Every other kind of job replaces the whole
    // tray.
    if (shrink)
        m_items.removeIf([&](const Item &item) { return reducedSources.contains(item.url); });
    else
        m_items.clear();
    Q_EMIT itemsChanged();
    setExpandedNow(false);
    setTool(std::nullopt);

    QList<QUrl> made;
    for (const TrayOutput &output : *outputs) {
        // add() clears m_result, so the result must be set after this loop.
        add(output.url);
        made << output.url;
    }

    const auto n = made.size();
    QString title;
    switch (job.kind) {
    case TrayJob::Kind::zipAll:
    case TrayJob::Kind::zipEach:
        // The %n forms let the translation choose the plural.
        title = n == 1 ? tr("ZIP creato") : tr("%n ZIP creati", nullptr, int(n));
        break;
    case TrayJob::Kind::shrinkPDF:
        if (savedPercent)
            title = n == 1 ? tr("PDF ridotto del %1%").arg(*savedPercent)
                           : tr("%n PDF ridotti del %1%", nullptr, int(n)).arg(*savedPercent);
        else
            title = n == 1 ? tr("PDF ridotto") : tr("%n PDF ridotti", nullptr, int(n));
        break;
    case TrayJob::Kind::convert:
        title = n == 1 ? tr("Convertito") : tr("%n convertiti", nullptr, int(n));
        break;
    }
    setResult(TrayResult{title, made, false});
}

void FileTray::setSendState(SendState state)
{
    if (state == m_sendState)
        return;
    m_sendState = state;
    Q_EMIT sendStateChanged();
}

void FileTray::setTool(std::optional<TrayTool> tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    Q_EMIT toolChanged();
}

void FileTray::setWorking(std::optional<TrayJob> job)
{
    if (job == m_working)
        return;
    m_working = job;
    Q_EMIT workingChanged();
}

void FileTray::setToolNote(std::optional<QString> note)
{
    if (note == m_toolNote)
        return;
    m_toolNote = std::move(note);
    Q_EMIT toolNoteChanged();
}

void FileTray::setResult(std::optional<TrayResult> result)
{
    if (result == m_result)
        return;
    m_result = std::move(result);
    Q_EMIT resultChanged();
}

void FileTray::setIsDraggingOut(bool dragging)
{
    if (dragging == m_isDraggingOut)
        return;
    m_isDraggingOut = dragging;
    Q_EMIT isDraggingOutChanged();
    // AirDrop is never there on this system: a drag-out puts its unavailable hint away, so it
    // can't hide what comes next.
    if (dragging && m_sendState == SendState::unavailable)
        setSendState(SendState::idle);
}

void FileTray::setExpandedNow(bool expanded)
{
    if (expanded == m_isExpanded)
        return;
    m_isExpanded = expanded;
    Q_EMIT isExpandedChanged();
}

void FileTray::setRowScroll(double offset)
{
    if (offset == m_rowScroll)
        return;
    m_rowScroll = offset;
    Q_EMIT rowScrollChanged();
}

QImage FileTray::iconFor(const QString &path)
{
    return iconForType(TrayFiles::contentType(path));
}

QImage FileTray::typeIcon(const QString &type)
{
    // The theme is read once per type, not once per file.
    if (const auto known = m_typeIcons.constFind(type); known != m_typeIcons.constEnd())
        return *known;
    const QImage icon = iconForType(type);
    m_typeIcons.insert(type, icon);
    return icon;
}

// Falls back from the type's icon to its generic icon, then to text-x-generic, and finally to a
// null image.
QImage FileTray::iconForType(const QString &name)
{
    static const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForName(name.isEmpty() ? QStringLiteral("application/octet-stream") : name);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("text-x-generic"));
    return icon.isNull() ? QImage() : icon.pixmap(fileTrayIconPixels).toImage();
}

// Runs on a preview thread. The reader scales while decoding, and only images larger than `pixels`
// are scaled. For example, 4000×1000 to 256 gives 256×64, and expandedTo keeps a very thin image
// from reaching zero. When the reader cannot read the image, TrayImages::decode is tried instead.
QImage FileTray::thumbnailFor(const QString &path, int pixels)
{
    if (!TrayFiles::isImageFile(QUrl::fromLocalFile(path)))
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize full = reader.size();
    if (full.isValid() && !full.isEmpty()) {
        if (full.width() > pixels || full.height() > pixels)
            reader.setScaledSize(full.scaled(QSize(pixels, pixels), Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    const QImage decoded = TrayImages::decode(path);
    return decoded.isNull() ? QImage() : decoded.scaled(pixels, pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void FileTray::loadPreview(const Item &item)
{
    QPointer<FileTray> self(this);
    const QUuid id = item.id;
    const QString path = item.url.toLocalFile();
    m_previews.start([self, id, path] {
        const QImage thumbnail = thumbnailFor(path, previewPoints * fileTrayPreviewScale);
        // A non-image or an unreadable file keeps its type icon.
        if (thumbnail.isNull())
            return;
        // The guard is read on the main thread only: the tray may be gone by the time this runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, thumbnail] {
                if (self)
                    self->applyPreview(id, thumbnail);
            },
            Qt::QueuedConnection);
    });
}

void FileTray::applyPreview(const QUuid &id, const QImage &thumbnail)
{
    // Thumbnails of a large drop arrive by the hundred: the ones waiting together are one change.
    m_arrivedPreviews.append({id, thumbnail});
    // The first arrival queues one applyPreviews() call. Later arrivals join the list until that
    // call runs.
    if (m_arrivedPreviews.size() == 1)
        QMetaObject::invokeMethod(this, &FileTray::applyPreviews, Qt::QueuedConnection);
}

void FileTray::applyPreviews()
{
    const QList<std::pair<QUuid, QImage>> arrived = std::exchange(m_arrivedPreviews, {});
    QHash<QUuid, qsizetype> rows;
    // An index from id to row, so each thumbnail finds its item without a search. Thumbnails for
    // items removed in the meantime are skipped.
    for (qsizetype i = 0; i < m_items.size(); ++i)
        rows.insert(m_items[i].id, i);
    QList<QUuid> applied;
    for (const auto &[id, thumbnail] : arrived) {
        const auto row = rows.constFind(id);
        if (row == rows.constEnd())
            continue;
        Item &item = m_items[*row];
        item.icon = thumbnail;
        item.isPreview = true;
        applied << id;
    }
    if (applied.isEmpty())
        return;
    // All the previews in the batch are announced with one itemsChanged(), followed by one
    // previewLoaded() per id.
    Q_EMIT itemsChanged();
    for (const QUuid &id : std::as_const(applied))
        Q_EMIT previewLoaded(id);
}
