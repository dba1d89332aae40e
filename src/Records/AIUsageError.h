#pragma once

#include <QCoreApplication>
#include <QString>

// Why a usage fetch failed. Only `http` carries a value: the status code, or 0 when the answer
// was not an HTTP answer.
struct AIUsageError
{
    enum class Kind {
        http,         // a status with no case of its own
        notFound,     // no local sign-in of the tool
        denied,       // the keychain refused access to the sign-in
        unauthorized, // the vendor refused the local sign-in's token
        needsLogin,   // the web session is not (or no longer) signed in
        rateLimited,  // the vendor asked to slow down, or a cool-down is running
        blocked,      // the site refused the request or its page never finished loading
        badResponse,  // the answer is not in the expected shape
    };

    Kind kind = Kind::badResponse;
    int status = 0; // `http` only

    static AIUsageError http(int status) { return {Kind::http, status}; }
    static AIUsageError of(Kind kind) { return {kind, 0}; }

    // The Italian text shown for the failure.
    QString message() const
    {
        switch (kind) {
        case Kind::http:
            return QCoreApplication::translate("AIUsageError", "errore HTTP %1").arg(status);
        case Kind::notFound:
            return QCoreApplication::translate("AIUsageError", "accesso non trovato");
        case Kind::denied:
            return QCoreApplication::translate("AIUsageError", "permesso del Portachiavi negato");
        case Kind::unauthorized:
            return QCoreApplication::translate("AIUsageError", "accesso scaduto");
        case Kind::needsLogin:
            return QCoreApplication::translate("AIUsageError", "serve l'accesso");
        case Kind::rateLimited:
            return QCoreApplication::translate("AIUsageError", "troppe richieste, riprovo tra qualche minuto");
        case Kind::blocked:
            return QCoreApplication::translate("AIUsageError", "richiesta bloccata dal sito");
        case Kind::badResponse:
            return QCoreApplication::translate("AIUsageError", "risposta non riconosciuta");
        }
        return {};
    }

    bool operator==(const AIUsageError &) const = default;
};
