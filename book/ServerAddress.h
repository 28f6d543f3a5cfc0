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
    QString sslMode;         // empty: require to another computer, the driver's default here
    QString channelBinding;  // empty: require to another computer
    QString sslRootCert;     // the company's root certificate; with it, verify-full
    int connectTimeoutS = 5;  // a server that does not answer at all

    // postgresql://user@host:port/database, never the password.
    QString Display() const;
    // The options the driver takes (sslmode, connect_timeout, TCP keepalives).
    QString ConnectOptions() const;
    // Whether the server is this computer: localhost, a 127.x or ::1
    // address, or a socket folder.
    bool OnThisComputer() const;
};

// The URI read; std::nullopt and why (in Polish) when it is no such URI.
std::optional<ServerAddress> ParseServerUri(const QString& uri, QString* why = nullptr);

// The server as "Ustawienia" keep it, with the password kept for it
// (ServerSecret); nothing when none is set.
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
// The server those fields name, its password as they hold it (none since
// passwords moved out of the settings; Windows's still).
std::optional<ServerAddress> AddressOfFields(const StoredServerFields& fields, QString* why = nullptr);
void WriteServerFields(const StoredServerFields& fields);

}  // namespace varmo::book
