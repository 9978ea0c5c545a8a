/*
 * Writes and reads the "network.conf" text and finds fields that would break its form of one line
 * per field.
 */
#include "model/NetworkConfig.h"
#include "model/NetworkFields.h"

#include <QStringList>

QString TNetworkConfiguration::ToString() const
{
    // The server line has no field of its own: the VPN flag picks which of the two constant
    // addresses is written.
    return QStringLiteral("VELMOR_ID=%1\nIPV4_ADDR=%2\nIPV4_MASK=%3\nIPV4_GATEWAY=%4\n"
                          "NTP_SERV_ADDR=%5\nCORVEXHUB_ADDR=%6")
        .arg(Name, IpAddress, NetMask, GatewayAddress, TimeServerAddress,
             QLatin1String(InCorvexVpn ? CentralServerVpnAddress : CentralServerPublicAddress));
}

void TNetworkConfiguration::FromString(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Line ends of any kind, also a file converted to CR LF twice: a value never ends in
        // a carriage return, so what is read is what writing it back gives.
        while (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // The first '=' splits the line, so a value may itself contain '='. A line without '=' is
        // skipped, and when a name repeats, the last line wins.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        // Fields whose lines are absent keep their current values. The server line only sets the
        // VPN flag: true for the VPN address, false for any other value, including the public one.
        if (name == QLatin1String("VELMOR_ID"))
            Name = value;
        else if (name == QLatin1String("IPV4_ADDR"))
            IpAddress = value;
        else if (name == QLatin1String("IPV4_MASK"))
            NetMask = value;
        else if (name == QLatin1String("IPV4_GATEWAY"))
            GatewayAddress = value;
        else if (name == QLatin1String("NTP_SERV_ADDR"))
            TimeServerAddress = value;
        else if (name == QLatin1String("CORVEXHUB_ADDR"))
            InCorvexVpn = value == QLatin1String(CentralServerVpnAddress);
    }
}

QString NetworkFieldWithLineBreak(const TNetworkConfiguration &network)
{
    const std::pair<const char *, const QString *> fields[] = {
        {"Name", &network.Name},
        {"IpAddress", &network.IpAddress},
        {"NetMask", &network.NetMask},
        {"GatewayAddress", &network.GatewayAddress},
        {"TimeServerAddress", &network.TimeServerAddress}};
    // Fields are checked in declaration order and the first one found is named. The server address
    // is not checked because ToString writes it from a constant.
    for (const auto &[name, value] : fields) {
        if (value->contains(QLatin1Char('\r')) || value->contains(QLatin1Char('\n')))
            return QString::fromLatin1(name);
    }
    return {};
}
