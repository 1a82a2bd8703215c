#pragma once

#include <string>

#include "protocol/bytes.h"

// The least a program can do for one exchange: a raw termios descriptor, one write, poll and
// read until the reply is whole. The yardstick for the port's own overhead.
class RawExchange {
  public:
    explicit RawExchange(const std::string& devicePath);
    ~RawExchange();
    RawExchange(const RawExchange&) = delete;
    RawExchange& operator=(const RawExchange&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Sends the frame and waits up to timeoutMs for exactly replyBytes; false on a short reply.
    bool exchange(protocol::ByteView frame, int replyBytes, int timeoutMs);

  private:
    int fd_ = -1;
};
