#include "StartupOptions.h"

namespace kovrant {

StartupOptions StartupOptions::parse(const QStringList& arguments) {
    StartupOptions options;
    // "--name VALUE" or "--name=VALUE" at word i: takes the value into target.
    const auto takeValue = [&](qsizetype& i, QLatin1String name, QString& target) {
        const QString& word = arguments[i];
        if (word == name && i + 1 < arguments.size()) {
            target = arguments[++i];
            return true;
        }
        if (word.startsWith(name + u'=')) {
            target = word.mid(name.size() + 1);
            return true;
        }
        return false;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (takeValue(i, QLatin1String("--simulate"), options.simulate) ||
            takeValue(i, QLatin1String("--sim-state"), options.simState))
            continue;
        const QString& word = arguments[i];
        options.destroy |= word == QLatin1String("Destroy");
        options.destroyDelete |= word == QLatin1String("DestroyDelete");
        options.hide |= word == QLatin1String("Hide");
        options.demo |= word == QLatin1String("Demo");
        options.beta |= word == QLatin1String("Beta");
    }
    // The delete word only travels with "Destroy".
    options.destroyDelete &= options.destroy;
    return options;
}

} // namespace kovrant
