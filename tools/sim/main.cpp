// tn26-sim: the overlay unit on a pseudo-terminal, for trying the tool without hardware.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "preview/overlay_renderer.h"
#include "protocol/numbers.h"
#include "protocol/wheel_calibration.h"
#include "sim/pseudo_terminal.h"
#include "sim/tcp_server.h"
#include "sim/unit_screen.h"
#include "sim/virtual_unit.h"

namespace {

constexpr int kUsageError = 2;

const char kUsage[] =
    "usage: tn26-sim --link PATH [--tcp [ADDRESS:]PORT] [--baud RATE] [--count-rate N]\n"
    "                [--log FILE|-] [--fault MODE] [--screen] [--snapshot FILE.png]\n"
    "                [--still-clock] [--roll DISTANCE] [--wheel MM]\n"
    "  --link PATH       symbolic link to create for the unit's serial line (required unless\n"
    "                    --tcp is given)\n"
    "  --tcp [ADDRESS:]PORT  also serve the line on this TCP port, raw, as a serial server does\n"
    "                    (ADDRESS: an IPv4 address, loopback when left out; PORT 0: any free one)\n"
    "  --baud RATE       the unit's line rate, 300 to 230400 (default 9600): frames are heard\n"
    "                    only while the other end has set its terminal to that rate\n"
    "  --count-rate N    the count moves by N pulses a second (negative: down)\n"
    "  --log FILE        log every frame and block received, one line each; - for stdout\n"
    "  --fault MODE      none, silent, nak, corrupt-crc, extra-byte, drip:MS, delay:MS,\n"
    "                    garbage, hangup (one-shot: the line is reopened at the same link)\n"
    "  --screen          a window with the picture the unit overlays now\n"
    "  --snapshot FILE   write that picture as PNG after every change (needs no display)\n"
    "  --still-clock     the unit's clock stays at the time the last write set\n"
    "  --roll DISTANCE   rolls the wheel over DISTANCE (10m, 250cm, 10000mm; a bare number is\n"
    "                    metres; -10m backwards) once, just after the first count read is\n"
    "                    answered; in --screen the key R rolls it again (10 m without --roll)\n"
    "  --wheel MM        the circumference of the unit's own wheel (default: its setting's)\n"
    "  --version         the version\n"
    "  --help            this text\n"
    "exit status: 0 ended by a signal, 1 the unit or its screen failed, 2 bad command line, a\n"
    "log FIFO that nobody reads, or no display for --screen\n";

// main looks an argument up here before it takes the next one as its value. A new option with a
// value needs an entry here and a branch in main's chain: without the entry it is refused as
// unknown, without the branch its value is dropped in silence.
constexpr std::string_view kValueOptions[] = {"--link",     "--baud",  "--count-rate",
                                              "--snapshot", "--log",   "--fault",
                                              "--roll",     "--wheel", "--tcp"};

// The count travels as 32 signed bits: the fastest rate at which it runs a whole day without
// wrapping round to the other sign.
constexpr int kCountRateLimit = 2147483647 / 86400;

// Carries a signal out of its handler: OnSignal writes a byte to [1], and WaitForSignal or
// RunScreen's notifier waits on [0]. Both stay -1 until main makes the pipe.
int signalPipe[2] = {-1, -1};

// A handler may call only async-signal-safe functions, and write is one. The byte's value does not
// matter, only that the pipe becomes readable.
void OnSignal(int) {
    const char note = 's';
    [[maybe_unused]] const ssize_t ignored = write(signalPipe[1], &note, 1);
}

// What the command line asks of the picture. With neither a window nor a snapshot path, main makes
// no application and waits with WaitForSignal instead of RunScreen.
struct ScreenOptions {
    bool window = false;
    std::string snapshotPath;
    bool clockRuns = true;
    double keyRollMm = 10'000;  // what the key R rolls
};

int WaitForSignal() {
    char note;
    // The signal that ends the run can itself interrupt this read. The retry then finds the byte
    // its handler wrote.
    while (read(signalPipe[0], &note, 1) < 0 && errno == EINTR) {
    }
    return 0;
}

// Qt ends the program when its platform cannot start (a display without a server, a platform
// that does not exist): said as a bad command line, before the unit or its link exists.
void EndOnPlatformFailure(QtMsgType type, const QMessageLogContext&, const QString& message) {
    std::cerr << (type == QtFatalMsg ? "tn26-sim: the screen cannot be drawn: " : "")
              << message.toStdString() << "\n";
    if (type == QtFatalMsg) {
        // Leaves at once, without destructors or exit handlers, because QApplication is only half
        // built here. Returning would let Qt abort the program after the fatal message, and the
        // exit status would be lost.
        std::_Exit(kUsageError);
    }
}

// The application the screen needs, made before the unit starts.
std::unique_ptr<QApplication> ScreenApplication(int& argc, char** argv,
                                                const ScreenOptions& options) {
    // A platform the user has named is kept, even for a snapshot alone.
    if (!options.window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");  // a snapshot alone needs no display
    }
    // The handler is in place only while the application is constructed; later Qt messages go to
    // the previous one again.
    const QtMessageHandler previous = qInstallMessageHandler(EndOnPlatformFailure);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    return app;
}

// The unit's screen in a window, in a PNG file, or both, until a signal or the window closes.
int RunScreen(QApplication& app, sim::VirtualUnit& unit, const ScreenOptions& options) {
    // Made even for a snapshot alone, but then it is never given a picture or shown.
    QLabel window;
    window.setWindowTitle(QStringLiteral("tn26-sim: the unit's screen (R rolls the wheel %1 m)")
                              .arg(options.keyRollMm / 1000));
    // The distance keeps its sign, so after "--roll -10m" each press rolls 10 m backwards.
    QShortcut roll(QKeySequence(Qt::Key_R), &window,
                   [&unit, &options] { unit.roll(options.keyRollMm); });
    const QString snapshot = QString::fromStdString(options.snapshotPath);
    // Needed beside app.exit, which has no effect before exec runs. A failure in the first poll is
    // caught by this flag, a later one by the exit status 1 that exec returns.
    bool snapshotFailed = false;
    sim::ScreenFollower follower(unit, options.clockRuns, [&](const QImage& picture) {
        if (options.window) {
            window.setPixmap(QPixmap::fromImage(picture));
        }
        QString error;
        if (!snapshot.isEmpty() && !preview::WritePicture(picture, snapshot, &error)) {
            std::cerr << "tn26-sim: " << error.toStdString() << "\n";
            snapshotFailed = true;
            app.exit(1);
        }
    });
    // Comes before the window is sized, because sizeHint follows the pixmap that the callback
    // sets.
    follower.poll();
    if (snapshotFailed) {
        return 1;
    }
    if (options.window) {
        // In the screen's lower right corner: desktops open the tool's window at the upper left,
        // and on a screen 1280 pixels wide the two would overlap at the top, over the unit's text.
        window.setFixedSize(window.sizeHint());  // the whole frame, one picture pixel a pixel
        const QRect screen = window.screen()->availableGeometry();
        // With 1920 by 1080 pixels available from 0,0 and a window of 720 by 576, right() is 1919
        // and bottom() 1079, so the window goes to 1199,503.
        window.move(screen.right() - window.width(), screen.bottom() - window.height());
        window.show();
    }
    // Declared after the follower, so it is destroyed first and cannot fire into a follower that
    // is gone.
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&follower] { follower.poll(); });
    frames.start(sim::kScreenFramePeriod);
    // The pipe stays readable until someone reads it, so a signal that came before exec still ends
    // the loop once it runs. The byte is left unread, as quitting is all it is for.
    QSocketNotifier stopNote(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stopNote, &QSocketNotifier::activated, &app, [&app] { app.quit(); });
    // Gives 0 after a signal or when the window is closed, and 1 after a snapshot that could not
    // be written.
    return app.exec();
}

