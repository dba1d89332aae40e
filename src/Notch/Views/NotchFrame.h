#pragma once

#include "Notch/Core/NotchModel.h"
#include "Notch/Core/NotchRenderState.h"
#include "Notch/Views/CardRender.h"
#include "Notch/Views/NotchBlobShape.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// One frame of the notch root view: asks the model for the frame's render state and works out
// what the root view and its front card group draw from it — the frame schedule, the blob's
// shader arguments, and the size, clip and placement of the front card. The rules live here;
// NotchRootView.qml only binds to them.
class NotchFrame : public QObject
{
    Q_OBJECT
    QML_ELEMENT

    // The notch model drawn; the frame follows its observed changes.
    Q_PROPERTY(NotchModel *model READ model WRITE setModel NOTIFY modelChanged)

    // Frame schedule: draw every display frame while something moves, four a second while only
    // a media or meeting card shows, not at all otherwise.
    Q_PROPERTY(bool needsFrames READ needsFrames NOTIFY scheduleChanged)
    Q_PROPERTY(bool slowFrames READ slowFrames NOTIFY scheduleChanged)
    // Shortest time between two frames, in seconds (0 or 0.25).
    Q_PROPERTY(double minimumInterval READ minimumInterval NOTIFY scheduleChanged)

    // The frame time (seconds since the reference date) and its render state.
    Q_PROPERTY(double time READ time NOTIFY frameChanged)
    Q_PROPERTY(NotchRenderState renderState READ renderState NOTIFY frameChanged)
    // The panel content: the panel's width by its height plus the lock layout's extra height.
    Q_PROPERTY(QSizeF panelSize READ panelSize NOTIFY frameChanged)
    // The card blob as the shader gets it: zero size while a live swap draws both cards.
    Q_PROPERTY(QRectF shaderBlobRect READ shaderBlobRect NOTIFY frameChanged)
    // Three quarters of a device pixel, in points: the blob's antialiased edge.
    Q_PROPERTY(double edgeWidth READ edgeWidth NOTIFY frameChanged)
    // 0 while the tray card is current (it does not melt into the notch), else 1.
    Q_PROPERTY(double cardMelt READ cardMelt NOTIFY frameChanged)

    // The front card group, present while the model has a current card.
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY cardChanged)
    // The current card, valid while `hasCard`. Changes only when the model's current card does,
    // so card views aren't rebuilt per frame.
    Q_PROPERTY(NotchNotification card READ card NOTIFY cardChanged)
    // The card's outer size; its content is laid out at this size and shown through the blob.
    Q_PROPERTY(QSizeF cardSize READ cardSize NOTIFY frameChanged)
    // The clip frame in panel points: the blob grown by the card's edge on every side.
    Q_PROPERTY(QRectF cardClip READ cardClip NOTIFY frameChanged)
    Q_PROPERTY(double clipRadius READ clipRadius NOTIFY frameChanged)
    // Reference radius of the clip's NotchCardShape (half the blob's shorter side, plus the edge).
    Q_PROPERTY(double clipHalf READ clipHalf NOTIFY frameChanged)
    // The content hangs from the top of the clip frame rather than being centred in it.
    Q_PROPERTY(bool cardTop READ cardTop NOTIFY frameChanged)
    Q_PROPERTY(double cardOpacity READ cardOpacity NOTIFY frameChanged)
    Q_PROPERTY(double cardScale READ cardScale NOTIFY frameChanged)
    // The model's phase is retracting.
    Q_PROPERTY(bool retracting READ retracting NOTIFY frameChanged)
    // The HUD layer: present while the HUD is visible and its shape has a size.
    Q_PROPERTY(bool hasHUD READ hasHUD NOTIFY frameChanged)
    // The HUD card's natural frame, its fade scale (0.92 … 1 with the opacity), the stretch of
    // a ring pulled wider or taller than its frame, and the clip's corner radius.
    Q_PROPERTY(QSizeF hudExtent READ hudExtent NOTIFY frameChanged)
    Q_PROPERTY(double hudFadeScale READ hudFadeScale NOTIFY frameChanged)
    Q_PROPERTY(double hudStretchX READ hudStretchX NOTIFY frameChanged)
    Q_PROPERTY(double hudStretchY READ hudStretchY NOTIFY frameChanged)
    Q_PROPERTY(double hudClipRadius READ hudClipRadius NOTIFY frameChanged)
    // The discard dot over a card pulled away: present once the squeeze passes 0.35; how far it
    // has grown in, and its opacity (fading in, then out with the poof).
    Q_PROPERTY(bool hasDiscardDot READ hasDiscardDot NOTIFY frameChanged)
    Q_PROPERTY(double discardAppear READ discardAppear NOTIFY frameChanged)
    Q_PROPERTY(double discardDotOpacity READ discardDotOpacity NOTIFY frameChanged)
    // The render values the front card view draws with (written every frame).
    Q_PROPERTY(CardRender *cardRender READ cardRender CONSTANT)
    // The "quillanthor.notch.frame" debug lines are on: the root view reports its frames.
    Q_PROPERTY(bool logsFrames READ logsFrames CONSTANT)

