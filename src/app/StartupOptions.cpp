#include "StartupOptions.h"

namespace kovrant {

StartupOptions StartupOptions::parse(const QStringList& arguments) {
    StartupOptions options;
    const QString simulate = QStringLiteral("--simulate");
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        if (word == simulate && i + 1 < arguments.size())
            options.simulate = arguments[++i];
        else if (word.startsWith(simulate + u'='))
            options.simulate = word.mid(simulate.size() + 1);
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
