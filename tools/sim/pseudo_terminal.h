#pragma once

#include <string>

namespace sim {

// Opens the master end of a new pseudo-terminal, close-on-exec, and gives its slave's path: the
// one opener of the virtual unit and the tests. -1 on failure, with errno set.
int OpenPseudoTerminal(std::string& slavePath);

// A pseudo-terminal whose slave end is in raw mode, so that no byte is altered on its way. The
// unit keeps a slave descriptor of its own open: a client closing the slave then does not hang up
// the master, and reopening it finds the same line. That descriptor would also keep bytes for the
// next client that no client read, which a real port does not do; so the opens and closes of the
// slave are watched: when the last client closes it, what it left unread is dropped, and bytes
// sent while no client has it open are lost.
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
    int openWatch() const { return watch_; }  // readable when a client opened or closed the slave
    // Takes the notices of opens and closes; the last close drops what is waiting unread.
    void takeOpenNotices();
    bool clientPresent() const { return clients_ > 0; }
    // The rate a client set on the line, in baud (0 for a rate without a number or a closed
    // line): a real unit would only hear the line at that rate.
    int lineBaud() const;

  private:
    int master_ = -1;
    int slave_ = -1;
    int watch_ = -1;
    int clients_ = 0;  // opens of the slave other than the unit's own, less closes
    std::string slavePath_;
};

// Points a symbolic link at `target`. Whatever is at `linkPath` already is replaced only when it is
// this unit's own link (to `previous`) or a stale link of a unit that is gone (to a pseudo-terminal
// that no longer exists); anything else is a user's file or a running unit's line, and refused.
bool LinkTo(const std::string& linkPath, const std::string& target, const std::string& previous,
            std::string* error);
// Removes the link if it still points at `target`.
void Unlink(const std::string& linkPath, const std::string& target);

// Whether lineBaud() can name the rate: the rates from 300 to 230400 baud of the tool's list.
bool KnownLineRate(int baud);

// Sets the terminal `fd` raw, 8N1, at one of those rates, as a client of the line does.
bool SetRawLine(int fd, int baud);

}  // namespace sim
