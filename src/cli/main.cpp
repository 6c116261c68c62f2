// kovrantctl: the device core of Kovrant from a shell.
#include "DevicesCommand.h"
#include "MacrosCommand.h"
#include "MonitorCommand.h"
#include "hid/HidBackendFactory.h"
#include "hid/HidController.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

using namespace kovrant;

namespace {

constexpr int UsageError = 2;

const char* const Usage = "Usage: kovrantctl [--simulate LIST] COMMAND [OPTIONS]\n"
                          "\n"
                          "Commands:\n"
                          "  devices [--json]         list HID interfaces, their capabilities and\n"
                          "                           the model that takes each\n"
                          "  monitor [--seconds N]    print devices as they attach and detach\n"
                          "  macros list [--json]     list the stored macros\n"
                          "  macros export NAME FILE  write one macro to a \".macro\" file\n"
                          "  macros import FILE       add a \".macro\" file under a free name\n"
                          "\n"
                          "Options:\n"
                          "  --simulate LIST          use emulated devices: all, or model names\n"
                          "                           separated by commas (RV31,RV62,...); a\n"
                          "                           name with -BOOT (RV31-BOOT) plugs that\n"
                          "                           model in its bootloader\n"
                          "  -h, --help               show this help\n"
                          "  --version                show the version\n";

int fail(QTextStream& err, const QString& message) {
    err << "kovrantctl: " << message << "\n";
    err.flush();
    return UsageError;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kovrantctl"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KOVRANT_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    const QCommandLineOption simulate(QStringLiteral("simulate"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption seconds(QStringLiteral("seconds"), QString(), QStringLiteral("N"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({simulate, json, seconds, help, version});
    if (!parser.parse(app.arguments()))
        return fail(err, parser.errorText());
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
    if (positional.size() > 1 && !macros)
        return fail(err, QStringLiteral("unexpected argument '%1'").arg(positional[1]));
    if (command != QLatin1String("devices") && command != QLatin1String("monitor") && !macros)
        return fail(err, QStringLiteral("unknown command '%1' (try --help)").arg(command));
    if (parser.isSet(json) && command == QLatin1String("monitor"))
        return fail(err, QStringLiteral("--json applies to 'devices' and 'macros list' only"));
    int monitorSeconds = -1;
    if (parser.isSet(seconds)) {
        bool ok = false;
        monitorSeconds = parser.value(seconds).toInt(&ok);
        if (command != QLatin1String("monitor"))
            return fail(err, QStringLiteral("--seconds applies to 'monitor' only"));
        if (!ok || monitorSeconds < 0)
            return fail(err, QStringLiteral("--seconds takes a whole number of seconds, not '%1'")
                                 .arg(parser.value(seconds)));
    }
    if (parser.isSet(simulate) && parser.value(simulate).isEmpty())
        return fail(err, QStringLiteral("--simulate needs a list of models"));
    if (macros)
        return cli::runMacros(positional.mid(1), parser.isSet(json), out, err);

    QString error;
    auto backend = platform::createHidBackend(parser.value(simulate), error);
    if (!backend)
        return fail(err, error);
    platform::HidController controller(std::move(backend));
    if (command == QLatin1String("devices"))
        return cli::runDevices(controller, parser.isSet(json), out, err);
    return cli::runMonitor(controller, monitorSeconds, out);
}
