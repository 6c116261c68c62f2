#include "StartupOptions.h"

namespace kovrant {

StartupOptions StartupOptions::parse(const QStringList& arguments) {
    StartupOptions options;
    for (const QString& word : arguments) {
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
