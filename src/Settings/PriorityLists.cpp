#include "Settings/PriorityLists.h"

#include "Notch/Core/AppPriority.h"
#include "Settings/PriorityMoves.h"

namespace {

struct PriorityLiveLook
{
    const char *id;
    const char *glyph;
    const char *tint;
};

const PriorityLiveLook kPriorityLiveLooks[] = {
    {"meeting", "video.fill", "ink"},     {"pomodoro", "timer", "#ff9500"}, {"media", "music.note", "#ff2d55"},
    {"ai.claude", "sparkles", "#ff9500"}, {"ai.codex", "sparkles", "#af52de"},
};

} // namespace

PriorityLists::PriorityLists(QObject *parent) : QObject(parent)
{
    connect(&priority(), &AppPriority::notificationAppsChanged, this, &PriorityLists::appRowsChanged);
    connect(&priority(), &AppPriority::liveOrderChanged, this, &PriorityLists::liveRowsChanged);
}

AppPriority &PriorityLists::priority() const
{
    return AppPriority::shared();
}

QVariantList PriorityLists::appRows() const
{
    QVariantList rows;
    for (const AppPriorityEntry &entry : priority().apps())
        rows << QVariantMap{{QStringLiteral("id"), entry.id},
                            {QStringLiteral("title"), entry.name},
                            {QStringLiteral("icon"), QVariant::fromValue(priority().appIcon(entry.id))}};
    return rows;
}

QVariantList PriorityLists::liveRows() const
{
    QVariantList rows;
    for (const QString &id : priority().liveOrder()) {
        QString glyph = QStringLiteral("sparkles");
        QString tint = QStringLiteral("#8e8e93");
        for (const PriorityLiveLook &look : kPriorityLiveLooks)
            if (id == QLatin1String(look.id)) {
                glyph = QString::fromLatin1(look.glyph);
                tint = QString::fromLatin1(look.tint);
            }
        rows << QVariantMap{{QStringLiteral("id"), id},
                            {QStringLiteral("title"), AppPriority::liveTabTitle(id)},
                            {QStringLiteral("glyph"), glyph},
                            {QStringLiteral("tint"), tint}};
    }
    return rows;
}

void PriorityLists::moveApp(int from, int to)
{
    PriorityMoves::moveApp(priority(), from, to);
}

void PriorityLists::moveLiveTab(int from, int to)
{
    PriorityMoves::moveLiveTab(priority(), from, to);
}
