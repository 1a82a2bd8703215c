/*
 * Runs tn26ctl as a child process against twenty virtual units and compares the time for all of
 * them at once with the time for one. PrintCtlFigures starts the units, writes a table of COM
 * names and a profile, and passes argument lists to RunCtl, which times each run and samples its
 * memory. The write runs come first because verify is then given the same profile. The units must
 * keep running until the reads through ser2net are done, since SerialServer serves those same
 * devices. A failed run makes the result false, while a missed target is just printed.
 */
#include "ctl_figures.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "figures.h"
#include "sim/virtual_unit.h"

// Handed to posix_spawnp so that the children run with this process's environment.
extern char** environ;

namespace {

using figures::Median;
using figures::Verdict;

using Clock = std::chrono::steady_clock;

constexpr int kUnits = 20;
constexpr int kQuickRuns = 9;  // read and verify take milliseconds: the median of several
// How often the child's memory high-water mark is read while it runs.
constexpr auto kMemorySample = std::chrono::milliseconds(5);
// Upper limit for the time of kUnits units divided by the time of one. Handling the units one
// after another would push that ratio towards 20.
constexpr double kManyUnitsTarget = 1.2;
constexpr double kMemoryTargetMb = 30;

// The defaults describe a run that never started: not succeeded, with zero time and memory.
struct ProgramRun {
    bool succeeded = false;  // exit status 0
    double milliseconds = 0;
    double peakResidentMb = 0;
};

// VmHWM of a running process in kB; 0 once it has gone.
double HighWaterKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            // Skips the six characters of "VmHWM:"; stod then passes over the blanks before the
            // number and stops at the "kB" after it.
            return std::stod(line.substr(6));
        }
    }
    // A process that has exited but is not yet reaped has no VmHWM line either, so it ends up here
    // too.
    return 0;
}

// Starts a program found on the path (or at the path given) with its output thrown away; 0 when
// it could not start.
pid_t Spawn(std::string program, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    argv.push_back(program.data());
    // argv needs writable char pointers, and the arguments come in as const. The copies are
    // complete before the first pointer is taken and live until the spawn has returned, so no
    // pointer dangles.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    // The null pointer marks the end of the argument list for the new program.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // Standard error is discarded as well, so a failing run shows up through its exit status and
    // not through a message.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number instead of setting errno, so anything but 0 is a
    // failure. No child ever has the process id 0, which leaves that value free to mean "not
    // started".
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return 0;
    }
    return pid;
}

// Runs tn26ctl with its output thrown away; wall time from start to exit and its peak memory.
ProgramRun RunCtl(const std::vector<std::string>& arguments) {
    ProgramRun run;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Spawn(TN26CTL_PROGRAM, arguments);
    if (pid == 0) {
        return run;
    }
    // The child's own high-water mark, read while it runs: wait4's figure would also count the
    // memory of this process, which the child shared until its exec.
    double peakKb = 0;
    int status = 0;
    // WNOHANG makes waitpid return 0 while the child runs, which leaves room for sampling its
    // memory between calls. The exit is noticed at the next poll, so the measured time can include
    // up to about one kMemorySample of sleep; a longer interval would coarsen the short runs.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // The maximum keeps the last good reading when the child exits between waitpid and this
        // read, which then yields 0.
        peakKb = std::max(peakKb, HighWaterKb(pid));
        std::this_thread::sleep_for(kMemorySample);
    }
    run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // A child killed by a signal has no exit status, so WIFEXITED has to be tested first.
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // From kB to MB: a peak of 20480 kB becomes 20.0.
    run.peakResidentMb = peakKb / 1024.0;
    return run;
}

// Median times in milliseconds, for one unit and for kUnits units; PrintComparison divides the
// second by the first.
struct Comparison {
    double one = 0;
    double all = 0;
};

// One unit and all units in turn, so that a change in the machine's load hits both alike.
Comparison MedianMs(const std::vector<std::string>& oneUnit,
                    const std::vector<std::string>& allUnits, bool& allSucceeded) {
    std::vector<double> one;
    std::vector<double> all;
    for (int i = 0; i < kQuickRuns; ++i) {
        // The pairs hold pointers, so the argument lists are not copied and each time lands in the
        // vector that belongs to its list.
        for (auto [arguments, times] : {std::pair{&oneUnit, &one}, std::pair{&allUnits, &all}}) {
            const ProgramRun run = RunCtl(*arguments);
            // Can turn the flag from true to false but never back, so the caller can pass one flag
            // through several comparisons.
            allSucceeded = allSucceeded && run.succeeded;
            times->push_back(run.milliseconds);
        }
    }
    return {Median(one), Median(all)};
}

// A loopback TCP port that is free now; 0 when none could be had.
unsigned FreePort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 from the zero initialisation, which asks the kernel to choose a free one at
    // bind.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    unsigned port = 0;
    // getsockname overwrites the address with the port the kernel chose. The probe neither listens
    // nor connects, so closing it releases the port for ser2net to bind.
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(probe);
    return port;
}

