#include "Settings/OptionKeyWatcher.h"

#include <QGuiApplication>
#include <QKeyEvent>

OptionKeyWatcher::OptionKeyWatcher(QObject *parent) : QObject(parent)
{
    if (!qGuiApp)
        return;
    m_optionDown = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
    qGuiApp->installEventFilter(this);
    m_installed = true;
}

OptionKeyWatcher::~OptionKeyWatcher()
{
    if (m_installed && qGuiApp)
        qGuiApp->removeEventFilter(this);
}

bool OptionKeyWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // The Alt key's own event reports the modifier state inconsistently across platforms:
        // its press and release decide; any other key carries the modifiers as they are.
        if (key->key() == Qt::Key_Alt)
            setOptionDown(event->type() == QEvent::KeyPress);
        else
            setOptionDown(key->modifiers().testFlag(Qt::AltModifier));
    }
    return QObject::eventFilter(watched, event);
}

void OptionKeyWatcher::setOptionDown(bool down)
{
    if (down == m_optionDown)
        return;
    m_optionDown = down;
    Q_EMIT optionDownChanged();
}
