// kovrantctl: the device core of Kovrant from a shell.
#include "DeviceCommand.h"
#include "DevicesCommand.h"
#include "MacrosCommand.h"
#include "MonitorCommand.h"
#include "SimControl.h"
#include "SubCommand.h"
#include "platform/hid/HidBackendFactory.h"
#include "platform/hid/HidController.h"
#include "platform/storage/FilePath.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <cstdio>

using namespace kovrant;

namespace {

// Printed to stdout for --help; the text is kept by hand, so new options and commands must be
// added here as well as to the parser.
const char* const Usage =
    "Usage: kovrantctl [--simulate LIST [--sim-state DIR]] COMMAND [OPTIONS]\n"
    "\n"
    "Commands:\n"
    "  devices [--json]         list HID interfaces, their capabilities and\n"
    "                           the model that takes each\n"
    "  monitor [--seconds N]    print devices as they attach and detach\n"
    "  macros list [--json]     list the stored macros\n"
    "  macros export NAME FILE  write one macro to a \".macro\" file\n"
    "  macros import FILE       add a \".macro\" file under a free name\n"
    "\n"
    "Device commands (MODEL: RV31, RV53, RV62, RV84, RV84-1, RV84-2, RV97;\n"
    "profiles are numbered 1 to 5; refused while kovrant runs):\n"
    "  MODEL info [--json]      presence, firmware, active and shown profile,\n"
    "                           profile names\n"
    "  MODEL read               read the device as kovrant does when it is\n"
    "                           plugged in, and save its profiles; a\n"
    "                           keyboard's layout and memory access too\n"
    "  MODEL apply [--profile N] [--activate] [--from FILE]\n"
    "                           write profile N (default: the shown one) to\n"
    "                           the device; --activate makes it the active\n"
    "                           profile; --from imports FILE into it first\n"
    "  MODEL export N FILE      write profile N to a profile file\n"
    "  MODEL import N FILE      replace profile N by a profile file, add its\n"
    "                           macros to the macro store, save\n"
    "  MODEL reset N            reset profile N to its defaults, write it to\n"
    "                           the device and make it active\n"
    "\n"
    "Options:\n"
    "  --simulate LIST          use emulated devices: all, or model names\n"
    "                           separated by commas (RV31,RV62,...); a\n"
    "                           name with -BOOT (RV31-BOOT) plugs that\n"
    "                           model in its bootloader; a keyboard's\n"
    "                           settings follow a colon up to the next\n"
    "                           model: RV62:layout=3,noprotocol,RV31\n"
    "                           (layout=0-15, noprotocol, version=N)\n"
    "  --sim-state DIR          emulated devices keep their memory in DIR\n"
    "                           (MODEL.bin, written at every change), so\n"
    "                           a later run finds what this one wrote\n"
    "  --sim-fault LIST         emulated devices misbehave: unanswered,\n"
    "                           unanswered=CODE (one command), reply=CODE\n"
    "                           (commands answered with CODE), get=ID,\n"
    "                           set=ID (report ids), short=BYTES (feature\n"
    "                           answers cut short), notready (never\n"
    "                           acknowledges a write), hold=get:ID:MS,\n"
    "                           hold=set:ID:MS (the first such feature\n"
    "                           request answered after MS ms; transfers\n"
    "                           fail after 5000), comma-separated\n"
    "  --sim-log FILE           write every transfer of the emulated devices\n"
    "                           to FILE\n"
    "  -h, --help               show this help\n"
    "  --version                show the version\n";

// Every mistake main() finds is in the command line.
int fail(QTextStream& err, const QString& message) {
    // Every failure found in main before a command runs is a usage error, exit code 2.
    return cli::fail(err, cli::UsageError, message);
}

} // namespace

