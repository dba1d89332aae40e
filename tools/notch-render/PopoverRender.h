#pragma once

#include <QImage>
#include <QString>

class QQmlEngine;

// notch-render's drawings of the application shell: the menu popover and the waving hand.
namespace PopoverRender {

// The menu popover before setup ("setup") or once setup is done ("done"), in `appearance`
// ("light" or "dark"), with the row `hover` (a row id such as "quit", or empty) hovered.
QImage popover(QQmlEngine &engine, const QString &state, const QString &appearance, const QString &hover,
               double scale, QString *error);
// The waving hand at `seconds` into its wave, 48 pt.
QImage wavingHand(QQmlEngine &engine, double seconds, double scale, QString *error);

} // namespace PopoverRender
