#pragma once

#include "Records/PhoneConnection.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

class DeviceCardFeed;

// The rules of the phone card and the art of iPhone models: which information the card shows,
// its title, status line, battery tint, picture and symbol. The card view draws what these say.
class PhoneCard
{
public:
    enum class Tone { neutral, orange, green }; // white at 65 %, orange, green

    struct Status
    {
        QString text;
        Tone tone = Tone::neutral;
        bool operator==(const Status &) const = default;
    };

    // The model photo table: model code without "iPhone" ("15,2") → photo name ("DeviceiPhone14Pro").
    static const QList<QPair<QString, QString>> &modelPhotos();
    static std::optional<QString> modelPhoto(const QString &model);
    // Where the model photos are looked up ("<folder>/<name>.png"); the application ships none, so
    // by default nothing is found. Tests and demonstrations point it at a folder of pictures.
    static void setPhotoFolder(const QString &folder);
    static QString photoFolder();
    static std::optional<QImage> photo(const QString &name);

    // The system's own picture of a model in a colour. This system has no pictures of device
    // models, so there is never one.
    static std::optional<QImage> deviceImage(const QString &productType, const std::optional<QString> &color);
    // "iphone", "iphone.gen1", "iphone.gen2" or "iphone.gen3" for a model code such as "iPhone15,2".
    static QString modelSymbol(const std::optional<QString> &productType);

    // What the card shows of the phone: the demo information of a demonstration, the feed's for an
    // Apple device, nothing for another device.
    static std::optional<PhoneInfo> cardInfo(const PhoneConnection &phone, const DeviceCardFeed &feed);
    static QString title(const PhoneConnection &phone, const std::optional<PhoneInfo> &info);
    static bool charging(const std::optional<PhoneInfo> &info);
    static Status status(const PhoneConnection &phone, const std::optional<PhoneInfo> &info);
    static std::optional<QImage> picture(const PhoneConnection &phone, const std::optional<PhoneInfo> &info);
    static std::optional<QString> symbol(const PhoneConnection &phone, const std::optional<PhoneInfo> &info);
    // The battery's fill colour at `level`.
    static QColor batteryTint(int level, bool charging);
    static QColor toneColor(Tone tone);
};
