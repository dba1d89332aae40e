#include "sim/ScenarioMessageMedia.h"

#include "sim/ScenarioReader.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// A 220-pixel picture in one of three colour pairs, so fanned thumbnails tell apart.
QImage scenarioMediaPicture(int index)
{
    static const QColor pairs[][2] = {{QColor(0xff, 0x9f, 0x43), QColor(0xee, 0x52, 0x53)},
                                      {QColor(0x48, 0xdb, 0xfb), QColor(0x0a, 0xbd, 0xe3)},
                                      {QColor(0x1d, 0xd1, 0xa1), QColor(0x10, 0xac, 0x84)}};
    QImage image(220, 160, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 220, 160);
    gradient.setColorAt(0, pairs[index % 3][0]);
    gradient.setColorAt(1, pairs[index % 3][1]);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor(255, 255, 255, 90));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(150, 50), 24, 24);
    painter.end();
    return image;
}

} // namespace

const QStringList &ScenarioMessageMedia::kindNames()
{
    // In the order of MessageMedia::Kind.
    static const QStringList names = {QStringLiteral("photo"), QStringLiteral("video"), QStringLiteral("gif"),
                                      QStringLiteral("sticker"), QStringLiteral("voice")};
    return names;
}

void ScenarioMessageMedia::read(ScenarioReader &card, std::optional<ScenarioMessageMedia> &out)
{
    std::optional<ScenarioReader> r = card.object(QStringLiteral("messageMedia"));
    if (!r)
        return;
    ScenarioMessageMedia media;
    r->string(QStringLiteral("kind"), media.kind);
    if (r->ok() && !kindNames().contains(media.kind))
        r->fail(QStringLiteral("unknown media kind \"%1\" (%2)").arg(media.kind, kindNames().join(QStringLiteral(", "))));
    r->integer(QStringLiteral("pictures"), media.pictures, 0, 3);
    r->integer(QStringLiteral("items"), media.items, 0, 3);
    r->optionalNumber(QStringLiteral("duration"), media.duration, 0, 20 * 60);
    r->boolean(QStringLiteral("voice"), media.voice);
    r->boolean(QStringLiteral("gaveUp"), media.gaveUp);
    if (card.finishNested(*r))
        out = media;
}

std::shared_ptr<MessageMedia> ScenarioMessageMedia::make() const
{
    const auto kindValue = MessageMedia::Kind(std::max<qsizetype>(0, kindNames().indexOf(kind)));
    QList<MessageMediaRef> refs;
    for (int i = 0; i < std::max({items, pictures, 1}); ++i)
        refs.append({MessageMediaRef::Source::whatsApp, i + 1});
    auto media = MessageMedia::create(kindValue, refs);
    for (int i = 0; i < pictures && i < media->images().size(); ++i)
        media->setImage(i, scenarioMediaPicture(i));
    if (duration)
        media->setDuration(duration);
    if (voice)
        media->setVoice(VoiceSource{QUrl::fromLocalFile(QStringLiteral("/nonexistent/vocale.opus"))});
    media->setGaveUp(gaveUp);
    return media;
}
