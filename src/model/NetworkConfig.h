// The controller's network settings and their "network.conf" text form, which the program
// package carries to the controller and which old project files store.
#pragma once

#include <QString>

// Addresses of the maker's central server, inside its VPN and public.
inline constexpr const char *CentralServerVpnAddress = "10.8.0.1";
inline constexpr const char *CentralServerPublicAddress = "203.0.113.10";

struct TNetworkConfiguration
{
    QString Name;
    QString IpAddress = QStringLiteral("192.168.0.");
    QString NetMask = QStringLiteral("255.255.255.0");
    QString GatewayAddress = QStringLiteral("192.168.0.1");
    QString TimeServerAddress = QStringLiteral("192.168.0.1");
    bool InCorvexVpn = false;

    bool operator==(const TNetworkConfiguration &) const = default;

    // Six "NAME=value" lines joined by line feeds, no line feed after the last.
    QString ToString() const;
    // Assigns the fields whose lines are present; unknown lines are ignored.
    void FromString(const QString &text);
};
