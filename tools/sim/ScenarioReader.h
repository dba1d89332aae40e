#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <cmath>
#include <optional>

// Reads one JSON object of a scenario file, remembering where it is for the error text and which
// keys were used: the first fault is written to the error as "<place>: <reason>" and every later
// read does nothing, and finish() refuses a key that was never read.
class ScenarioReader
{
public:
    ScenarioReader(QJsonObject object, QString where, QString *error)
        : m_object(std::move(object)), m_where(std::move(where)), m_error(error)
    {
    }

    bool ok() const { return m_ok; }
    bool has(const QString &key) const { return m_object.contains(key); }
    const QString &where() const { return m_where; }

    bool fail(const QString &message)
    {
        if (m_ok && m_error)
            *m_error = m_where + QStringLiteral(": ") + message;
        m_ok = false;
        return false;
    }

    // A reader for the object under `key`; nothing when it is absent or this reader has failed.
    std::optional<ScenarioReader> object(const QString &key)
    {
        const std::optional<QJsonValue> value = take(key);
        if (!value || !m_ok)
            return std::nullopt;
        if (!value->isObject()) {
            fail(QStringLiteral("\"%1\" must be an object").arg(key));
            return std::nullopt;
        }
        return ScenarioReader(value->toObject(), m_where + QLatin1Char('.') + key, m_error);
    }

    // Ends a reader made by object(): its fault (already written) is this reader's too.
    bool finishNested(ScenarioReader &nested)
    {
        if (!nested.finish())
            m_ok = false;
        return m_ok;
    }

    std::optional<QJsonValue> take(const QString &key)
    {
        m_used.append(key);
        if (!m_object.contains(key))
            return std::nullopt;
        return m_object.value(key);
    }

    void string(const QString &key, QString &out)
    {
        if (auto v = take(key)) {
            if (!v->isString())
                fail(QStringLiteral("\"%1\" must be a string").arg(key));
            else
                out = v->toString();
        }
    }

    void optionalString(const QString &key, std::optional<QString> &out)
    {
        if (auto v = take(key)) {
            if (v->isNull())
                out.reset();
            else if (!v->isString())
                fail(QStringLiteral("\"%1\" must be a string or null").arg(key));
            else
                out = v->toString();
        }
    }

    void boolean(const QString &key, bool &out)
    {
        if (auto v = take(key)) {
            if (!v->isBool())
                fail(QStringLiteral("\"%1\" must be true or false").arg(key));
            else
                out = v->toBool();
        }
    }

    // A finite number within [low, high].
    void number(const QString &key, double &out, double low, double high)
    {
        if (auto v = take(key)) {
            if (!v->isDouble() || !std::isfinite(v->toDouble()))
                fail(QStringLiteral("\"%1\" must be a number").arg(key));
            else if (v->toDouble() < low || v->toDouble() > high)
                fail(QStringLiteral("\"%1\" must lie between %2 and %3").arg(key).arg(low).arg(high));
            else
                out = v->toDouble();
        }
    }

    void optionalNumber(const QString &key, std::optional<double> &out, double low, double high)
    {
        if (has(key)) {
            double value = 0;
            number(key, value, low, high);
            if (m_ok)
                out = value;
        }
    }

    void integer(const QString &key, int &out, int low, int high)
    {
        double value = out;
        number(key, value, low, high);
        if (m_ok && has(key)) {
            if (value != std::floor(value))
                fail(QStringLiteral("\"%1\" must be a whole number").arg(key));
            else
                out = int(value);
        }
    }

    void size(const QString &key, QSizeF &out, double high)
    {
        if (auto v = take(key)) {
            const QJsonArray a = v->toArray();
            if (!v->isArray() || a.size() != 2 || !a[0].isDouble() || !a[1].isDouble()
                || !std::isfinite(a[0].toDouble()) || !std::isfinite(a[1].toDouble()) || !(a[0].toDouble() > 0)
                || !(a[1].toDouble() > 0) || a[0].toDouble() > high || a[1].toDouble() > high) {
                fail(QStringLiteral("\"%1\" must be [width, height], both above 0 and at most %2").arg(key).arg(high));
                return;
            }
            out = QSizeF(a[0].toDouble(), a[1].toDouble());
        }
    }

    // Every key of the object must have been read.
    bool finish()
    {
        if (!m_ok)
            return false;
        for (auto it = m_object.begin(); it != m_object.end(); ++it) {
            if (!m_used.contains(it.key()))
                return fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
        return true;
    }

private:
    QJsonObject m_object;
    QString m_where;
    QString *m_error;
    QStringList m_used;
    bool m_ok = true;
};
