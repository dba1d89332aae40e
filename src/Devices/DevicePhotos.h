#pragma once

#include "Records/ConnectedDevice.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Which of the application's device photographs shows a device: a fixed table of 219 rows maps
// the name's photo key to an asset (first match wins), and Apple and Beats Bluetooth product
// identifiers map to a full model. The photographs themselves are not shipped: an asset loads only
// when the asset folder holds "<asset>.png", and a missing one means the next picture source.
namespace DevicePhotos {

struct Entry
{
    QStringList keys;
    bool exact = false; // the key must equal one of `keys` instead of containing it
    QString asset;
};

struct AppleModel
{
    QString name;
    QString brand;
    QString asset;
    ConnectedDevice::Category category = ConnectedDevice::Category::earbuds;
    QStringList symbols;
    bool isPro = false;
    bool operator==(const AppleModel &) const = default;
};

const QList<Entry> &entries();

// Lower-cased with every white-space character removed; punctuation stays ("ear(open)").
QString photoKey(const QString &name);
std::optional<QString> assetName(const QString &name);
// The model of an Apple Bluetooth product identifier; none outside the table or without one.
std::optional<AppleModel> appleModel(std::optional<int> productID);

// Where the assets are looked up ("<folder>/<asset>.png"); tests point it at fixture pictures.
void setAssetFolder(const QString &folder);
QString assetFolder();
std::optional<QImage> image(const QString &asset);

} // namespace DevicePhotos
