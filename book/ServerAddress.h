#pragma once
// Where the company's shared book is: a PostgreSQL server, its database and
// the technician's login, from one URI
// (postgresql://user:password@host:port/database?sslmode=require) or from the
// fields of "Ustawienia" → "Serwer księgi wizyt…". The password goes to the driver
// and nowhere else: what is shown or written anywhere is Display().
#include <QString>
#include <optional>

namespace varmo::book {

struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    QString sslMode;         // empty: the driver's own default
    int connectTimeoutS = 5;  // a server that does not answer at all

    // postgresql://user@host:port/database, never the password.
    QString Display() const;
    // The options the driver takes (sslmode, connect_timeout, TCP keepalives).
    QString ConnectOptions() const;
};

// The URI read; std::nullopt and why (in Polish) when it is no such URI.
std::optional<ServerAddress> ParseServerUri(const QString& uri, QString* why = nullptr);

// The server as "Ustawienia" keep it; nothing when none is set.
std::optional<ServerAddress> StoredServerAddress(QString* why = nullptr);

// The keys under which the settings keep it.
struct StoredServerFields {
    QString uri;  // when set, the fields below are not read
    QString host;
    QString port;
    QString database;
    QString user;
    QString password;
    QString sslMode;
};
StoredServerFields ReadServerFields();
void WriteServerFields(const StoredServerFields& fields);

}  // namespace varmo::book
