// tn26-sim: the overlay unit on a pseudo-terminal, for trying the tool without hardware.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string_view>

#include "sim/virtual_unit.h"

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: tn26-sim --link PATH [--count-rate N] [--log FILE|-] [--fault MODE]\n"
    "  --link PATH       symbolic link to create for the unit's serial line (required)\n"
    "  --count-rate N    the count moves by N pulses a second (negative: down)\n"
    "  --log FILE        log every frame and block received, one line each; - for stdout\n"
    "  --fault MODE      none, silent, nak, corrupt-crc, extra-byte, drip:MS, delay:MS,\n"
    "                    garbage, hangup (one-shot: the line is reopened at the same link)\n"
    "  --help            this text\n";

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char note = 's';
    [[maybe_unused]] const ssize_t ignored = write(signalPipe[1], &note, 1);
}

int Usage(const std::string& problem) {
    std::cerr << "tn26-sim: " << problem << "\n" << kUsage;
    return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
    sim::VirtualUnit::Options options;
    std::string logPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (!argument.starts_with("--")) {
            return Usage("unexpected argument: " + std::string(argument));
        }
        if (i + 1 >= argc) {
            return Usage(std::string(argument) + " needs a value");
        }
        const std::string value = argv[++i];
        if (argument == "--link") {
            options.linkPath = value;
        } else if (argument == "--count-rate") {
            const char* end = value.data() + value.size();
            auto [last, error] = std::from_chars(value.data(), end, options.countRate);
            if (value.empty() || error != std::errc() || last != end) {
                return Usage("--count-rate needs a whole number: " + value);
            }
        } else if (argument == "--log") {
            logPath = value;
        } else if (argument == "--fault") {
            const auto fault = sim::Fault::Parse(value);
            if (!fault) {
                return Usage("unknown fault: " + value);
            }
            options.fault = *fault;
        } else {
            return Usage("unknown option: " + std::string(argument));
        }
    }
    if (options.linkPath.empty()) {
        return Usage("--link PATH is required");
    }

    std::ofstream logFile;
    std::ostream* log = nullptr;
    if (logPath == "-") {
        log = &std::cout;
    } else if (!logPath.empty()) {
        logFile.open(logPath, std::ios::app);
        if (!logFile) {
            std::cerr << "tn26-sim: cannot open the log " << logPath << "\n";
            return 1;
        }
        log = &logFile;
    }
    std::mutex logMutex;
    if (log) {
        options.logLine = [log, &logMutex](const std::string& line) {
            std::lock_guard lock(logMutex);
            *log << line << std::endl;
        };
    }

    if (pipe2(signalPipe, O_CLOEXEC) != 0) {
        std::perror("tn26-sim: pipe");
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    sim::VirtualUnit unit(options);
    std::string error;
    if (!unit.start(&error)) {
        std::cerr << "tn26-sim: " << error << "\n";
        return 1;
    }
    {
        std::lock_guard lock(logMutex);
        std::cout << "tn26-sim: " << options.linkPath << " -> " << unit.slavePath() << std::endl;
    }

    char note;
    while (read(signalPipe[0], &note, 1) < 0 && errno == EINTR) {
    }
    unit.stop();
    return 0;
}
