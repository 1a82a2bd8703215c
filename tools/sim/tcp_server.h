#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace sim {

// The unit's line served on a TCP port, as a serial server (ser2net's raw mode) serves a device:
// one connection at a time, whose bytes go to the line and back unchanged; the line is opened
// raw at the unit's rate for each connection and closed with it. A client that comes while
// another is served waits until that one has gone.
class TcpServer {
  public:
    TcpServer(std::string linePath, int baud);
    ~TcpServer();
    TcpServer(const TcpServer&) = delete;
    TcpServer& operator=(const TcpServer&) = delete;

    // Listens on `address` (IPv4, dotted) and `port` (0: a free one); false with the reason.
    bool start(const std::string& address, int port, std::string* error);
    // The port listened on.
    int port() const { return port_; }
    void stop();

  private:
    void run();
    void serve(int client);

    std::string linePath_;
    int baud_;
    int listener_ = -1;
    int port_ = 0;
    int stopPipe_[2] = {-1, -1};
    std::thread thread_;
};

// "4001" or "127.0.0.1:4001" into its address (loopback when none is given) and port; false for
// anything else.
bool ParseTcpAddress(const std::string& text, std::string& address, int& port);

}  // namespace sim
