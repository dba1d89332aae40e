/*
 * Holds the one process-wide source the tray card reads: attach() hands it the tray, an actions
 * object and the notch model, and the QML singleton factory returns that same instance under C++
 * ownership so the engine never deletes it. targeted() and pointer() read the model live and
 * answer empty without one.
 */
#include "Tray/TrayCardSource.h"

#include "Notch/Core/NotchModel.h"
#include "Tray/FileTray.h"

#include <QQmlEngine>

TrayCardSource &TrayCardSource::shared()
{
    static TrayCardSource *source = new TrayCardSource;
    return *source;
}

TrayCardSource *TrayCardSource::create(QQmlEngine *, QJSEngine *)
{
    TrayCardSource *source = &shared();
    QQmlEngine::setObjectOwnership(source, QQmlEngine::CppOwnership);
    return source;
}

void TrayCardSource::attach(FileTray *tray, QObject *actions, NotchModel *model)
{
    // The old model's forwarding goes first, so a replaced model stops emitting targetedChanged.
    disconnect(m_targeted);
    m_tray = tray;
    m_actions = actions;
    m_model = model;
    if (model)
        m_targeted = connect(model, &NotchModel::isDropTargetedChanged, this, &TrayCardSource::targetedChanged);
    Q_EMIT attached();
    Q_EMIT targetedChanged();
}

bool TrayCardSource::targeted() const
{
    return m_model && m_model->isDropTargeted();
}

std::optional<QPointF> TrayCardSource::pointer() const
{
    if (!m_model)
        return std::nullopt;
    return m_model->dropLocation;
}
