/*
 * Runs ParseNetworkPort over a table of port names and checks which are accepted and how they
 * split into protocol, host and port.
 */
#include "link/network_address.h"

#include <gtest/gtest.h>

namespace {

// The last three fields are compared only for valid names; refused ones carry fillers there.
struct AddressCase {
    const char* name;
    bool valid;
    seriallink::NetworkPort::Protocol protocol;
    const char* host;
    quint16 port;
};

class NetworkPortName : public ::testing::TestWithParam<AddressCase> {};

TEST_P(NetworkPortName, Parses) {
    const AddressCase c = GetParam();
    const std::optional<seriallink::NetworkPort> parsed =
        seriallink::ParseNetworkPort(QString::fromUtf8(c.name));
    // ASSERT ends the test on a mismatch, so an empty optional is not dereferenced below.
    ASSERT_EQ(parsed.has_value(), c.valid) << c.name;
    if (c.valid) {
        EXPECT_EQ(parsed->protocol, c.protocol);
        EXPECT_EQ(parsed->host, QString::fromUtf8(c.host));
        EXPECT_EQ(parsed->port, c.port);
    }
}

constexpr auto kRaw = seriallink::NetworkPort::Protocol::RawTcp;
constexpr auto kTelnet = seriallink::NetworkPort::Protocol::Rfc2217;

// The scheme may be in capitals, and an IPv6 host needs brackets, which are dropped from the
// result. Ports run from 1 to 65535 without a leading zero: 65535 passes, while 0, 65536 and 04001
// are refused. A missing host or port, a space in the host, a device path and another scheme are
// refused too.
INSTANTIATE_TEST_SUITE_P(
    Names, NetworkPortName,
    ::testing::Values(AddressCase{"tcp://10.0.0.7:4001", true, kRaw, "10.0.0.7", 4001},
                      AddressCase{"rfc2217://server.site:2217", true, kTelnet, "server.site", 2217},
                      AddressCase{"TCP://[::1]:65535", true, kRaw, "::1", 65535},
                      AddressCase{"tcp://::1:4001", false, kRaw, "", 0},
                      AddressCase{"tcp://host:0", false, kRaw, "", 0},
                      AddressCase{"tcp://host:65536", false, kRaw, "", 0},
                      AddressCase{"tcp://host:04001", false, kRaw, "", 0},
                      AddressCase{"tcp://:4001", false, kRaw, "", 0},
                      AddressCase{"tcp://host", false, kRaw, "", 0},
                      AddressCase{"tcp://ho st:1", false, kRaw, "", 0},
                      AddressCase{"/dev/ttyUSB0", false, kRaw, "", 0},
                      AddressCase{"telnet://host:23", false, kRaw, "", 0}));

}  // namespace
