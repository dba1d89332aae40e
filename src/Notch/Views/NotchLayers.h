#pragma once

#include "Notch/Core/NotchModel.h"
#include "Notch/Core/NotchNotification.h"
#include "Notch/Views/LiveCardMotion.h"
#include "Notch/Views/StackMotion.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>


// The per-frame values of the layers round the front card: the leaving card, the desk column,
// the live-tab cross-fade and the live-tabs pill. The root view advances it with the frame's
// time; it reads the model and keeps nothing else between frames. The cards it hands on change
// (cardsChanged) only when another card is drawn, so their views are not touched every frame.
class NotchLayers : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(NotchModel *model READ model WRITE setModel NOTIFY modelChanged)
    // How the lock-screen stack and the desk column move (the model's own).
    Q_PROPERTY(StackMotion *stacks READ stacks NOTIFY modelChanged)
    // The leaving card is drawn; its card, its frame values and the size its content is laid out at.
    Q_PROPERTY(bool hasBehind READ hasBehind NOTIFY frameChanged)
    Q_PROPERTY(NotchNotification behind READ behind NOTIFY cardsChanged)
    Q_PROPERTY(BehindCardLook behindLook READ behindLook NOTIFY frameChanged)
    Q_PROPERTY(QSizeF behindSize READ behindSize NOTIFY frameChanged)
    // The desk column is drawn under the front card (the card blob's frame).
    Q_PROPERTY(bool hasDesk READ hasDesk NOTIFY frameChanged)
    Q_PROPERTY(QRectF front READ front NOTIFY frameChanged)
    // A live-tab swap runs: its cards and progress 0 … 1.
    Q_PROPERTY(bool hasSwap READ hasSwap NOTIFY frameChanged)
    Q_PROPERTY(double swapProgress READ swapProgress NOTIFY frameChanged)
    Q_PROPERTY(NotchNotification swapFrom READ swapFrom NOTIFY cardsChanged)
    Q_PROPERTY(NotchNotification swapTo READ swapTo NOTIFY cardsChanged)
    Q_PROPERTY(LiveSwapCardLook swapOut READ swapOut NOTIFY frameChanged)
    Q_PROPERTY(LiveSwapCardLook swapIn READ swapIn NOTIFY frameChanged)
    // The live-tabs pill: its frame, tab ids in order, the selected one and the highlight's place.
    Q_PROPERTY(bool hasPill READ hasPill NOTIFY frameChanged)
    Q_PROPERTY(QRectF pillFrame READ pillFrame NOTIFY frameChanged)
    Q_PROPERTY(QStringList pillTabs READ pillTabs NOTIFY frameChanged)
    Q_PROPERTY(QString pillSelected READ pillSelected NOTIFY frameChanged)
    Q_PROPERTY(double pillPosition READ pillPosition NOTIFY frameChanged)

public:
    explicit NotchLayers(QObject *parent = nullptr);

    Q_INVOKABLE void advance(double time);
    // The desk column's entries (NotchLockStackItem values) and the open action of one of them.
    Q_INVOKABLE QVariantList deskItems() const;
    Q_INVOKABLE void openDeskItem(int index);
    Q_INVOKABLE void selectTab(const QString &tabID);
    // The two records draw the same card: same identity and the same texts, kind and count.
    static bool sameCard(const NotchNotification &a, const NotchNotification &b);

    NotchModel *model() const { return m_model; }
    StackMotion *stacks() const { return m_model ? StackMotion::of(m_model) : nullptr; }
    void setModel(NotchModel *model);
    bool hasBehind() const { return m_hasBehind; }
    NotchNotification behind() const { return m_behind; }
    BehindCardLook behindLook() const { return m_behindLook; }
    QSizeF behindSize() const { return m_behindSize; }
    bool hasDesk() const { return m_hasDesk; }
    QRectF front() const { return m_front; }
    bool hasSwap() const { return m_hasSwap; }
    double swapProgress() const { return m_swapProgress; }
    NotchNotification swapFrom() const { return m_swapFrom; }
    NotchNotification swapTo() const { return m_swapTo; }
    LiveSwapCardLook swapOut() const { return m_swapOut; }
    LiveSwapCardLook swapIn() const { return m_swapIn; }
    bool hasPill() const { return m_hasPill; }
    QRectF pillFrame() const { return m_pillFrame; }
    QStringList pillTabs() const { return m_pillTabs; }
    QString pillSelected() const { return m_pillSelected; }
    double pillPosition() const { return m_pillPosition; }

Q_SIGNALS:
    void modelChanged();
    void cardsChanged();
    void frameChanged();

private:
    QPointer<NotchModel> m_model;
    double m_time = 0;
    bool m_hasBehind = false;
    NotchNotification m_behind;
    BehindCardLook m_behindLook;
    QSizeF m_behindSize;
    bool m_hasDesk = false;
    QRectF m_front;
    bool m_hasSwap = false;
    double m_swapProgress = 0;
    NotchNotification m_swapFrom;
    NotchNotification m_swapTo;
    LiveSwapCardLook m_swapOut;
    LiveSwapCardLook m_swapIn;
    bool m_hasPill = false;
    QRectF m_pillFrame;
    QStringList m_pillTabs;
    QString m_pillSelected;
    double m_pillPosition = 0;
};
