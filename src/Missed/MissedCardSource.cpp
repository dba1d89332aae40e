/*
 * Serves the missed-notification views from one process-wide object: QML gets the same singleton
 * the model's owner attaches to. The views read display rows as variant maps and send row actions
 * back by id text. Entry points reach the list through the weakly held model and its missed list
 * cast to MissedNotifications, and they do nothing when either is missing. clearAll is the
 * exception, working through the model alone. Clicking and toggling share one expand path, which
 * decides between unfolding and opening from the list's toggle result.
 */
#include "Missed/MissedCardSource.h"

#include "Missed/MissedNotifications.h"
#include "Missed/MissedViewRules.h"
#include "Notch/Core/NotchModel.h"
#include "Notch/Views/CardTextMasking.h"

#include <QQmlEngine>

namespace {

// Text that does not parse as a UUID gives the null UUID.
QUuid missedSourceId(const QString &text)
{
    return QUuid::fromString(text);
}

} // namespace

MissedCardSource &MissedCardSource::shared()
{
    // Allocated once and never deleted; create marks it C++-owned so the QML engine does not
    // delete it either.
    static MissedCardSource *source = new MissedCardSource;
    return *source;
}

MissedCardSource *MissedCardSource::create(QQmlEngine *, QJSEngine *)
{
    QQmlEngine::setObjectOwnership(&shared(), QQmlEngine::CppOwnership);
    return &shared();
}

void MissedCardSource::attach(NotchModel *model)
{
    m_model = model;
    // The returned motion is discarded: the call only makes sure the model has one from attach on.
    MissedMotion::of(model);
    Q_EMIT attached();
}

MissedNotifications *MissedCardSource::missed() const
{
    return m_model ? dynamic_cast<MissedNotifications *>(&m_model->missed()) : nullptr;
}

QVariantList MissedCardSource::rows(double t) const
{
    MissedNotifications *list = missed();
    if (!list)
        return {};
    const CardTextMasking &masking = CardTextMasking::shared();
    const QList<MissedNotifications::DisplayRow> display = list->displayRows(t);
    QVariantList rows;
    rows.reserve(display.size());
    for (qsizetype i = 0; i < display.size(); ++i) {
        const MissedNotifications::DisplayRow &row = display[i];
        const MissedEntry &entry = row.item;
        // While a row is moving (progress below 1), it shows as expanded when its extra is
        // positive; once settled, only the list's expanded id decides. Earlier messages are built
        // only for expanded rows.
        const bool expanded = row.progress < 1 ? row.extra > 0 : list->expandedID() == entry.id;
        QVariantList earlier;
        if (expanded) {
            const QList<StackMessage> messages = entry.earlierMessages();
            for (const StackMessage &message : messages) {
                earlier.append(QVariantMap{
                    {QStringLiteral("text"),
                     MissedViewRules::bubbleText(message.title, message.body, message.title != entry.title)},
                    {QStringLiteral("time"), MissedViewRules::relativeTime(message.date.seconds(), t)},
                    {QStringLiteral("entry"), entry.id.toString(QUuid::WithoutBraces)},
                });
            }
        }
        rows.append(QVariantMap{
            {QStringLiteral("id"), entry.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("title"), masking.maskedTitle(entry.title)},
            {QStringLiteral("body"), MissedViewRules::rowDetail(entry.body, entry.appName)},
            {QStringLiteral("time"), MissedViewRules::relativeTime(entry.date.seconds(), t)},
            {QStringLiteral("count"), entry.count},
            {QStringLiteral("progress"), row.progress},
            {QStringLiteral("extra"), row.extra},
            {QStringLiteral("expanded"), expanded},
            {QStringLiteral("canExpand"), entry.canExpand()},
            {QStringLiteral("clearance"), MissedViewRules::rowTrailingClearance(entry.canExpand(), entry.count)},
            {QStringLiteral("divider"), i < display.size() - 1},
            {QStringLiteral("card"), QVariant::fromValue(list->notification(entry))},
            {QStringLiteral("earlier"), earlier},
        });
    }
    return rows;
}

void MissedCardSource::expand(const QUuid &id, bool orOpen)
{
    MissedNotifications *list = missed();
    if (!list)
        return;
    // A false result from toggleExpanded opens the entry only with orOpen; toggle passes false, so
    // the chevron never opens.
    if (!list->toggleExpanded(id) && orOpen)
        open(id.toString(QUuid::WithoutBraces));
}

void MissedCardSource::rowClicked(const QString &idText)
{
    MissedNotifications *list = missed();
    const QUuid id = missedSourceId(idText);
    const std::optional<MissedEntry> entry = list ? list->item(id) : std::nullopt;
    if (!entry)
        return;
    // A row that cannot expand, or is already the expanded one, opens instead of folding.
    if (entry->canExpand() && list->expandedID() != id)
        expand(id, true);
    else
        open(idText);
}

void MissedCardSource::toggle(const QString &id)
{
    expand(missedSourceId(id), false);
}

void MissedCardSource::open(const QString &idText)
{
    MissedNotifications *list = missed();
    if (!list || !m_model)
        return;
    // Opens only when the list yields a reopen item for the id; the model does the opening.
    if (const std::optional<MissedList::Item> item = list->reopenItem(missedSourceId(idText)))
        m_model->openMissedItem(*item);
}

void MissedCardSource::remove(const QString &id)
{
    if (MissedNotifications *list = missed())
        list->remove(missedSourceId(id));
}

void MissedCardSource::clearAll()
{
    // Goes through the model, not missed(), so it works even when the model's list is not a
    // MissedNotifications.
    if (m_model)
        m_model->clearMissed();
}