// True when something accepts a connection on the loopback port. The connection is closed again at
// once, as it serves merely as a sign of life.
bool Listening(unsigned port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// ser2net serving each device on a raw TCP port of its own on 127.0.0.1; ends with the object.
class SerialServer {
  public:
    SerialServer(const std::string& dir, const std::vector<std::string>& devices) {
        const std::string config = dir + "/ctl-ser2net.yaml";
        std::ofstream yaml(config);
        yaml << "%YAML 1.1\n---\n";
        for (const std::string& device : devices) {
            // Pushed before the lines below are written, so size() numbers the connections from
            // unit1 and back() is the port of this device.
            ports_.push_back(FreePort());
            yaml << "connection: &unit" << ports_.size() << "\n"
                 << "  accepter: tcp,127.0.0.1," << ports_.back() << "\n"
                 << "  connector: serialdev," << device << ",9600n81,local\n";
        }
        // Flushes the configuration to disk before ser2net is started and reads it.
        yaml.close();
        // With -n ser2net stays in the foreground, so pid_ is the serving process itself and
        // stop() can signal and reap it.
        pid_ = Spawn("ser2net", {"-n", "-u", "-c", config, "-P", dir + "/ctl-ser2net.pid"});
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(10);
        // Polls until a connection succeeds on every port, for about ten seconds at most. If
        // ser2net could not be spawned, pid_ is 0 and the loop is skipped.
        while (pid_ != 0 && !std::all_of(ports_.begin(), ports_.end(), Listening)) {
            if (Clock::now() > limit) {
                std::fprintf(stderr, "ser2net does not listen\n");
                // Resets pid_ to 0, so running() tells the caller that the server cannot be used.
                stop();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~SerialServer() { stop(); }
    SerialServer(const SerialServer&) = delete;
    SerialServer& operator=(const SerialServer&) = delete;

    // Has to be checked after construction, because the constructor reports failure through this
    // and not by throwing.
    bool running() const { return pid_ != 0; }
    const std::vector<unsigned>& ports() const { return ports_; }

  private:
    // May be called twice, as happens when the constructor gives up and the destructor follows.
    // The test matters because kill with process id 0 would signal this process's own group.
    // Waiting for the exit reaps the child and ensures that ser2net is gone when this returns.
    void stop() {
        if (pid_ != 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = 0;
        }
    }
    std::vector<unsigned> ports_;
    pid_t pid_ = 0;
};

// Virtual units at links dir/NAME1..NAMEn, their lines at `baud` (0: any), and a COMn table of
// them; empty when one did not start.
std::vector<std::unique_ptr<sim::VirtualUnit>> StartUnits(const std::string& dir,
                                                          const std::string& name, int baud) {
    std::vector<std::unique_ptr<sim::VirtualUnit>> sims;
    for (int i = 1; i <= kUnits; ++i) {
        sim::VirtualUnit::Options options;
        options.linkPath = dir + "/" + name + std::to_string(i);
        options.baud = baud;
        sims.push_back(std::make_unique<sim::VirtualUnit>(options));
        std::string error;
        if (!sims.back()->start(&error)) {
            std::fprintf(stderr, "virtual unit: %s\n", error.c_str());
            // Also drops the units started so far, so callers need to test nothing but empty().
            return {};
        }
    }
    return sims;
}

// Numbers the devices from COM1, so devices[0] becomes COM1 and devices[19] COM20. The stream
// closes on return, which completes the file before a run of tn26ctl reads it.
void WriteTable(const std::string& path, const std::vector<std::string>& devices) {
    std::ofstream table(path);
    for (std::size_t i = 0; i < devices.size(); ++i) {
        table << "COM" << i + 1 << "=" << devices[i] << "\n";
    }
}

// With 100 ms for one unit and 130 ms for all, the ratio is 1.300 and the verdict is "OVER
// TARGET"; 115 ms would give 1.150, within the target of 1.2.
void PrintComparison(const char* what, const Comparison& times) {
    std::printf(
        "  %-7s one unit %7.1f ms, %d at once %7.1f ms, ratio %.3f (target <= %.1f): "
        "%s (median of %d)\n",
        what, times.one, kUnits, times.all, times.all / times.one, kManyUnitsTarget,
        Verdict(times.all / times.one <= kManyUnitsTarget), kQuickRuns);
}

// Builds the command line for the first `units` entries of the table: 3 gives "COM1,COM2,COM3".
// COM1 is always included, so `units` has to be at least 1. The options come before the command
// and its own arguments.
std::vector<std::string> Arguments(const std::string& portsFile, int units,
                                   std::vector<std::string> command) {
    std::string ports = "COM1";
    for (int i = 2; i <= units; ++i) {
        ports += ",COM" + std::to_string(i);
    }
    std::vector<std::string> arguments{"--ports-file", portsFile, "-q", "-p", ports};
    arguments.insert(arguments.end(), command.begin(), command.end());
    return arguments;
}

}  // namespace

bool PrintCtlFigures(const char* workDir) {
    const std::string dir = workDir;
    const std::string portsFile = dir + "/ctl-ports.txt";
    const std::string profile = dir + "/ctl-profile.json";
    std::vector<std::unique_ptr<sim::VirtualUnit>> sims = StartUnits(dir, "ctl-unit", 0);
    if (sims.empty()) {
        return false;
    }
    std::vector<std::string> devices;
    for (int i = 1; i <= kUnits; ++i) {
        devices.push_back(dir + "/ctl-unit" + std::to_string(i));
    }
    WriteTable(portsFile, devices);
    // The temporary stream is destroyed at the end of the statement, so the profile is complete
    // before the first write run. In the raw string \n stays two characters, the JSON escape for a
    // line break.
    std::ofstream(profile) << R"({"text": "Line 7\nWell 12", "time_row": 11, )"
                           << R"("counting": "forward", "alarm_mm": 250000})"
                           << "\n";

    bool succeeded = true;
    std::printf("tn26ctl against %d virtual units over ptys (the whole program, start to exit)\n",
                kUnits);
    // Each write is run and timed once, unlike the commands below, which get a median of
    // kQuickRuns.
    const ProgramRun writeOne = RunCtl(Arguments(portsFile, 1, {"write", profile}));
    const ProgramRun writeAll = RunCtl(Arguments(portsFile, kUnits, {"write", profile}));
    succeeded = succeeded && writeOne.succeeded && writeAll.succeeded;
    const double writeRatio = writeAll.milliseconds / writeOne.milliseconds;
    std::printf(
        "  write   one unit %7.0f ms, %d at once %7.0f ms, ratio %.3f (target <= %.1f): %s\n",
        writeOne.milliseconds, kUnits, writeAll.milliseconds, writeRatio, kManyUnitsTarget,
        Verdict(writeRatio <= kManyUnitsTarget));
    // Several units' settings are read as JSON lines: back to back they are no profile file.
    const std::vector<std::string> read{"--json", "read"};
    for (const char* command : {"read", "verify"}) {
        const std::vector<std::string> words =
            std::string(command) == "read" ? read : std::vector<std::string>{command, profile};
        PrintComparison(command, MedianMs(Arguments(portsFile, 1, words),
                                          Arguments(portsFile, kUnits, words), succeeded));
    }
    std::printf("  peak resident memory, write to %d units  %.1f MB (target < %.0f MB): %s\n",
                kUnits, writeAll.peakResidentMb, kMemoryTargetMb,
                Verdict(writeAll.peakResidentMb < kMemoryTargetMb));

    // The same units behind ser2net, one raw TCP port each.
    {
        // Lives until the end of this block, so ser2net has exited before the detect runs begin.
        const SerialServer server(dir, devices);
        if (server.running()) {
            const std::string networkFile = dir + "/ctl-net-ports.txt";
            std::vector<std::string> addresses;
            for (const unsigned port : server.ports()) {
                addresses.push_back("tcp://127.0.0.1:" + std::to_string(port));
            }
            // The same COM names now lead to TCP addresses, so the argument lists differ from the
            // direct runs in the table file alone.
            WriteTable(networkFile, addresses);
            std::printf("tn26ctl through ser2net on 127.0.0.1, one tcp:// port per unit\n");
            PrintComparison("read", MedianMs(Arguments(networkFile, 1, read),
                                             Arguments(networkFile, kUnits, read), succeeded));
        } else {
            // The detect figures are still taken, but the function will return false.
            succeeded = false;
        }
    }

    // Units left at 19200: detect tries 9600 and four faster rates before it finds them.
    const std::vector<std::unique_ptr<sim::VirtualUnit>> slow = StartUnits(dir, "ctl-slow", 19200);
    if (slow.empty()) {
        return false;
    }
    const std::string slowFile = dir + "/ctl-slow-ports.txt";
    std::vector<std::string> slowDevices;
    for (int i = 1; i <= kUnits; ++i) {
        slowDevices.push_back(dir + "/ctl-slow" + std::to_string(i));
    }
    WriteTable(slowFile, slowDevices);
    std::printf("tn26ctl detect, units at 19200 baud (the sixth rate tried)\n");
    PrintComparison("detect", MedianMs(Arguments(slowFile, 1, {"detect"}),
                                       Arguments(slowFile, kUnits, {"detect"}), succeeded));

    if (!succeeded) {
        std::printf("  some run of tn26ctl did not succeed on every unit: the figures are void\n");
    }
    for (auto& sim : sims) {
        sim->stop();
    }
    return succeeded;
}
