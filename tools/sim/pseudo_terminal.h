#pragma once

#include <string>

namespace sim {

// A pseudo-terminal whose slave end is in raw mode, so that no byte is altered on its way. The
// unit keeps a slave descriptor of its own open: a client closing the slave then does not hang up
// the master, and reopening it finds the same line.
class PseudoTerminal {
  public:
    PseudoTerminal() = default;
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    ~PseudoTerminal();

    bool open(std::string* error);
    void close();

    int master() const { return master_; }  // non-blocking
    const std::string& slavePath() const { return slavePath_; }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

// Points a symbolic link at `target`, replacing a symbolic link already there (never any other
// kind of file).
bool LinkTo(const std::string& linkPath, const std::string& target, std::string* error);
// Removes the link if it still points at `target`.
void Unlink(const std::string& linkPath, const std::string& target);

}  // namespace sim
