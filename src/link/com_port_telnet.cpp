/*
 * Speaks the client side of Telnet for a serial line, as a byte-by-byte state machine that does no
 * input or output itself. The bytes of opening() go out first; whatever the server sends then goes
 * through feed(), which separates data from commands and hands complete ones to option() or
 * subnegotiation(). Those two record the result that settled() and refusal() report. The parser
 * state is kept between calls, so one object belongs to one connection and must see its bytes in
 * order.
 */
#include "com_port_telnet.h"

namespace seriallink {

namespace {

constexpr std::uint8_t kIac = 255;
constexpr std::uint8_t kDont = 254;
constexpr std::uint8_t kDo = 253;
constexpr std::uint8_t kWont = 252;
constexpr std::uint8_t kWill = 251;
constexpr std::uint8_t kSb = 250;
constexpr std::uint8_t kSe = 240;

constexpr std::uint8_t kBinary = 0;
constexpr std::uint8_t kSuppressGoAhead = 3;
constexpr std::uint8_t kComPort = 44;

// COM-PORT commands from the client; the server answers each with the code plus 100.
constexpr std::uint8_t kSetBaudRate = 1;
constexpr std::uint8_t kSetDataSize = 2;
constexpr std::uint8_t kSetParity = 3;
constexpr std::uint8_t kSetStopSize = 4;
constexpr std::uint8_t kSetControl = 5;
constexpr std::uint8_t kServerOffset = 100;

constexpr std::uint8_t kDataBits8 = 8;
constexpr std::uint8_t kParityNone = 1;
constexpr std::uint8_t kStopBits1 = 1;
constexpr std::uint8_t kNoFlowControl = 1;
constexpr std::uint8_t kDtrOn = 8;
constexpr std::uint8_t kRtsOn = 11;

// Indexed like answered_, by command code minus kSetBaudRate, so the order must follow the codes 1
// to 4.
const char* const kSettingNames[4] = {"baud rate", "data size", "parity", "stop size"};

void Append(protocol::Bytes& out, std::initializer_list<std::uint8_t> bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Only the value is escaped; the framing bytes around it must stay single to be read as commands.
// A rate of 65280 has the bytes 00 00 FF 00 and goes out as 00 00 FF FF 00.
void AppendCommand(protocol::Bytes& out, std::uint8_t command, protocol::ByteView value) {
    Append(out, {kIac, kSb, kComPort, command});
    const protocol::Bytes escaped = ComPortTelnet::Escape(value);
    out.insert(out.end(), escaped.begin(), escaped.end());
    Append(out, {kIac, kSe});
}

// Most significant byte first, always four bytes: 9600 becomes 00 00 25 80.
protocol::Bytes BigEndian(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
            static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

bool Accepted(std::uint8_t verb, std::uint8_t code) {
    // We offer the COM-PORT option and binary data; the server may offer binary data and
    // suppress go-ahead. Anything else (echo above all) is declined.
    return verb == kDo ? (code == kComPort || code == kBinary)
                       : (code == kBinary || code == kSuppressGoAhead);
}

}  // namespace

// The options that opening() asks for are marked as enabled beforehand. The server's agreement
// then changes nothing in option() and gets no answer, while a refusal is still seen as a change.
ComPortTelnet::ComPortTelnet(std::uint32_t baudRate) : baudRate_(baudRate) {
    weWill_[kComPort] = true;
    weWill_[kBinary] = true;
    theyDo_[kBinary] = true;
}

protocol::Bytes ComPortTelnet::opening() const {
    protocol::Bytes out;
    Append(out, {kIac, kWill, kComPort, kIac, kWill, kBinary, kIac, kDo, kBinary});
    AppendCommand(out, kSetBaudRate, BigEndian(baudRate_));
    AppendCommand(out, kSetDataSize, protocol::Bytes{kDataBits8});
    AppendCommand(out, kSetParity, protocol::Bytes{kParityNone});
    AppendCommand(out, kSetStopSize, protocol::Bytes{kStopBits1});
    AppendCommand(out, kSetControl, protocol::Bytes{kNoFlowControl});
    AppendCommand(out, kSetControl, protocol::Bytes{kDtrOn});
    AppendCommand(out, kSetControl, protocol::Bytes{kRtsOn});
    return out;
}

protocol::Bytes ComPortTelnet::Escape(protocol::ByteView data) {
    protocol::Bytes out;
    out.reserve(data.size());
    for (const std::uint8_t byte : data) {
        out.push_back(byte);
        if (byte == kIac) {
            out.push_back(kIac);
        }
    }
    return out;
}

bool ComPortTelnet::settled() const {
    // A refusal outweighs four good answers, and nothing clears it once it is set.
    return !refusal_ && answered_[0] && answered_[1] && answered_[2] && answered_[3];
}

void ComPortTelnet::feed(protocol::ByteView bytes, protocol::Bytes& data, protocol::Bytes& answer) {
    for (const std::uint8_t byte : bytes) {
        // Checked for every byte, so a fault raised in the middle of a block drops the rest of
        // that block as well as all later calls.
        if (fault_) {
            return;
        }
        switch (state_) {
            case State::Data:
                if (byte == kIac) {
                    state_ = State::Command;
                } else {
                    data.push_back(byte);
                }
                break;
            case State::Command:
                // Set first, so that a command of two bytes ends here; the branches that expect
                // more bytes choose another state below.
                state_ = State::Data;
                // A doubled 255 is one data byte. Testing it first also leaves just 251 to 254 for
                // the `>= kWill` branch.
                if (byte == kIac) {
                    data.push_back(kIac);
                } else if (byte >= kWill) {  // WILL, WONT, DO, DONT
                    verb_ = byte;
                    state_ = State::Option;
                } else if (byte == kSb) {
                    // Bytes of the previous subnegotiation are still here, as nothing empties the
                    // buffer when one ends.
                    sub_.clear();
                    state_ = State::Subnegotiation;
                }
                // Any other command (NOP, go-ahead, break...) carries nothing for us.
                break;
            case State::Option:
                option(verb_, byte, answer);
                state_ = State::Data;
                break;
            case State::Subnegotiation:
                if (byte == kIac) {
                    state_ = State::SubnegotiationCommand;
                } else {
                    keepSubnegotiationByte(byte);
                }
                break;
            case State::SubnegotiationCommand:
                if (byte == kIac) {
                    // The doubled 255 counts as one byte towards the length limit, since only the
                    // unescaped value is kept.
                    keepSubnegotiationByte(kIac);
                    state_ = State::Subnegotiation;
                } else {
                    // SE ends it; anything else is a broken one, ended all the same.
                    subnegotiation();
                    state_ = State::Data;
                }
                break;
        }
    }
}

void ComPortTelnet::keepSubnegotiationByte(std::uint8_t byte) {
    // 256 bytes fit; the 257th raises the fault, and feed() stops before its next byte.
    if (sub_.size() >= kLongestSubnegotiation) {
        fault_ = "the server sent a subnegotiation longer than " +
                 std::to_string(kLongestSubnegotiation) + " bytes";
        sub_.clear();
        return;
    }
    sub_.push_back(byte);
}

void ComPortTelnet::option(std::uint8_t verb, std::uint8_t code, protocol::Bytes& answer) {
    // Only a change of state is answered, so that two sides never answer each other forever; a
    // request declined once is not declined again.
    switch (verb) {
        case kDo:
            if (!weWill_[code] && !weWont_[code]) {
                const bool accept = Accepted(kDo, code);
                // Exactly one of the two flags becomes true, and either one silences a repeat. DO
                // 1 is declined with 255 252 1 and sets weWont_[1]; a second DO 1 adds nothing to
                // `answer`.
                weWill_[code] = accept;
                weWont_[code] = !accept;
                Append(answer, {kIac, accept ? kWill : kWont, code});
            }
            break;
        case kDont:
            // Without this option no line setting can be made, so this is recorded as a refusal
            // whatever the flag below says. The usual WONT still follows if the option was on.
            if (code == kComPort) {
                refusal_ = "the server does not offer the COM-PORT option (RFC 2217)";
            }
            if (weWill_[code]) {
                weWill_[code] = false;
                Append(answer, {kIac, kWont, code});
            }
            break;
        case kWill:
            if (!theyDo_[code] && !theyDont_[code]) {
                const bool accept = Accepted(kWill, code);
                theyDo_[code] = accept;
                theyDont_[code] = !accept;
                Append(answer, {kIac, accept ? kDo : kDont, code});
            }
            break;
        case kWont:
            if (theyDo_[code]) {
                theyDo_[code] = false;
                Append(answer, {kIac, kDont, code});
            }
            break;
        default:
            break;
    }
}

void ComPortTelnet::subnegotiation() {
    // The shortest useful answer has the option, the command and one value byte.
    if (sub_.size() < 3 || sub_[0] != kComPort) {
        return;
    }
    const std::uint8_t command = sub_[1];
    // Lets through 101 to 104, the answers to the four line settings. The default case of the
    // switch below therefore stands for 104, the stop size.
    if (command < kServerOffset + kSetBaudRate || command > kServerOffset + kSetStopSize) {
        return;  // line and modem state notices, control answers: not waited for
    }
    // Turns the answer code into an index from 0 to 3: 102 gives 1, the data size.
    const int setting = command - kServerOffset - kSetBaudRate;
    const protocol::ByteView value = protocol::ByteView(sub_).subspan(2);
    protocol::Bytes wanted;
    switch (command - kServerOffset) {
        case kSetBaudRate:
            wanted = BigEndian(baudRate_);
            break;
        case kSetDataSize:
            wanted = {kDataBits8};
            break;
        case kSetParity:
            wanted = {kParityNone};
            break;
        default:
            wanted = {kStopBits1};
            break;
    }
    // Compares the bytes and their number, so a value of another length does not match either.
    if (protocol::Bytes(value.begin(), value.end()) != wanted) {
        // The numbers are needed just for the message. With 9600 asked for, an answer of 00 00 12
        // C0 gives "the server set the baud rate to 4800, not 9600". A value longer than four
        // bytes keeps its last four here.
        std::uint32_t got = 0;
        for (const std::uint8_t byte : value) {
            got = (got << 8) | byte;
        }
        std::uint32_t asked = 0;
        for (const std::uint8_t byte : wanted) {
            asked = (asked << 8) | byte;
        }
        refusal_ = std::string("the server set the ") + kSettingNames[setting] + " to " +
                   std::to_string(got) + ", not " + std::to_string(asked);
        return;
    }
    answered_[setting] = true;
}

}  // namespace seriallink
