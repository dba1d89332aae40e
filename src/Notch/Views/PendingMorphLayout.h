#pragma once

#include "Notch/Views/CardLayout.h"
#include "Notch/Views/NotificationCardLayout.h"

#include <QPointF>
#include <QtQml/qqmlregistration.h>

// The geometry of the placeholder-to-card morph for one progress value: a placeholder
// (progress 0) is a 26 pt icon with a spinner in the middle of the small notch; at progress 1
// the icon is 42 pt on the card's icon column and the text is fully in. Every value follows
// the progress exactly, so the view needs no implicit animation.
//
// As a card layout it takes placeholder, pendingCount and stackCount from its card, and the
// progress from the render values (progressFor); the setters below serve checks of the maths.
class PendingMorphLayout : public CardLayout
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Card layouts are made by the front-card switch")

    // The rules of the text column that fades in (the notification card's own).
    Q_PROPERTY(NotificationCardLayout *text READ text CONSTANT)

    // Inputs.
    // Morph progress, 0 (placeholder) to 1 (card); clamped.
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY inputsChanged)
    // The record is still a placeholder (it has a pending key): no text yet.
    Q_PROPERTY(bool placeholder READ placeholder WRITE setPlaceholder NOTIFY inputsChanged)
    // Notifications the placeholder stands for.
    Q_PROPERTY(int pendingCount READ pendingCount WRITE setPendingCount NOTIFY inputsChanged)
    // Messages folded into the card.
    Q_PROPERTY(int stackCount READ stackCount WRITE setStackCount NOTIFY inputsChanged)

    // Outputs.
    // Spinner opacity: fades out over the first 30 % of the morph.
    Q_PROPERTY(double spinnerOpacity READ spinnerOpacity NOTIFY inputsChanged)
    Q_PROPERTY(bool showsSpinner READ showsSpinner NOTIFY inputsChanged)
    // The text row exists once the text has arrived.
    Q_PROPERTY(bool showsText READ showsText NOTIFY inputsChanged)
    // Text row opacity: fades in between progress 0.35 and 0.85.
    Q_PROPERTY(double textOpacity READ textOpacity NOTIFY inputsChanged)
    // Text row shift to the right, in points (10 at the start, 0 at the end).
    Q_PROPERTY(double textOffset READ textOffset NOTIFY inputsChanged)
    // Icon side in points (26 to 42) and its scale of the 42 pt frame.
    Q_PROPERTY(double iconSide READ iconSide NOTIFY inputsChanged)
    Q_PROPERTY(double iconScale READ iconScale NOTIFY inputsChanged)
    // Horizontal shift of the icon group from the card's centre, in points (0 to −151).
    Q_PROPERTY(double groupOffset READ groupOffset NOTIFY inputsChanged)
    // The count the badge shows: pending count on a placeholder, stack count on a card.
    Q_PROPERTY(int badgeCount READ badgeCount NOTIFY inputsChanged)
    Q_PROPERTY(bool showsBadge READ showsBadge NOTIFY inputsChanged)
    Q_PROPERTY(double badgeScale READ badgeScale NOTIFY inputsChanged)
    // Badge centre offset from the icon group's centre, in points (y up is negative).
    Q_PROPERTY(QPointF badgeOffset READ badgeOffset NOTIFY inputsChanged)

public:
    explicit PendingMorphLayout(QObject *parent = nullptr);

    // x² (3 − 2x) of x clamped to 0 … 1.
    static double smooth(double x);
    // The morph progress the front card shows: 0 for a placeholder, 1 while retracting, else
    // the blob's widening from 54 pt to 380 pt mapped to 0 … 1.
    Q_INVOKABLE static double progressFor(bool placeholder, bool retracting, double blobWidth);
    // The spinner arc at frame time `t` (seconds since the reference date): the trimmed end of
    // the arc (0.10 to 0.34 of the circle every 1.8 s) and its rotation in degrees (one turn
    // every 0.9 s, starting at the top).
    Q_INVOKABLE static double spinnerArcEnd(double t);
    Q_INVOKABLE static double spinnerRotation(double t);

    NotificationCardLayout *text() const { return m_text; }
    double progress() const { return m_progress; }
    void setProgress(double progress);
    bool placeholder() const { return m_placeholder; }
    void setPlaceholder(bool placeholder);
    int pendingCount() const { return m_pendingCount; }
    void setPendingCount(int count);
    int stackCount() const { return m_stackCount; }
    void setStackCount(int count);

    double spinnerOpacity() const;
    bool showsSpinner() const { return spinnerOpacity() > 0.001; }
    bool showsText() const { return !m_placeholder; }
    double textOpacity() const;
    double textOffset() const { return (1 - textOpacity()) * 10; }
    double iconSide() const { return 16 * m_progress + 26; }
    double iconScale() const { return iconSide() / 42; }
    double groupOffset() const { return -151 * m_progress; }
    int badgeCount() const { return m_placeholder ? m_pendingCount : m_stackCount; }
    bool showsBadge() const { return badgeCount() >= 2; }
    double badgeScale() const { return (5 + m_progress) / 6; }
    QPointF badgeOffset() const { return {13 + 6 * m_progress, -13 - 5 * m_progress}; }

Q_SIGNALS:
    void inputsChanged();

protected:
    void refresh() override;
    void followShape() override;

private:
    NotificationCardLayout *m_text;
    double m_progress = 0;
    bool m_placeholder = true;
    int m_pendingCount = 1;
    int m_stackCount = 1;
};
