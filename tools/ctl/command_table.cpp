/*
 * Describes the tool's commands as data: the words a user types, what they take, and the function
 * that carries them out. Commands() builds the table once and FindCommand() looks a name up in it,
 * so both hand out the same entries. The functions named under .run live in other files, apart
 * from the small one that clear brings along. A new command therefore needs its function and an
 * entry here.
 */
#include "command_table.h"

#include "calibrate_command.h"
#include "check_command.h"
#include "detect_command.h"
#include "device/unit.h"
#include "ports_command.h"
#include "preview_command.h"
#include "unit_commands.h"

namespace ctl {

// The one table, in the order it is written below. Callers get a constant reference that stays
// valid until the program ends, so they may keep it, or a pointer to an entry, without copying.
const std::vector<CommandSpec>& Commands() {
    // Built on the first call, which C++ guarantees to happen once even with several threads.
    // Designated initializers must follow the order of the members in CommandSpec, and a member
    // left out keeps its default: ports, check and preview turn takesPorts off, the others do not
    // mention it. The option names are also the keys under which a command looks its values up, as
    // CalibrateCommand does with "distance", "wait" and "apply", so a name changed here must
    // change there too.
    static const std::vector<CommandSpec> commands{
        {.name = QStringLiteral("write"),
         .arguments = {QStringLiteral("PROFILE")},
         .summary = QStringLiteral("writes the profile (its text given) as the window's save does, "
                                   "with the computer's clock"),
         .run = WriteCommand},
        {.name = QStringLiteral("read"),
         .summary = QStringLiteral("the unit's settings as a profile (not its text)"),
         .run = ReadCommand,
         .options = {QCommandLineOption(
             QStringLiteral("output-dir"),
             QStringLiteral("one profile file per unit there (created if missing), named after "
                            "its port"),
             QStringLiteral("DIR"))}},
        {.name = QStringLiteral("verify"),
         .arguments = {QStringLiteral("PROFILE")},
         .summary = QStringLiteral("reads back and names every setting that differs from the "
                                   "profile (the text cannot be read back: not compared)"),
         .run = VerifyCommand},
        {.name = QStringLiteral("count"),
         .arguments = {QStringLiteral("[SECONDS]")},
         .summary = QStringLiteral("the unit's count and the distance it overlays, in metres; "
                                   "--watch: every SECONDS (1) until interrupted"),
         .run = CountCommand,
         .options = {QCommandLineOption(QStringLiteral("watch"),
                                        QStringLiteral("reads the count again every SECONDS (1) "
                                                       "until interrupted")),
                     QCommandLineOption(
                         QStringLiteral("profile"),
                         QStringLiteral("the range the distance is taken in (the unit does not "
                                        "report it): this profile's; else the 1 km range"),
                         QStringLiteral("PROFILE"))},
         .usage = QStringLiteral("count [--watch [SECONDS]] [--profile PROFILE]")},
        {.name = QStringLiteral("clear"),
         .summary = QStringLiteral("sets the count to 0"),
         .run = ActionCommand,
         .action = {.doing = QStringLiteral("clearing"),
                    .done = QStringLiteral("cleared"),
                    .start = [](device::Unit& unit) { return unit.clear(); }}},
        {.name = QStringLiteral("preset"),
         .arguments = {QStringLiteral("VALUE")},
         .summary = QStringLiteral("sets the count to VALUE (-9999999 to 9999999)"),
         .run = PresetCommand},
        {.name = QStringLiteral("alarm"),
         .arguments = {QStringLiteral("VALUE")},
         .summary = QStringLiteral("sets the alarm to VALUE mm (1 to 9999999)"),
         .run = AlarmCommand},
        {.name = QStringLiteral("calibrate"),
         .summary = QStringLiteral("rolls the wheel over a known distance: the circumference its "
                                   "pulses give; --apply writes PROFILE with it"),
         .run = CalibrateCommand,
         .options = {QCommandLineOption(QStringLiteral("distance"),
                                        QStringLiteral("the distance rolled: 10m, 250cm, 10000mm "
                                                       "(a bare number is metres)"),
                                        QStringLiteral("DISTANCE")),
                     QCommandLineOption(QStringLiteral("wait"),
                                        QStringLiteral("reads the count again after SECONDS "
                                                       "instead of on Enter (without a terminal)"),
                                        QStringLiteral("SECONDS")),
                     QCommandLineOption(QStringLiteral("apply"),
                                        QStringLiteral("writes the profile with the circumference "
                                                       "found"),
                                        QStringLiteral("PROFILE"))},
         .requiredOptions = {QStringLiteral("distance")}},
        {.name = QStringLiteral("ports"),
         .summary = QStringLiteral("the COMn table: number, device, description"),
         .run = PortsCommand,
         .takesPorts = false},
        {.name = QStringLiteral("detect"),
         .summary = QStringLiteral(
             "finds the unit and its baud rate on each port (every port without -p)"),
         .run = DetectCommand},
        {.name = QStringLiteral("check"),
         .arguments = {QStringLiteral("PROFILE...")},
         .summary = QStringLiteral("what each profile would show badly (overlap, clipped, "
                                   "replaced), without a unit"),
         .run = CheckCommand,
         .takesPorts = false},
        {.name = QStringLiteral("preview"),
         .arguments = {QStringLiteral("PROFILE")},
         .summary = QStringLiteral("the overlay picture of the profile as a PNG, without a unit"),
         .run = PreviewCommand,
         .options = {QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                                        QStringLiteral("the picture file"),
                                        QStringLiteral("FILE.png")),
                     QCommandLineOption(QStringLiteral("count"),
                                        QStringLiteral("the count shown (0)"), QStringLiteral("N")),
                     QCommandLineOption(QStringLiteral("time"),
                                        QStringLiteral("the date and time shown (now)"),
                                        QStringLiteral("\"YYYY-MM-DD hh:mm:ss\""))},
         .requiredOptions = {QStringLiteral("o")},
         .takesPorts = false},
    };
    // Some entries go beyond the plain pattern. The clear command hands ActionCommand its words
    // and its call on the unit through .action. The count command spells out its usage, because
    // SECONDS is an argument that belongs to --watch, a switch without a value. An option with two
    // names is required under its short one, as "o" is for preview.
    return commands;
}

// Gives the entry with exactly this name, or null if there is none, which the caller must test
// before use. The pointer leads into the static table, so it stays valid and must not be deleted.
const CommandSpec* FindCommand(const QString& name) {
    for (const CommandSpec& command : Commands()) {
        // The comparison respects case, so "Read" does not find "read". The first match wins, and
        // a second entry of the same name would never be reached.
        if (command.name == name) {
            return &command;
        }
    }
    // An unknown name is not reported here; saying so is left to the caller.
    return nullptr;
}

}  // namespace ctl
