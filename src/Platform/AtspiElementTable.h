#pragma once

#include "Platform/AtspiBus.h"

#include <QHash>
#include <optional>

// The elements a tree has handed out: each AT-SPI object (or application, by process) gets one
// number for as long as it is in use. Numbers are never reused; an element left unread while
// two generations of `generationSize` newer ones were handed out is forgotten, and reads of it
// fail as for a vanished control. This bounds the memory of a long session of large trees.
class AtspiElementTable
{
public:
    static constexpr qsizetype generationSize = 60000;

    // An application element stands for a process: its object is {"", "<pid>"}.
    static AtspiObject applicationKey(qint32 pid) { return AtspiObject{QString(), QString::number(pid)}; }

    quint64 intern(const AtspiObject &object);
    // The object of `id`, or nothing when it was never handed out or is forgotten.
    std::optional<AtspiObject> find(quint64 id);
    qsizetype size() const { return m_young.objects.size() + m_old.objects.size(); }

private:
    struct Generation
    {
        QHash<quint64, AtspiObject> objects;
        QHash<AtspiObject, quint64> ids;
    };
    void keepYoung(quint64 id, const AtspiObject &object);

    Generation m_young;
    Generation m_old;
    quint64 m_next = 1;
};
