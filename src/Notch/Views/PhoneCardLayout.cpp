/*
 * Turns the current phone notification into the values the phone card's view binds to. refresh
 * copies the card's phone record, id and posting time. Each getter works its value out on every
 * read through info(), which asks PhoneCard using the shared device-card feed. freeze snapshots
 * the picture, symbol and title, and those reads return the snapshot until a card with another id
 * arrives. Every change is announced by the one changed signal.
 */
#include "Notch/Views/PhoneCardLayout.h"

#include "Notch/Views/DeviceCardFeed.h"
#include "Notch/Views/MacBatteryCardLayout.h"
#include "Notch/Views/PhoneCard.h"

PhoneCardLayout::PhoneCardLayout(QObject *parent) : CardLayout(parent)
{
    // A feed update only re-emits for a non-demo Apple phone; before any card is read, or for any
    // other card, the feed is ignored.
    connect(&DeviceCardFeed::shared(), &DeviceCardFeed::phonesChanged, this, [this] {
        if (m_phone && !m_phone->isDemo && m_phone->device.isApple)
            Q_EMIT changed();
    });
}

void PhoneCardLayout::refresh()
{
    const NotchNotification &n = card();
    // The same card again (a refreshed record) keeps what was frozen; another card starts afresh.
    if (n.id() != m_cardId)
        m_frozen = false;
    // The id is stored after the comparison, so the next refresh can tell a refreshed record of
    // this card from a new card.
    m_cardId = n.id();
    m_phone = n.phone;
    m_postedAt = n.date.seconds();
    Q_EMIT changed();
}

std::optional<PhoneInfo> PhoneCardLayout::info() const
{
    if (!m_phone)
        return std::nullopt;
    // Nothing is cached: each call re-reads the feed, so every getter sees its current state.
    return PhoneCard::cardInfo(*m_phone, DeviceCardFeed::shared());
}

void PhoneCardLayout::freeze()
{
    // A second freeze keeps the first snapshot, and with no phone there is nothing to capture.
    if (!m_phone || m_frozen)
        return;
    // The snapshot is taken before m_frozen is set, so these calls still work out live values
    // instead of returning the empty frozen fields.
    m_frozenPicture = picture();
    m_frozenSymbol = symbol();
    m_frozenTitle = title();
    m_frozen = true;
    Q_EMIT changed();
}

QString PhoneCardLayout::title() const
{
    if (m_frozen)
        return m_frozenTitle;
    return m_phone ? PhoneCard::title(*m_phone, info()) : QString();
}

QString PhoneCardLayout::statusText() const
{
    return m_phone ? PhoneCard::status(*m_phone, info()).text : QString();
}

QColor PhoneCardLayout::statusColor() const
{
    // With no phone the tone falls back to neutral.
    return PhoneCard::toneColor(m_phone ? PhoneCard::status(*m_phone, info()).tone : PhoneCard::Tone::neutral);
}

QColor PhoneCardLayout::statusTextColor() const
{
    // Only an orange status tints the text; green and neutral both give the neutral colour.
    const bool orange = m_phone && PhoneCard::status(*m_phone, info()).tone == PhoneCard::Tone::orange;
    return PhoneCard::toneColor(orange ? PhoneCard::Tone::orange : PhoneCard::Tone::neutral);
}

bool PhoneCardLayout::hasLevel() const
{
    const std::optional<PhoneInfo> current = info();
    return current && current->level;
}

int PhoneCardLayout::level() const
{
    const std::optional<PhoneInfo> current = info();
    // This is 0 when there is no information or no level; hasLevel tells the view whether to show
    // it.
    return current && current->level ? *current->level : 0;
}

bool PhoneCardLayout::charging() const
{
    return PhoneCard::charging(info());
}

QColor PhoneCardLayout::batteryTint() const
{
    return PhoneCard::batteryTint(level(), charging());
}

QImage PhoneCardLayout::picture() const
{
    if (m_frozen)
        return m_frozenPicture;
    return m_phone ? PhoneCard::picture(*m_phone, info()).value_or(QImage()) : QImage();
}

QString PhoneCardLayout::symbol() const
{
    if (m_frozen)
        return m_frozenSymbol;
    return m_phone ? PhoneCard::symbol(*m_phone, info()).value_or(QString()) : QString();
}

double PhoneCardLayout::fillWidth(double level)
{
    // Defers to the Mac battery card so both battery glyphs fill by the same rule.
    return MacBatteryCardLayout::fillWidth(level);
}