// Checks the whole command line before any device is touched, then runs one command against a
// HidController and writes the emulator log last. Answers 0 for help and version, 2 for
// command-line errors, or the command's own result.
int main(int argc, char** argv) {
    // A file-size limit must fail the save that reaches it, and the failure be said,
    // instead of ending the process without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kovrantctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KOVRANT_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString(),
                                      QStringLiteral("LIST"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QString(), QStringLiteral("N"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    const QCommandLineOption profile(QStringLiteral("profile"), QString(), QStringLiteral("N"));
    const QCommandLineOption activate(QStringLiteral("activate"));
    const QCommandLineOption from(QStringLiteral("from"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption simFault(QStringLiteral("sim-fault"), QString(),
                                      QStringLiteral("LIST"));
    const QCommandLineOption simLog(QStringLiteral("sim-log"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption simState(QStringLiteral("sim-state"), QString(),
                                      QStringLiteral("DIR"));
    parser.addOptions({simulate, json, seconds, help, version, profile, activate, from, simFault,
                       simLog, simState});
    // Arguments are taken byte for byte, so a file name that is not UTF-8 still names its
    // file (QCoreApplication::arguments() would replace those bytes).
    QStringList arguments;
    // Every argv entry is decoded, including the program name, because QCommandLineParser::parse
    // treats the first argument as the program name and skips it.
    for (int i = 0; i < argc; ++i)
        arguments << storage::decodePath(QByteArray(argv[i]));
    // parse fails on unknown options or an option missing its value.
    if (!parser.parse(arguments))
        return fail(err, parser.errorText());
    // Help takes precedence over version and over every later check, so "--help badcommand" still
    // prints the usage.
    if (parser.isSet(help)) {
        out << Usage;
        return 0;
    }
    if (parser.isSet(version)) {
        out << "kovrantctl " << KOVRANT_VERSION << "\n";
        return 0;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return fail(err, QStringLiteral("no command given (try --help)"));
    const QString command = positional.front();
    const bool macros = command == QLatin1String("macros");
    const bool deviceCommand = cli::isDeviceModel(command);
    // Only macros and device-model commands take further positional words; devices and monitor
    // take none.
    if (positional.size() > 1 && !macros && !deviceCommand)
        return fail(err, QStringLiteral("unexpected argument '%1'").arg(positional[1]));
    if (command != QLatin1String("devices") && command != QLatin1String("monitor") && !macros &&
        !deviceCommand)
        return fail(err, QStringLiteral("unknown command '%1' (try --help)").arg(command));
    // This check only separates device commands from the others; a device command other than apply
    // is not refused here.
    if (!deviceCommand && (parser.isSet(profile) || parser.isSet(activate) || parser.isSet(from)))
        return fail(err, QStringLiteral("--profile, --activate and --from apply to 'MODEL apply' "
                                        "only"));
    // --json is refused here only for monitor; devices, macros and device commands all accept it
    // at this point.
    if (parser.isSet(json) && command == QLatin1String("monitor"))
        return fail(err, QStringLiteral("--json applies to 'devices', 'macros list' and 'MODEL "
                                        "info' only"));
    int monitorSeconds = -1;
    if (parser.isSet(seconds)) {
        bool ok = false;
        // The value is parsed before the command is checked, but the command error is reported
        // first: "devices --seconds x" gets the "applies to 'monitor' only" message.
        monitorSeconds = parser.value(seconds).toInt(&ok);
        if (command != QLatin1String("monitor"))
            return fail(err, QStringLiteral("--seconds applies to 'monitor' only"));
        // toInt fails on non-numeric text; 0 is allowed, negatives are not. monitorSeconds stays
        // -1 when --seconds is absent.
        if (!ok || monitorSeconds < 0)
            return fail(err, QStringLiteral("--seconds takes a whole number of seconds, not '%1'")
                                 .arg(parser.value(seconds)));
    }
    // QCommandLineParser accepts an empty value such as "--simulate=", so that case is refused
    // here.
    if (parser.isSet(simulate) && parser.value(simulate).isEmpty())
        return fail(err, QStringLiteral("--simulate needs a list of models"));
    if (parser.isSet(simState) && parser.value(simState).isEmpty())
        return fail(err, QStringLiteral("--sim-state needs a folder"));
    // macros returns before any backend is built, so it never opens devices and the --sim-fault
    // and --sim-log values are never checked for it.
    if (macros)
        return cli::runMacros(positional.mid(1), parser.isSet(json), out, err);

    QString error;
    // The callback prints non-fatal problems as warnings and flushes at once; a null backend ends
    // the run with error as its message.
    auto backend = platform::createHidBackend(
        parser.value(simulate), parser.value(simState),
        [&err](const QString& problem) {
            err << "kovrantctl: warning: " << problem << "\n" << Qt::flush;
        },
        error);
    if (!backend)
        return fail(err, error);
    std::unique_ptr<cli::SimControl> simControl;
    // SimControl::create refuses a backend that is not simulated, so these two options fail
    // without --simulate.
    if (parser.isSet(simFault) || parser.isSet(simLog)) {
        simControl = cli::SimControl::create(*backend, parser.value(simulate),
                                             parser.value(simFault), parser.value(simLog), error);
        if (!simControl)
            return fail(err, error);
    }
    // SimControl must be built before this move because it needs the backend itself; ownership of
    // the backend then passes to the controller, which outlives the writeLog call below.
    platform::HidController controller(std::move(backend));
    int result = 0;
    if (command == QLatin1String("devices")) {
        result = cli::runDevices(controller, parser.isSet(json), out, err);
    } else if (deviceCommand) {
        cli::DeviceCommandOptions options;
        options.json = parser.isSet(json);
        options.profile = parser.value(profile);
        options.activate = parser.isSet(activate);
        options.from = parser.value(from);
        // An empty "--profile=" or "--from=" value is caught here, after the backend has been
        // built.
        if (parser.isSet(profile) && options.profile.isEmpty())
            return fail(err, QStringLiteral("--profile needs a profile number"));
        if (parser.isSet(from) && options.from.isEmpty())
            return fail(err, QStringLiteral("--from needs a file"));
        result = cli::runDeviceCommand(controller, command, positional.mid(1), options, out, err);
    } else {
        // Only monitor reaches this branch; monitorSeconds is -1 when --seconds was not given.
        result = cli::runMonitor(controller, monitorSeconds, out);
    }
    // out is flushed before the log is written, so the command's output is complete even when
    // writing the log fails.
    out.flush();
    // A log that cannot be written replaces the command's result with exit code 2, even when the
    // command itself succeeded.
    if (simControl && !simControl->writeLog())
        return fail(err, QStringLiteral("cannot write '%1'").arg(parser.value(simLog)));
    return result;
}
