#include "book/ServerAddress.h"

#include <QUrl>
#include <QUrlQuery>

#include "book/ServerSecret.h"
#include "link/SettingsStore.h"

namespace varmo::book {

namespace {

const QString kPrefix = QStringLiteral("ksiega/serwer/");

// The modes libpq knows; anything else would be pasted into its options.
bool knownSslMode(const QString& mode)
{
    static const QStringList modes = {"disable", "allow", "prefer", "require", "verify-ca",
                                      "verify-full"};
    return mode.isEmpty() || modes.contains(mode);
}

QString key(const char* name)
{
    return kPrefix + QString::fromLatin1(name);
}

}  // namespace

QString ServerAddress::Display() const
{
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty())
        text += user + QLatin1Char('@');
    text += host + QLatin1Char(':') + QString::number(port) + QLatin1Char('/') + database;
    if (!sslMode.isEmpty())
        text += QStringLiteral("?sslmode=") + sslMode;
    return text;
}

QString ServerAddress::ConnectOptions() const
{
    // A line that goes dead (a laptop's Wi-Fi gone, a server that vanished)
    // is noticed by TCP itself within half a minute: keepalives after 10 s of
    // quiet, every 5 s, three unanswered; data unacknowledged for 30 s.
    QString options = QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=10;"
                                     "keepalives_interval=5;keepalives_count=3;"
                                     "tcp_user_timeout=30000")
                          .arg(connectTimeoutS);
    // To another computer the line is encrypted and the password never goes
    // to a server that cannot bind it to the channel (SCRAM): a stranger in
    // the middle learns nothing. An address that says otherwise is taken as
    // written.
    QString mode = sslMode;
    if (mode.isEmpty() && !sslRootCert.isEmpty())
        mode = QStringLiteral("verify-full");
    if (mode.isEmpty() && !OnThisComputer())
        mode = QStringLiteral("require");
    QString binding = channelBinding;
    if (binding.isEmpty() && sslMode.isEmpty() && !OnThisComputer())
        binding = QStringLiteral("require");
    if (!mode.isEmpty())
        options += QStringLiteral(";sslmode=") + mode;
    if (!binding.isEmpty())
        options += QStringLiteral(";channel_binding=") + binding;
    if (!sslRootCert.isEmpty())
        options += QStringLiteral(";sslrootcert=") + sslRootCert;
    return options;
}

bool ServerAddress::OnThisComputer() const
{
    return host == QStringLiteral("localhost") || host.startsWith(QStringLiteral("127.")) ||
           host == QStringLiteral("::1") || host == QStringLiteral("[::1]") ||
           host.startsWith(QLatin1Char('/'));
}

std::optional<ServerAddress> ParseServerUri(const QString& uri, QString* why)
{
    const auto refuse = [why](const QString& reason) -> std::optional<ServerAddress> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QUrl url(uri.trimmed(), QUrl::StrictMode);
    if (!url.isValid() ||
        (url.scheme() != QStringLiteral("postgresql") && url.scheme() != QStringLiteral("postgres")))
        return refuse(QStringLiteral("adres serwera księgi ma postać "
                                     "postgresql://użytkownik:hasło@serwer:port/baza"));
    ServerAddress address;
    address.host = url.host();
    address.port = url.port(5432);
    address.user = url.userName(QUrl::FullyDecoded);
    address.password = url.password(QUrl::FullyDecoded);
    address.database = url.path(QUrl::FullyDecoded).mid(1);
    if (address.host.isEmpty())
        return refuse(QStringLiteral("w adresie serwera księgi brak nazwy serwera"));
    if (address.database.isEmpty() || address.database.contains(QLatin1Char('/')))
        return refuse(QStringLiteral("w adresie serwera księgi brak nazwy bazy danych"));
    const QUrlQuery query(url);
    for (const auto& [name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == QStringLiteral("sslmode")) {
            if (!knownSslMode(value))
                return refuse(QStringLiteral("nieznany sslmode \"%1\"").arg(value));
            address.sslMode = value;
        } else if (name == QStringLiteral("channel_binding")) {
            if (value != QStringLiteral("disable") && value != QStringLiteral("prefer") &&
                value != QStringLiteral("require"))
                return refuse(QStringLiteral("nieznany channel_binding \"%1\"").arg(value));
            address.channelBinding = value;
        } else if (name == QStringLiteral("sslrootcert")) {
            // Pasted into the driver's options, where ';' and blanks part them.
            if (value.contains(QLatin1Char(';')) || value.contains(QLatin1Char(' ')))
                return refuse(QStringLiteral("ścieżka certyfikatu (sslrootcert) bez spacji i średników"));
            address.sslRootCert = value;
        } else if (name == QStringLiteral("password")) {
            address.password = value;
        } else if (name == QStringLiteral("connect_timeout")) {
            bool ok = false;
            address.connectTimeoutS = value.toInt(&ok);
            if (!ok || address.connectTimeoutS < 1 || address.connectTimeoutS > 600)
                return refuse(QStringLiteral("connect_timeout: od 1 do 600 sekund"));
        } else {
            return refuse(QStringLiteral("nieznana opcja adresu serwera księgi: %1").arg(name));
        }
    }
    return address;
}

StoredServerFields ReadServerFields()
{
    StoredServerFields fields;
    fields.uri = ReadSetting(key("adres"));
    fields.host = ReadSetting(key("host"));
    fields.port = ReadSetting(key("port"));
    fields.database = ReadSetting(key("baza"));
    fields.user = ReadSetting(key("uzytkownik"));
    fields.password = ReadSetting(key("haslo"));
    fields.sslMode = ReadSetting(key("sslmode"));
    return fields;
}

void WriteServerFields(const StoredServerFields& fields)
{
    WriteSetting(key("adres"), fields.uri);
    WriteSetting(key("host"), fields.host);
    WriteSetting(key("port"), fields.port);
    WriteSetting(key("baza"), fields.database);
    WriteSetting(key("uzytkownik"), fields.user);
    WriteSetting(key("haslo"), fields.password);
    WriteSetting(key("sslmode"), fields.sslMode);
}

std::optional<ServerAddress> StoredServerAddress(QString* why)
{
    std::optional<ServerAddress> address = AddressOfFields(ReadServerFields(), why);
    if (address)
        address = WithSavedPassword(*address);
    return address;
}

std::optional<ServerAddress> AddressOfFields(const StoredServerFields& fields, QString* why)
{
    if (!fields.uri.trimmed().isEmpty())
        return ParseServerUri(fields.uri, why);
    if (fields.host.trimmed().isEmpty())
        return std::nullopt;
    ServerAddress address;
    address.host = fields.host.trimmed();
    address.database = fields.database.trimmed();
    address.user = fields.user.trimmed();
    address.password = fields.password;
    address.sslMode = fields.sslMode.trimmed();
    bool ok = true;
    if (!fields.port.trimmed().isEmpty())
        address.port = fields.port.trimmed().toInt(&ok);
    if (!ok || address.port < 1 || address.port > 65535 || address.database.isEmpty() ||
        !knownSslMode(address.sslMode)) {
        if (why)
            *why = QStringLiteral("ustawienia serwera księgi są niepełne (serwer, port, baza)");
        return std::nullopt;
    }
    return address;
}

}  // namespace varmo::book
