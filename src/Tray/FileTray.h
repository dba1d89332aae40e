#pragma once

#include "Support/Date.h"
#include "Support/Scheduler.h"
#include "Tray/TrayJob.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSizeF>
#include <QThreadPool>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

// The outcome of the last finished tray job: what the job view says, the files it made (in the
// job's order) and whether they were saved into the output folder.
struct TrayResult
{
    QString title;
    QList<QUrl> urls;
    bool saved = false;
    bool operator==(const TrayResult &) const = default;
};

// The file tray: an in-memory, ordered pile of the files dropped on the notch (their URLs, an
// icon and the values that give each its look in the pile), the state of the last send or
// drag-out, the toolbar's tool row and running job, a short-lived note and the last job's result.
//
// Contract:
// - Main thread; nothing is persisted and the files themselves are never touched.
// - Every observed field but `items` notifies only when an assigned value differs.
// - resetTool() clears the note, deselects the tool and collapses the row, unless a job runs
//   (then it does nothing). The controller calls it whenever the tray card opens or closes.
// - Thumbnails are made on a worker and applied on the main thread to the item that still has
//   the same id, the ones that arrive together as one change; a tray destroyed meanwhile is left
//   alone.
// - addDropped() looks at the files on a worker (what exists, its type) and adds the whole drop
//   as one change; the tray holds at most `maximumFiles`.
class FileTray : public QObject
{
    Q_OBJECT

    // Number of files in the tray.
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    // SendState as a number: idle 0, sending 1, sent 2, unavailable 3, moved 4, copied 5.
    Q_PROPERTY(int sendState READ sendStateValue NOTIFY sendStateChanged)
    // The note of the status line ("Non riuscito", …); empty when there is none.
    Q_PROPERTY(QString toolNote READ toolNoteText NOTIFY toolNoteChanged)
    // The rows are laid out as a scrollable row instead of the pile.
    Q_PROPERTY(bool isExpanded READ isExpanded NOTIFY isExpandedChanged)
    // Horizontal offset of the expanded row, in points.
    Q_PROPERTY(double rowScroll READ rowScroll NOTIFY rowScrollChanged)
    // The pile is being dragged out of the notch.
    Q_PROPERTY(bool isDraggingOut READ isDraggingOut WRITE setIsDraggingOut NOTIFY isDraggingOutChanged)

public:
    enum class SendState { idle, sending, sent, unavailable, moved, copied };

    struct Item
    {
        QUuid id;
        QUrl url;
        QString name;
        bool isImage = false;
        QImage icon;
        bool isPreview = false;
        double tilt = 0;  // degrees of rotation in the pile
        QSizeF scatter;   // each of -1, 0, 1 points
        double size = 1;  // scale factor
        Date addedAt;
        double dropDelay = 0; // seconds after the batch's first file
        double spin = 1;      // direction of the landing spin
    };

    // Items are 70 points wide with 12-point gaps in a 300-point row.
    static constexpr double rowItemWidth = 70;
    static constexpr double rowGap = 12;
    static constexpr double rowVisibleWidth = 300;
    static constexpr double batchWindow = 0.15;
    static constexpr double batchStep = 0.055;
    static constexpr int batchStepLimit = 10;
    static constexpr double noteSeconds = 3.5;
    static constexpr int previewPoints = 160;
    // A pile larger than this is no pile any more; a drop that would pass it is refused whole.
    static constexpr int maximumFiles = 1000;

    explicit FileTray(Scheduler &scheduler = Scheduler::shared(), QObject *parent = nullptr);
    ~FileTray() override;

    const QList<Item> &items() const { return m_items; }
    int count() const { return int(m_items.size()); }
    QList<QUrl> urls() const;
    int imageCount() const;
    int pdfCount() const;

