#pragma once

#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/StackLayout.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class NotchModel;
struct NotchLockStackItem;

// How the two stacks move between the pictures StackLayout draws: the lock-screen stack springs
// (response 0.5 s, damping 0.84) when it expands or its cards change, a card arriving on it grows
// from 94 % at its top while it fades in and drops 56 pt into place, a leaving one fades out; its
// top follows a critically damped spring of 0.35 s. The desk column springs like the lock stack
// when it expands and eases out over 0.22 s when its cards change.
//
// One per notch model (`of`), created before the model's cards change so that every change is
// stamped with the model's clock: the pictures are functions of the frame time, and a renderer
// drawing one frame at a given time draws what a running notch shows then. Each change keeps the
// model's frames coming until it has settled. Main thread only.
class StackMotion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("One per notch model: NotchLayers.stacks")

    // The cards the lock-screen stack draws, front first, then the ones fading out (entry ids).
    Q_PROPERTY(QStringList lockKeys READ lockKeys NOTIFY lockKeysChanged)
    // The same for the desk column, nearest first.
    Q_PROPERTY(QStringList deskKeys READ deskKeys NOTIFY deskKeysChanged)
    // The desk column shows something: it is expanded or still closing (collapsed, its cards are
    // invisible and need no views).
    Q_PROPERTY(bool deskShown READ deskShown NOTIFY deskShownChanged)

public:
    enum class Curve {
        stackSpring, // the stacks' expand and the lock stack's card changes: 0.5 s, damping 0.84
        deskEase,    // the desk column's card changes: ease-out, 0.22 s
        topSpring,   // the lock stack's top: 0.35 s, damping 1
    };

    // 0 → 1 over `elapsed` seconds of a change (a spring may pass 1 on its way).
    static double progress(Curve curve, double elapsed);
    // The time a change takes to settle.
    static double duration(Curve curve);
    // The ease-out timing curve (0, 0, 0.58, 1) at x in 0 … 1.
    static double easeOut(double x);
    // a → b by t (frames, scales, dimming, outline and opacity; clicks and order from b).
    static StackCardLook mix(const StackCardLook &a, const StackCardLook &b, double t);
    // A lock card `t` into its arrival: grown from 94 % at its top, faded in, dropped 56 pt.
    static StackCardLook arriving(StackCardLook look, double t);

    static StackMotion *of(NotchModel *model);

    // Drops fully faded cards and follows the lock stack's top; the root view calls it per frame.
    void advance(double time);

    Q_INVOKABLE QVariant notification(const QString &key) const;
    // The look of a lock-stack card at `time`.
    Q_INVOKABLE StackCardLook lockLook(const QString &key, double time, bool textHidden) const;
    // The "+N altre" badge's opacity: it fades with the expansion.
    Q_INVOKABLE double lockBadgeOpacity(double time) const;
    Q_INVOKABLE double lockTop(double time) const;
    // The look of a desk card at `time` under the front card `front` drawn at `scale`.
    Q_INVOKABLE StackCardLook deskLook(const QString &key, double time, const QRectF &front, double scale) const;
    // How much of the leaving card shows: it fades out over the 0.22 s ease-out while the desk
    // column opens and back in when it closes (1: fully).
    Q_INVOKABLE double behindShown(double time) const;
    // The entry's place in the model's desk stack; -1 once it has left.
    Q_INVOKABLE int deskIndex(const QString &key) const;

    QStringList lockKeys() const;
    QStringList deskKeys() const;
    bool deskShown() const { return m_deskShown; }

Q_SIGNALS:
    void lockKeysChanged();
    void deskKeysChanged();
    void deskShownChanged();

private:
    // One animated number: from → to along a curve since `start`.
    struct Motion
    {
        double from = 0;
        double to = 0;
        double start = 0;
        Curve curve = Curve::stackSpring;
        double value(double time) const;
        void retarget(double target, double now);
    };
    struct Entry
    {
        QString key;
        NotchNotification notification;
        Motion slot;                   // the place in the stack, 0 for the front
        double arrived = -1e12;        // when it joined (long ago for the first ones)
        std::optional<double> leftAt;  // when it left: it fades out from its last place
    };
    struct Track
    {
        QList<Entry> entries;
        Motion expansion; // 0 collapsed, 1 expanded
        Curve itemCurve = Curve::stackSpring;
    };

    explicit StackMotion(NotchModel *model);
    void follow(Track &track, const QList<NotchLockStackItem> &items, double now);
    void expand(Track &track, bool expanded, double now);
    void keepFrames(double seconds);
    void updateDeskShown(double time);
    const Entry *find(const Track &track, const QString &key) const;
    static bool prune(Track &track, double time);
    static StackCardLook absent();

    QPointer<NotchModel> m_model;
    Track m_lock;
    Track m_desk;
    Motion m_top;
    Motion m_behindShown{1, 1, 0, Curve::deskEase};
    bool m_topKnown = false;
    bool m_following = false; // changes seen from now on animate and keep frames coming
    bool m_deskShown = false;
};
