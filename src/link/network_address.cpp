#include "network_address.h"

#include <QRegularExpression>

namespace seriallink {

namespace {

const QString kRawTcpScheme = QStringLiteral("tcp://");
const QString kRfc2217Scheme = QStringLiteral("rfc2217://");

}  // namespace

namespace {

struct NetworkName {
    std::optional<NetworkPort> port;
    QString problem;  // a network name that is malformed, and why
};

NetworkName ReadNetworkName(const QString& name) {
    NetworkName read;
    NetworkPort port;
    QString rest;
    if (name.startsWith(kRawTcpScheme, Qt::CaseInsensitive)) {
        rest = name.mid(kRawTcpScheme.size());
    } else if (name.startsWith(kRfc2217Scheme, Qt::CaseInsensitive)) {
        port.protocol = NetworkPort::Protocol::Rfc2217;
        rest = name.mid(kRfc2217Scheme.size());
    } else {
        return read;
    }
    auto problem = [&](const QString& why) {
        read.problem = why;
        return read;
    };
    if (rest.contains(QLatin1Char('/'))) {
        return problem(QStringLiteral("a path after the address: the name ends with HOST:PORT"));
    }
    // The last colon parts host from port: "[::1]:4000" splits behind the bracket. When the name
    // ends in "]", its colons belong to the address and there is no port.
    const qsizetype colon = rest.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || rest.endsWith(QLatin1Char(']'))) {
        return problem(QStringLiteral("no port: the name ends with HOST:PORT"));
    }
    port.host = rest.left(colon);
    if (port.host.isEmpty()) {
        return problem(QStringLiteral("no host before the port"));
    }
    if (port.host.startsWith(QLatin1Char('[')) && port.host.endsWith(QLatin1Char(']'))) {
        // From here on the host is bare: "[::1]" is kept as "::1". An empty "[]" is caught by the
        // pattern below, which wants at least one character.
        port.host = port.host.mid(1, port.host.size() - 2);
    } else if (port.host.contains(QLatin1Char(':'))) {
        return problem(QStringLiteral("an IPv6 address goes in brackets: [ADDRESS]:PORT"));
    }
    static const QRegularExpression hostForm(QStringLiteral("^[A-Za-z0-9._:-]+$"));
    if (!hostForm.match(port.host).hasMatch()) {
        return problem(QStringLiteral("the host holds characters no host name has"));
    }
    const QString digits = rest.mid(colon + 1);
    static const QRegularExpression digitsForm(QStringLiteral("^[0-9]+$"));
    if (!digitsForm.match(digits).hasMatch()) {
        return problem(digits.isEmpty() ? QStringLiteral("no port after the colon")
                                        : QStringLiteral("the port is not a number"));
    }
    // A lone "0" passes here and falls to the range check.
    if (digits.size() > 1 && digits.startsWith(QLatin1Char('0'))) {
        return problem(QStringLiteral("the port is written with a leading zero"));
    }
    bool ok = false;
    const uint number = digits.toUInt(&ok);
    // `ok` is false for digits too large for a uint; 65536 converts but exceeds the bound, so the
    // cast below cannot cut anything off.
    if (!ok || number == 0 || number > 65535) {
        return problem(QStringLiteral("the port is outside 1 to 65535"));
    }
    port.port = static_cast<quint16>(number);
    read.port = port;
    return read;
}

}  // namespace

std::optional<NetworkPort> ParseNetworkPort(const QString& name) {
    return ReadNetworkName(name).port;
}

QString NetworkPortProblem(const QString& name) {
    return ReadNetworkName(name).problem;
}

}  // namespace seriallink
