#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

// Test records in the daemon's format: a QVariant tree (QVariantMap, QVariantList, QString,
// double, qint64, bool, QByteArray) written as a binary or XML property list. A PlistDate in a
// QVariant becomes a property-list date.
struct PlistDate
{
    double secondsSince2001 = 0;
};
Q_DECLARE_METATYPE(PlistDate)

enum class PlistFormat { binary, xml };

QByteArray plistBlob(const QVariant &value, PlistFormat format = PlistFormat::binary);

// A typical record: {"app": app, "date": date, "req": {"titl", "subt", "body"}} with the
// empty texts left out.
QByteArray recordBlob(const QString &app, const QString &title, const QString &subtitle, const QString &body,
                      std::optional<double> date = std::nullopt);