    void add(const QUrl &url);
    // Adds the files of one drop that still exist, in order, as one change, then calls `done`
    // with how many were added (on the main thread; not when the tray is gone).
    void addDropped(const QList<QUrl> &urls, std::function<void(int added)> done = {});
    // Whether `more` files fit beside the ones held.
    bool hasRoomFor(qsizetype more) const { return more <= maximumFiles - m_items.size(); }
    void remove(const QUuid &id);
    void clear();
    void setExpanded(bool expanded);
    void scrollRow(double delta);
    double maxRowScroll() const;
    virtual void resetTool();
    void showNote(const QString &text);
    // Ends the running job: its outputs (each with the tray file it was made from), or none
    // when the job failed. A job that is not the running one is ignored.
    void finishJob(const std::optional<QList<TrayOutput>> &outputs, const TrayJob &job);

    SendState sendState() const { return m_sendState; }
    int sendStateValue() const { return int(m_sendState); }
    void setSendState(SendState state);
    std::optional<TrayTool> tool() const { return m_tool; }
    void setTool(std::optional<TrayTool> tool);
    std::optional<TrayJob> working() const { return m_working; }
    void setWorking(std::optional<TrayJob> job);
    std::optional<QString> toolNote() const { return m_toolNote; }
    QString toolNoteText() const { return m_toolNote.value_or(QString()); }
    void setToolNote(std::optional<QString> note);
    std::optional<TrayResult> result() const { return m_result; }
    void setResult(std::optional<TrayResult> result);
    bool isExpanded() const { return m_isExpanded; }
    double rowScroll() const { return m_rowScroll; }
    bool isDraggingOut() const { return m_isDraggingOut; }
    void setIsDraggingOut(bool dragging);

    // The delay of the next file of a drop batch (advances the batch).
    double nextDropDelay();

    // The tray's picture of a file: its type's icon from the desktop theme.
    static QImage iconFor(const QString &path);
    // The same for a type name (TrayFiles::contentType()); empty: the generic file icon.
    static QImage iconForType(const QString &type);
    // A thumbnail of an image file, at most `pixels` on its longer side; null when none.
    static QImage thumbnailFor(const QString &path, int pixels);

Q_SIGNALS:
    void itemsChanged();
    void sendStateChanged();
    void toolChanged();
    void workingChanged();
    void toolNoteChanged();
    void resultChanged();
    void isExpandedChanged();
    void rowScrollChanged();
    void isDraggingOutChanged();
    // An item's icon became its thumbnail.
    void previewLoaded(const QUuid &id);

private:
    // What a worker learnt of a dropped file.
    struct Checked
    {
        QUrl url; // standardised
        QString type;
        bool isImage = false;
    };
    static QList<Checked> check(const QList<QUrl> &urls);
    void addChecked(const QList<Checked> &files);
    Item makeItem(const QUrl &url);
    Item makeItem(const Checked &file);
    QImage typeIcon(const QString &type);
    void loadPreview(const Item &item);
    void applyPreview(const QUuid &id, const QImage &thumbnail);
    void applyPreviews();
    void setExpandedNow(bool expanded);
    void setRowScroll(double offset);

    Scheduler &m_scheduler;
    QList<Item> m_items;
    SendState m_sendState = SendState::idle;
    std::optional<TrayTool> m_tool;
    std::optional<TrayJob> m_working;
    std::optional<QString> m_toolNote;
    TimerId m_noteTask = 0;
    std::optional<TrayResult> m_result;
    double m_lastAdd = -1e9; // uptime
    int m_batchIndex = 0;
    bool m_isExpanded = false;
    double m_rowScroll = 0;
    bool m_isDraggingOut = false;
    // Thumbnails are decoded here, off the main thread.
    QThreadPool m_previews;
    // Dropped files are looked at here, one drop after the other.
    QThreadPool m_checks;
    QHash<QString, QImage> m_typeIcons;
    QList<std::pair<QUuid, QImage>> m_arrivedPreviews;
};

// Tests: counts resets; records "tray.resetTool" in `log`.
class RecordingFileTray final : public FileTray
{
public:
    explicit RecordingFileTray(QStringList *log = nullptr) : m_log(log) {}
    void resetTool() override
    {
        ++resets;
        if (m_log)
            *m_log << QStringLiteral("tray.resetTool");
        FileTray::resetTool();
    }

    int resets = 0;

private:
    QStringList *m_log;
};
