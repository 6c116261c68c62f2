/*
 * Turns the command line into StartupOptions. At each word, the two valued options are tried
 * first. Otherwise the word is looked up in a table of pointers to bool members, and a word not
 * found there records an error. Only the first error is kept, but parsing still runs to the end,
 * so every known flag is set. asksForHelp scans the raw argv, and usage holds the text printed
 * when help is asked for.
 */
#include "StartupOptions.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

namespace kovrant {

StartupOptions StartupOptions::parse(const QStringList& arguments) {
    StartupOptions options;
    // "--name VALUE" or "--name=VALUE" at word i: takes the value into target; a name
    // without a value is an error.
    const auto takeValue = [&](qsizetype& i, QLatin1String name, QString& target) {
        // For "--simulate X", the next word is consumed by advancing the caller's i, so the loop
        // never sees X as a word of its own.
        const QString& word = arguments[i];
        if (word == name)
            target = i + 1 < arguments.size() ? arguments[++i] : QString();
        else if (word.startsWith(name + u'='))
            target = word.mid(name.size() + 1);
        else
            return false;
        // Both a trailing "--simulate" and "--simulate=" leave target empty and record "--simulate
        // needs a value", unless an earlier error is already kept.
        if (target.isEmpty() && options.error.isEmpty())
            options.error = QStringLiteral("%1 needs a value").arg(name);
        return true;
    };
    // Pointers to members let one lookup set any flag. The comparison is exact, so "hide" is
    // reported as an unknown word.
    const std::pair<QLatin1String, bool StartupOptions::*> words[] = {
        {QLatin1String("Destroy"), &StartupOptions::destroy},
        {QLatin1String("DestroyDelete"), &StartupOptions::destroyDelete},
        {QLatin1String("Hide"), &StartupOptions::hide},
        {QLatin1String("Demo"), &StartupOptions::demo},
        {QLatin1String("Beta"), &StartupOptions::beta},
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (takeValue(i, QLatin1String("--simulate"), options.simulate) ||
            takeValue(i, QLatin1String("--sim-state"), options.simState))
            continue;
        const QString& word = arguments[i];
        const auto* known =
            std::find_if(std::begin(words), std::end(words),
                         [&word](const auto& entry) { return word == entry.first; });
        if (known != std::end(words))
            options.*(known->second) = true;
        else if (options.error.isEmpty())
            options.error = QStringLiteral("unknown word '%1'").arg(word);
    }
    // The delete word only travels with "Destroy".
    options.destroyDelete &= options.destroy;
    return options;
}

bool StartupOptions::asksForHelp(int argc, const char* const* argv) {
    // Starts at 1 to skip the program name. Only the exact words "--help" and "-h" count.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
            return true;
    return false;
}

const char* StartupOptions::usage() {
    return "usage: kovrant [--simulate LIST [--sim-state DIR]] [Hide] [Demo] [Beta]\n"
           "               [Destroy [DestroyDelete]]\n"
           "  --simulate LIST   emulated devices (all, or models separated by commas; a\n"
           "                    keyboard's settings after a colon: RV62:layout=3,noprotocol)\n"
           "  --sim-state DIR   the emulated devices keep their memory in DIR\n"
           "  Hide              stay in the tray when the first device arrives\n"
           "  Demo              show every model as a virtual device\n"
           "  Beta              look for beta releases when checking for updates\n"
           "  Destroy           close the running instance (DestroyDelete: and delete\n"
           "                    its stored settings)\n"
           "  -h, --help        show this help\n";
}

} // namespace kovrant
