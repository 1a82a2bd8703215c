#pragma once

#include <chrono>
#include <string>

#include "protocol/bytes.h"

// The tool's end of the line in a test: the linked slave opened raw, read with poll.
class LineClient {
  public:
    explicit LineClient(const std::string& path);
    ~LineClient();
    LineClient(const LineClient&) = delete;
    LineClient& operator=(const LineClient&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    void send(protocol::ByteView bytes);
    // Everything that comes: waits up to `firstByte` for the first byte (long: only a failing test
    // waits it out, and an overloaded machine can delay a reply by seconds), then reads until the
    // line has been quiet for `quiet`.
    protocol::Bytes reply(std::chrono::milliseconds firstByte = std::chrono::milliseconds(10000),
                          std::chrono::milliseconds quiet = std::chrono::milliseconds(150));
    // Sends and collects the reply.
    protocol::Bytes exchange(protocol::ByteView bytes);
    // Nothing arrives within the time (an answer the unit must not give).
    protocol::Bytes silence(std::chrono::milliseconds within = std::chrono::milliseconds(300));
    // The unit hung up: the line reports a hang-up or an error within the time.
    bool hungUp(std::chrono::milliseconds within);

  private:
    int fd_ = -1;
};

protocol::Bytes Hex(const std::string& digits);
