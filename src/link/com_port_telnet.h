#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "protocol/bytes.h"

namespace seriallink {

// The client side of a Telnet connection with the COM-PORT option (RFC 2217) to a serial server:
// the opening that asks for the line settings, the escaping of data bytes 0xFF, and the reading
// of the server's stream into data, answers to its option requests, and its answers to ours.
// Plain bytes in and out; the connection itself is the caller's.
class ComPortTelnet {
  public:
    // The line settings asked for on every connection: the rate given, 8 data bits, no parity,
    // 1 stop bit.
    explicit ComPortTelnet(std::uint32_t baudRate);

    // The first bytes to send: the options (COM-PORT, binary both ways), the four line settings
    // and the modem-control requests (no flow control, DTR and RTS on), whose answers are not
    // waited for: some servers never give them.
    protocol::Bytes opening() const;

    // Data for the server: every 0xFF doubled.
    static protocol::Bytes Escape(protocol::ByteView data);

    // Reads bytes from the server, which may split a command anywhere: appends the data bytes to
    // `data` and what must go back to the server (option answers) to `answer`.
    void feed(protocol::ByteView bytes, protocol::Bytes& data, protocol::Bytes& answer);

    // Every line setting asked for was answered with the value asked for.
    bool settled() const;
    // Why the server cannot serve the line as asked, once it has said so.
    const std::optional<std::string>& refusal() const { return refusal_; }
    // What the server sent that no Telnet server sends (a subnegotiation without end); the rest
    // of the stream is ignored from then on.
    const std::optional<std::string>& fault() const { return fault_; }

    // Longer than any subnegotiation the COM-PORT option defines (its longest, the signature
    // text, stays far below): more is a server gone wrong, not a line setting.
    static constexpr std::size_t kLongestSubnegotiation = 256;

  private:
    enum class State { Data, Command, Option, Subnegotiation, SubnegotiationCommand };
    void option(std::uint8_t verb, std::uint8_t code, protocol::Bytes& answer);
    void subnegotiation();
    void keepSubnegotiationByte(std::uint8_t byte);

    std::uint32_t baudRate_;
    // Which of the four settings (rate, data size, parity, stop size) were answered as asked.
    bool answered_[4] = {false, false, false, false};
    bool weWill_[256] = {};  // options enabled on our side
    bool theyDo_[256] = {};  // options enabled on the server's side
    // Options we declined once: asked again, they are not answered again, so that a server that
    // repeats its request gets no stream of refusals.
    bool weWont_[256] = {};
    bool theyDont_[256] = {};
    std::optional<std::string> refusal_;
    std::optional<std::string> fault_;
    State state_ = State::Data;
    std::uint8_t verb_ = 0;
    protocol::Bytes sub_;
};

}  // namespace seriallink
