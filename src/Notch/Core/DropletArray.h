#pragma once

#include <QList>

#include <algorithm>
#include <array>
#include <initializer_list>

// The droplets of one frame as consecutive (x, y, size) triples of 32-bit floats, in a flat array
// of fixed capacity inside the value itself: a frame fills it without allocating, and a copy
// moves only the triples in use. Past the capacity a droplet is left out (the shader takes no
// more); the ones appended first are kept.
class DropletArray
{
public:
    // Triples one frame holds at most.
    static constexpr int capacity = 160;

    DropletArray() = default;
    // Consecutive triples; a trailing incomplete triple is left out.
    DropletArray(std::initializer_list<float> values) { assign(values.begin(), qsizetype(values.size())); }
    DropletArray(const DropletArray &other) { assign(other.data(), other.size()); }
    DropletArray &operator=(const DropletArray &other)
    {
        if (this != &other)
            assign(other.data(), other.size());
        return *this;
    }

    static DropletArray fromList(const QList<float> &values)
    {
        DropletArray drops;
        drops.assign(values.constData(), values.size());
        return drops;
    }
    QList<float> toList() const { return QList<float>(begin(), end()); }

    void clear() { m_size = 0; }
    // False (and nothing appended) when the array is full.
    bool append(float x, float y, float size)
    {
        if (m_size + 3 > qsizetype(m_values.size()))
            return false;
        m_values[size_t(m_size)] = x;
        m_values[size_t(m_size + 1)] = y;
        m_values[size_t(m_size + 2)] = size;
        m_size += 3;
        return true;
    }

    // Floats in use (three per droplet) and droplets.
    qsizetype size() const { return m_size; }
    int count() const { return int(m_size / 3); }
    bool isEmpty() const { return m_size == 0; }
    float operator[](qsizetype i) const { return m_values[size_t(i)]; }
    const float *data() const { return m_values.data(); }
    const float *begin() const { return m_values.data(); }
    const float *end() const { return m_values.data() + m_size; }

    friend bool operator==(const DropletArray &a, const DropletArray &b)
    {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const DropletArray &a, const DropletArray &b) { return !(a == b); }

private:
    void assign(const float *values, qsizetype count)
    {
        m_size = std::min<qsizetype>(count / 3 * 3, qsizetype(m_values.size()));
        std::copy(values, values + m_size, m_values.begin());
    }

    qsizetype m_size = 0;
    // Only the first m_size values are ever read.
    std::array<float, 3 * capacity> m_values;
};
