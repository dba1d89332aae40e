#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QUrl>
#include <QVariantList>
#include <optional>

class Defaults;
class FileTray;
class NotchModel;
class QMimeData;

// Files dragged onto the notch: lights the drop zone, opens the tray card while a drag hovers
// there, and on the drop adds the dragged files to the tray. The root view's drop area hands it
// every drop callback with the drag's data.
//
// Contract: main thread. "trayDropOnNotch" (true when missing or not a Bool) is read on every
// validation; while it is off, drops are taken only while the tray card is wanted. The tray's own
// pile is never taken back. Locations are in the root view's coordinates. A drop's files are
// looked at on a worker and added as one change once that is done; files that no longer exist
// are left out. A drop that would pass FileTray::maximumFiles is refused whole, with a note. A
// drag that offers an image or a PDF without a file is saved as a new file in the tray's folder
// (else Downloads, else the tray's private work folder) and that file is added; contents larger
// than `maximumDroppedContentsBytes` are refused with a note.
class TrayDropDelegate : public QObject
{
    Q_OBJECT

public:
    enum class Proposal { copy, forbidden };
    Q_ENUM(Proposal)

    static constexpr qint64 maximumDroppedContentsBytes = 32 * 1024 * 1024;

    TrayDropDelegate(NotchModel &model, FileTray &tray, Defaults &defaults, QObject *parent = nullptr);

    bool validate(const QMimeData &data) const;
    void entered(QPointF location);
    Proposal updated(QPointF location);
    void exited();
    bool perform(QPointF location, const QMimeData &data);

    // The same for a QML drop area, which hands over the drag's URLs and text.
    Q_INVOKABLE bool validateUrls(const QVariantList &urls, const QString &text = {}) const;
    Q_INVOKABLE void enteredAt(double x, double y) { entered(QPointF(x, y)); }
    Q_INVOKABLE bool updatedAt(double x, double y) { return updated(QPointF(x, y)) == Proposal::copy; }
    Q_INVOKABLE void exitedZone() { exited(); }
    Q_INVOKABLE bool performUrls(double x, double y, const QVariantList &urls, const QString &text = {});

    // The drag's file URLs, in order; the second road reads file URLs given as text lines.
    static QList<QUrl> fileUrls(const QMimeData &data);
    static QList<QUrl> textFileUrls(const QMimeData &data);

private:
    bool targetTest(QPointF location);
    bool takeFiles(const QList<QUrl> &files, bool tap);
    std::optional<QUrl> saveContents(const QMimeData &data) const;
    void logTray() const;

    NotchModel &m_model;
    FileTray &m_tray;
    Defaults &m_defaults;
};
