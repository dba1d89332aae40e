#pragma once

#include "Tray/FileTray.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

// The tray card's rules: which face it shows (confirmation, job cover, pile or row), the status
// pill's text, the confirmation's texts, the job view's title and badge and every item's place,
// worked out from the observed FileTray so the card's QML only binds. Every value changes with
// one `changed` signal, after the tray changed.
class TrayCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The tray shown; by default the one attached to the tray card's source.
    Q_PROPERTY(FileTray *tray READ tray WRITE setTray NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    // Sent, moved or copied: the confirmation replaces the content.
    Q_PROPERTY(bool finished READ finished NOTIFY changed)
    // The row is collapsed and a job runs or its result is there: the job view covers the card.
    Q_PROPERTY(bool jobShown READ jobShown NOTIFY changed)
    Q_PROPERTY(bool expanded READ expanded NOTIFY changed)
    Q_PROPERTY(double rowScroll READ rowScroll NOTIFY changed)
    Q_PROPERTY(bool draggingOut READ draggingOut NOTIFY changed)
    // The expanded row is wider than the area: it fades at both ends.
    Q_PROPERTY(bool scrollable READ scrollable NOTIFY changed)
    // The status pill's text; empty: no pill.
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    // Per item, in tray order: id, name, icon (image), isPreview, tilt, scatterX, scatterY,
    // size, fresh (added less than 1 s ago), dropDelay, spin.
    Q_PROPERTY(QVariantList items READ items NOTIFY changed)
    Q_PROPERTY(QString sentTitle READ sentTitle NOTIFY changed)
    Q_PROPERTY(QString sentDetail READ sentDetail NOTIFY changed)
    // The job view: its title, whether a result is there, the result's first output's icon and
    // the count badge ("" below two outputs).
    Q_PROPERTY(QString jobTitle READ jobTitle NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(bool showsResultIcon READ showsResultIcon NOTIFY changed)
    Q_PROPERTY(QImage resultIcon READ resultIcon NOTIFY changed)
    Q_PROPERTY(QString resultBadge READ resultBadge NOTIFY changed)

public:
    // An item is still falling into the pile this long after it was added.
    static constexpr double fallSeconds = 1.0;

    explicit TrayCardModel(QObject *parent = nullptr);

    // The first rule that applies: the send did not start, the send running, the job's title, the note,
    // the drag-out hint; none otherwise.
    static std::optional<QString> statusText(const FileTray &tray);
    static QString sentTitle(FileTray::SendState state, int count);
    static QString sentDetail(FileTray::SendState state, int count);
    static QString jobTitle(const std::optional<TrayJob> &job, const std::optional<TrayResult> &result);
    // The spinner's arc: 4 % of the circle at first, easing out to 80 % after a second.
    Q_INVOKABLE static double spinnerSweep(double seconds);

    // Item i of n in the row on a card of w × h scrolled by `scroll`: its centre.
    Q_INVOKABLE static QPointF rowPosition(double w, double h, int count, int index, double scroll);
    // Item at `depth` in the pile: {x, y, scale, opacity, rotation}.
    Q_INVOKABLE static QVariantMap pile(double w, double h, int depth, double scatterX, double scatterY,
                                        double size, double tilt, bool targeted, bool lifted);
    Q_INVOKABLE static QRectF contentArea(double w, double h);

    FileTray *tray() const { return m_tray; }
    void setTray(FileTray *tray);
    int count() const { return m_tray ? m_tray->count() : 0; }
    bool finished() const;
    bool jobShown() const;
    bool expanded() const { return m_tray && m_tray->isExpanded(); }
    double rowScroll() const { return m_tray ? m_tray->rowScroll() : 0; }
    bool draggingOut() const { return m_tray && m_tray->isDraggingOut(); }
    bool scrollable() const;
    QString statusText() const;
    QVariantList items() const;
    QString sentTitle() const;
    QString sentDetail() const;
    QString jobTitle() const;
    bool hasResult() const { return m_tray && m_tray->result(); }
    bool showsResultIcon() const { return hasResult() && !m_tray->result()->urls.isEmpty(); }
    QImage resultIcon() const;
    QString resultBadge() const;

Q_SIGNALS:
    void changed();

private:
    QPointer<FileTray> m_tray;
    QList<QMetaObject::Connection> m_connections;
};
