#pragma once

#include <QString>

// What a web messenger's rows show for the session's status.
namespace WebMessengerRowRules {

enum class Status { off, loading, needsLink, needsPassword, ready, failed };
// A status badge's level, as StatusBadge reads it.
enum class Level { none, off, warning, error };

// "Non collegato", "Caricamento…", "Da collegare", "Serve la password", "Errore"; "" when ready.
QString badgeText(Status status);
Level badgeLevel(Status status);
QString levelName(Level level);
// "Collega…" (prominent) while off, "Scollega" (destructive) otherwise.
QString buttonTitle(Status status);
// The QR block: linking, or loading right after "Collega…" (the enabled key already true).
bool qrBlockShown(Status status, bool enabledKey);
// The password hint's text and button.
QString passwordHintText(const QString &serviceName);
QString pageButtonTitle(bool pageShown);
// The row's subtitle: how to connect, and, while the service's notifications are left out of the
// notch (switch off, or waiting for the link or the password), that its desktop client's wait.
QString subtitleText(const QString &serviceName, Status status, bool enabledKey);
// "<name> Web non si è caricato: <message>".
QString failureHintText(const QString &serviceName, const QString &message);

} // namespace WebMessengerRowRules