public:
    struct ScheduleInputs
    {
        bool isAnimating = false;
        bool isOrbiting = false;
        NotchHUD::Phase hudPhase = NotchHUD::Phase::hidden;
        NotchHUD::Kind hudKind = NotchHUD::Kind::volume;
        bool isLocked = false;
        NotchModel::Phase phase = NotchModel::Phase::idle;
        std::optional<NotchNotification::Kind> currentKind;
        bool liveSwap = false;
    };
    struct Schedule
    {
        bool needsFrames = false;
        bool slow = false;
        bool operator==(const Schedule &) const = default;
    };
    struct Placement
    {
        double edge = 0;   // the content overhangs the blob by this on every side
        bool top = false;  // hangs from the top instead of being centred
        QRectF clip;       // the clip frame, centred on the blob
        double radius = 0; // the clip's corner radius
        double half = 0;   // the clip shape's reference radius: a capsule at radius = half
    };

    struct HUDPlacement
    {
        bool present = false;
        double fadeScale = 1;
        double stretchX = 1;
        double stretchY = 1;
        double clipRadius = 0;
    };

    struct DiscardDotPlacement
    {
        bool present = false;
        double appear = 0;
        double opacity = 0;
    };

    explicit NotchFrame(QObject *parent = nullptr);

    static DiscardDotPlacement placeDiscardDot(const NotchRenderState &state);

    // How the HUD card sits in the frame's HUD shape: `extent` is its natural size.
    static HUDPlacement placeHUD(const NotchRenderState &state, QSizeF extent, bool usesRing);

    static Schedule schedule(const ScheduleInputs &inputs);
    // Where the front card's content sits for the frame's blob: `replying` is the card being
    // answered, `contentHeight` the height of its content.
    static Placement place(const NotchNotification &card, bool replying, double contentHeight, const QRectF &blob,
                           double blobRadius);

    // Evaluates the frame at `time` (seconds since the reference date).
    Q_INVOKABLE void advance(double time);
    // Evaluates the frame at the scheduler's clock now.
    Q_INVOKABLE void refresh();
    // A frame of the window reached the screen: logs the first one that shows a new card, and
    // when the card starts to move and when it stands still again on screen.
    Q_INVOKABLE void frameShown();
    // The card's gestures, handed to the model.
    Q_INVOKABLE void tap();
    Q_INVOKABLE void dragChanged(double dy);
    Q_INVOKABLE void dragEnded(double dy);

    NotchModel *model() const { return m_model; }
    void setModel(NotchModel *model);
    bool needsFrames() const { return m_schedule.needsFrames; }
    bool slowFrames() const { return m_schedule.slow; }
    double minimumInterval() const { return m_schedule.slow ? 0.25 : 0; }
    double time() const { return m_time; }
    NotchRenderState renderState() const { return m_state; }
    QSizeF panelSize() const { return m_panelSize; }
    QRectF shaderBlobRect() const { return m_shaderBlobRect; }
    double edgeWidth() const { return m_edgeWidth; }
    double cardMelt() const { return m_cardMelt; }
    // The blob shader's arguments of this frame.
    NotchBlobArgs blobArgs() const;
    bool hasCard() const { return m_card.has_value(); }
    NotchNotification card() const;
    QSizeF cardSize() const { return m_cardSize; }
    QRectF cardClip() const { return m_placement.clip; }
    double clipRadius() const { return m_placement.radius; }
    double clipHalf() const { return m_placement.half; }
    bool cardTop() const { return m_placement.top; }
    double cardOpacity() const { return m_cardOpacity; }
    double cardScale() const { return m_state.contentScale; }
    bool retracting() const { return m_retracting; }
    CardRender *cardRender() const { return m_cardRender; }
    bool hasDiscardDot() const { return m_discardDot.present; }
    double discardAppear() const { return m_discardDot.appear; }
    double discardDotOpacity() const { return m_discardDot.opacity; }
    bool hasHUD() const { return m_hud.present; }
    QSizeF hudExtent() const { return m_hudExtent; }
    double hudFadeScale() const { return m_hud.fadeScale; }
    double hudStretchX() const { return m_hud.stretchX; }
    double hudStretchY() const { return m_hud.stretchY; }
    double hudClipRadius() const { return m_hud.clipRadius; }
    static bool logsFrames();

Q_SIGNALS:
    void modelChanged();
    void scheduleChanged();
    void frameChanged();
    void cardChanged();

private:
    void updateSchedule();
    void updateCard();

    QPointer<NotchModel> m_model;
    QList<QMetaObject::Connection> m_connections;
    Schedule m_schedule;
    double m_time = 0;
    NotchRenderState m_state;
    QSizeF m_panelSize;
    QRectF m_shaderBlobRect;
    double m_edgeWidth = 0.75;
    double m_cardMelt = 1;
    std::optional<NotchNotification> m_card;
    QSizeF m_cardSize;
    Placement m_placement;
    double m_cardOpacity = 0;
    bool m_retracting = false;
    CardRender *m_cardRender;
    // The card whose first frame was logged.
    QUuid m_framedCard;
    // The card's springs moved in a frame since the last rest was logged; frames shown since
    // they stopped.
    bool m_cardMoving = false;
    int m_stillFrames = 0;
    HUDPlacement m_hud;
    DiscardDotPlacement m_discardDot;
    QSizeF m_hudExtent;
};
