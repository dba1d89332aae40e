#pragma once

#include <QImage>
#include <QString>

class QQmlEngine;

// notch-render's drawings of the settings window and its control kit.
namespace SettingsRender {

// The settings window at `section` ("general", …) in `appearance` ("light" or "dark").
QImage window(QQmlEngine &engine, const QString &section, const QString &appearance, double scale, QString *error);
// The section's pane alone, at its full height, over sample settings (applications, a connected
// and a failing AI tool, a messenger waiting for its QR code, ranked applications).
QImage pane(QQmlEngine &engine, const QString &section, const QString &appearance, double scale, QString *error);
// With it set, the notification applications drawn are this desktop's (the entries of
// XDG_DATA_HOME and XDG_DATA_DIRS that notify), not the sample.
void setDesktopApplications(bool on);
bool desktopApplications();
// A sheet of the control kit's views in `appearance`.
QImage kit(QQmlEngine &engine, const QString &appearance, double scale, QString *error);

} // namespace SettingsRender
