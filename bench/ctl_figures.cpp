#include "ctl_figures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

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

extern char** environ;

namespace {

using figures::Median;
using figures::Verdict;

using Clock = std::chrono::steady_clock;

constexpr int kUnits = 20;
constexpr int kQuickRuns = 9;  // read and verify take milliseconds: the median of several
// How often the child's memory high-water mark is read while it runs.
constexpr auto kMemorySample = std::chrono::milliseconds(5);
constexpr double kManyUnitsTarget = 1.2;
constexpr double kMemoryTargetMb = 30;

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
            return std::stod(line.substr(6));
        }
    }
    return 0;
}

// Runs tn26ctl with its output thrown away; wall time from start to exit and its peak memory.
ProgramRun RunCtl(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = TN26CTL_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ProgramRun run;
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return run;
    }
    // The child's own high-water mark, read while it runs: wait4's figure would also count the
    // memory of this process, which the child shared until its exec.
    double peakKb = 0;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        peakKb = std::max(peakKb, HighWaterKb(pid));
        std::this_thread::sleep_for(kMemorySample);
    }
    run.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakResidentMb = peakKb / 1024.0;
    return run;
}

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
        for (auto [arguments, times] : {std::pair{&oneUnit, &one}, std::pair{&allUnits, &all}}) {
            const ProgramRun run = RunCtl(*arguments);
            allSucceeded = allSucceeded && run.succeeded;
            times->push_back(run.milliseconds);
        }
    }
    return {Median(one), Median(all)};
}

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
    std::vector<std::unique_ptr<sim::VirtualUnit>> sims;
    {
        std::ofstream table(portsFile);
        for (int i = 1; i <= kUnits; ++i) {
            sim::VirtualUnit::Options options;
            options.linkPath = dir + "/ctl-unit" + std::to_string(i);
            sims.push_back(std::make_unique<sim::VirtualUnit>(options));
            std::string error;
            if (!sims.back()->start(&error)) {
                std::fprintf(stderr, "virtual unit: %s\n", error.c_str());
                return false;
            }
            table << "COM" << i << "=" << options.linkPath << "\n";
        }
        std::ofstream(profile) << R"({"text": "Line 7\nWell 12", "time_row": 11, )"
                               << R"("counting": "forward", "alarm_mm": 250000})"
                               << "\n";
    }

    bool succeeded = true;
    std::printf("tn26ctl against %d virtual units over ptys (the whole program, start to exit)\n",
                kUnits);
    const ProgramRun writeOne = RunCtl(Arguments(portsFile, 1, {"write", profile}));
    const ProgramRun writeAll = RunCtl(Arguments(portsFile, kUnits, {"write", profile}));
    succeeded = succeeded && writeOne.succeeded && writeAll.succeeded;
    const double writeRatio = writeAll.milliseconds / writeOne.milliseconds;
    std::printf(
        "  write   one unit %7.0f ms, %d at once %7.0f ms, ratio %.3f (target <= %.1f): %s\n",
        writeOne.milliseconds, kUnits, writeAll.milliseconds, writeRatio, kManyUnitsTarget,
        Verdict(writeRatio <= kManyUnitsTarget));
    for (const char* command : {"read", "verify"}) {
        std::vector<std::string> words{command};
        if (std::string(command) == "verify") {
            words.push_back(profile);
        }
        const Comparison times = MedianMs(Arguments(portsFile, 1, words),
                                          Arguments(portsFile, kUnits, words), succeeded);
        const double one = times.one;
        const double all = times.all;
        std::printf(
            "  %-7s one unit %7.1f ms, %d at once %7.1f ms, ratio %.3f (target <= %.1f): "
            "%s (median of %d)\n",
            command, one, kUnits, all, all / one, kManyUnitsTarget,
            Verdict(all / one <= kManyUnitsTarget), kQuickRuns);
    }
    std::printf("  peak resident memory, write to %d units  %.1f MB (target < %.0f MB): %s\n",
                kUnits, writeAll.peakResidentMb, kMemoryTargetMb,
                Verdict(writeAll.peakResidentMb < kMemoryTargetMb));
    if (!succeeded) {
        std::printf("  some run of tn26ctl did not succeed on every unit: the figures are void\n");
    }
    for (auto& sim : sims) {
        sim->stop();
    }
    return succeeded;
}