// Whether a window can be shown: Qt ends the program when its platform finds no display.
bool DisplayAvailable() {
    // A named platform decides which variable counts: "xcb" with only WAYLAND_DISPLAY set gives
    // false. Without a name, either display will do. A variable that is set but empty counts as
    // unset.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platform.isEmpty()) {
        return x11 || wayland;
    }
    if (platform.startsWith("xcb")) {
        return x11;
    }
    if (platform.startsWith("wayland")) {
        return wayland;
    }
    return true;  // offscreen, minimal and the like need none
}

// Returns the status so that main can report and leave in one statement.
int Usage(const std::string& problem) {
    std::cerr << "tn26-sim: " << problem << "\n" << kUsage;
    return kUsageError;
}

}  // namespace

// Works in a fixed order: the command line, the checks that can refuse it, the log, the signal
// pipe, the application, then the unit and the TCP server. Whatever can be refused as a bad
// command line is refused before the unit starts. The objects the unit's log callback refers to
// are declared before the unit, so they outlive it.
int main(int argc, char** argv) {
    sim::VirtualUnit::Options options;
    // A unit's line runs at one rate; most units are left at 9600.
    options.baud = 9600;
    ScreenOptions screen;
    std::string logPath;
    std::string tcpAddress;
    // -1 means that --tcp was not given; 0 is a valid value that asks for any free port.
    int tcpPort = -1;
    std::vector<std::string_view> given;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Takes effect where it stands: a bad argument before it is reported first, and what
        // follows it is not looked at.
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (argument == "--version") {
            std::cout << "tn26-sim " TN26_VERSION "\n";
            return 0;
        }
        if (!argument.starts_with("--")) {
            return Usage("unexpected argument: " + std::string(argument));
        }
        if (argument == "--screen") {
            screen.window = true;
            continue;
        }
        if (argument == "--still-clock") {
            screen.clockRuns = false;
            continue;
        }
        // Checked before the value is asked for, so an unknown option at the end of the line is
        // called unknown, not short of a value.
        if (std::find(std::begin(kValueOptions), std::end(kValueOptions), argument) ==
            std::end(kValueOptions)) {
            return Usage("unknown option: " + std::string(argument));
        }
        if (i + 1 >= argc) {
            return Usage(std::string(argument) + " needs a value");
        }
        // Given twice, one of the two would be silently dropped.
        if (std::find(given.begin(), given.end(), argument) != given.end()) {
            return Usage(std::string(argument) + " is given twice");
        }
        given.push_back(argument);
        // The value is taken as it comes, even with a leading dash, which is what lets "--roll
        // -10m" through. The extra step of i keeps the loop from reading it as an option.
        const std::string value = argv[++i];
        if (argument == "--link") {
            options.linkPath = value;
        } else if (argument == "--baud") {
            const char* end = value.data() + value.size();
            // from_chars stops at the first character that does not fit and still reports success:
            // "9600x" gives 9600 with last at the "x". Hence the comparison with end.
            auto [last, error] = std::from_chars(value.data(), end, options.baud);
            if (value.empty() || error != std::errc() || last != end ||
                !sim::KnownLineRate(options.baud)) {
                return Usage(
                    "--baud needs one of 300, 600, 1200, 2400, 4800, 9600, 19200, 38400, "
                    "57600, 115200, 230400: " +
                    value);
            }
        } else if (argument == "--count-rate") {
            const char* end = value.data() + value.size();
            // Takes a minus sign but no plus: "-5" is read, "+5" is refused. A number too large
            // for the variable comes back as an error and is refused too.
            auto [last, error] = std::from_chars(value.data(), end, options.countRate);
            if (value.empty() || error != std::errc() || last != end) {
                return Usage("--count-rate needs a whole number: " + value);
            }
            // The limit is 24855: at that rate a day brings 2,147,472,000 pulses, just under the
            // 2,147,483,647 that fit.
            if (options.countRate < -kCountRateLimit || options.countRate > kCountRateLimit) {
                return Usage("--count-rate " + value +
                             " is beyond what the unit's count can follow: its 32 bits would "
                             "wrap within a day; allowed: -" +
                             std::to_string(kCountRateLimit) + " to " +
                             std::to_string(kCountRateLimit));
            }
        } else if (argument == "--roll") {
            // The sign is cut off before parsing and put back afterwards: "-10m" is parsed as
            // "10m", 10000 mm, and stored as -10000.
            const bool backwards = value.starts_with('-');
            const auto mm =
                protocol::CalibrationDistanceMm(std::string_view(value).substr(backwards ? 1 : 0));
            if (!mm) {
                return Usage("--roll needs a distance such as 10m, 250cm or 10000mm: " + value);
            }
            options.rollAfterFirstCountMm = backwards ? -*mm : *mm;
            screen.keyRollMm = options.rollAfterFirstCountMm;
        } else if (argument == "--wheel") {
            const auto mm = protocol::DecimalValue(value);
            // Written as !(x > 0) so that a NaN is refused as well; infinity passes that test and
            // needs the second one.
            if (!mm || !(*mm > 0) || !std::isfinite(*mm)) {
                return Usage("--wheel needs a circumference in mm above 0: " + value);
            }
            options.wheelMm = *mm;
        } else if (argument == "--snapshot") {
            screen.snapshotPath = value;
        } else if (argument == "--log") {
            logPath = value;
        } else if (argument == "--tcp") {
            if (!sim::ParseTcpAddress(value, tcpAddress, tcpPort)) {
                return Usage("--tcp needs [ADDRESS:]PORT, an IPv4 address and 0 to 65535: " +
                             value);
            }
        } else if (argument == "--fault") {
            const auto fault = sim::Fault::Parse(value);
            if (!fault) {
                return Usage("unknown fault: " + value);
            }
            options.fault = *fault;
        }
    }
    // Served on TCP alone, the line's link lives in a folder of its own for the run.
    std::string privateFolder;
    // With both --link and --tcp the given link is used and no folder is made.
    if (options.linkPath.empty() && tcpPort >= 0) {
        // mkdtemp writes the name it chose over the X's, in the string's own buffer, so pattern
        // holds the real path afterwards.
        std::string pattern = "/tmp/tn26-sim-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("tn26-sim: a folder for the line");
            return 1;
        }
        privateFolder = pattern;
        options.linkPath = privateFolder + "/line";
    }
    if (options.linkPath.empty()) {
        return Usage("--link PATH is required");
    }
    // Asked before QApplication is made, so that a missing display gets a message that names the
    // way out.
    if (screen.window && !DisplayAvailable()) {
        std::cerr << "tn26-sim: --screen needs a display, and there is none (DISPLAY and "
                     "WAYLAND_DISPLAY are unset); --snapshot FILE.png draws without one\n";
        return kUsageError;
    }

    // A FIFO is opened without waiting: one that nobody reads would hold the start for ever.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile(nullptr, std::fclose);
    if (!logPath.empty() && logPath != "-") {
        const int fd =
            ::open(logPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
        // ENXIO is how a non-blocking open for writing reports a FIFO without a reader.
        if (fd < 0 && errno == ENXIO) {
            std::cerr << "tn26-sim: the log " << logPath
                      << " is a FIFO that nobody reads; start its reader first\n";
            return kUsageError;
        }
        // A write of nothing is refused where every write would be (/dev/full), and changes
        // nothing anywhere else.
        if (fd >= 0 && ::write(fd, "", 0) < 0) {
            std::cerr << "tn26-sim: the log " << logPath
                      << " cannot be written: " << std::strerror(errno) << "\n";
            ::close(fd);
            return kUsageError;
        }
        // The non-blocking flag was wanted for the open alone. Left on, a reader that falls behind
        // would make writes fail with EAGAIN instead of wait.
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            logFile.reset(::fdopen(fd, "a"));
        }
        // Covers a failed open and a failed fdopen alike, since both leave logFile empty.
        if (!logFile) {
            std::cerr << "tn26-sim: cannot open the log " << logPath << "\n";
            return 1;
        }
    }
    // Guards the log and also main's own lines on standard output, because "--log -" sends both to
    // the same stream.
    std::mutex logMutex;
    if (!logPath.empty()) {
        // logFile is empty here only for "-", as any other path has been opened or has ended the
        // program.
        std::FILE* const out = logFile ? logFile.get() : stdout;
        options.logLine = [out, &logMutex, &logPath,
                           lost = false](const std::string& line) mutable {
            // The lock spans the print, the flush and the check, so lines stay whole and "lost" is
            // changed by one caller at a time.
            std::lock_guard lock(logMutex);
            std::fprintf(out, "%s\n", line.c_str());
            // A log that stops taking lines later (a disk that fills) is said once.
            if ((std::fflush(out) != 0 || std::ferror(out)) && !lost) {
                lost = true;
                std::cerr << "tn26-sim: the log " << logPath
                          << " takes no more lines: " << std::strerror(errno) << "\n";
            }
        };
    }

    // Must come before the handlers are installed, since OnSignal writes to this pipe.
    if (pipe2(signalPipe, O_CLOEXEC) != 0) {
        std::perror("tn26-sim: pipe");
        return 1;
    }
    // The braces zero the flags, so SA_RESTART is off and a blocked read returns with EINTR, which
    // WaitForSignal expects.
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    // QApplication keeps a reference to the count it is given and may change it, so it gets a copy
    // that lives as long as main.
    int appArgc = argc;
    const std::unique_ptr<QApplication> app = screen.window || !screen.snapshotPath.empty()
                                                  ? ScreenApplication(appArgc, argv, screen)
                                                  : nullptr;

    sim::VirtualUnit unit(options);
    std::string error;
    if (!unit.start(&error)) {
        std::cerr << "tn26-sim: " << error << "\n";
        return 1;
    }
    {
        // The unit is running by now and may be logging to the same stream. The lock is released
        // at the end of this block, before the server starts.
        std::lock_guard lock(logMutex);
        std::cout << "tn26-sim: " << options.linkPath << " -> " << unit.slavePath() << " at "
                  << options.baud << " baud" << std::endl;
    }
    sim::TcpServer server(options.linkPath, options.baud);
    if (tcpPort >= 0) {
        // The unit is already running here, so a server that cannot start has to stop it before
        // main leaves.
        if (!server.start(tcpAddress, tcpPort, &error)) {
            std::cerr << "tn26-sim: " << error << "\n";
            unit.stop();
            return 1;
        }
        std::lock_guard lock(logMutex);
        // Prints the port the server reports, not the one asked for: with "--tcp 0" the request
        // says nothing about where to connect.
        std::cout << "tn26-sim: serving tcp://" << tcpAddress << ":" << server.port() << std::endl;
    }

    // Blocks for the whole run. Without an application there is no event loop, and the signal pipe
    // is read directly.
    const int status = app ? RunScreen(*app, unit, screen) : WaitForSignal();
    // The server goes first because it serves the unit's line through the link. The private folder
    // goes last, as rmdir removes only an empty one.
    server.stop();
    unit.stop();
    if (!privateFolder.empty()) {
        ::rmdir(privateFolder.c_str());
    }
    return status;
}
