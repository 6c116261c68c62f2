/*
 * Computes the folders from environment overrides, Qt's standard locations and the executable's
 * own folder, with withSlash making each one end in '/'.
 */
#include "DataFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kovrant {

namespace {

QString withSlash(QString path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString fromEnvironment(const char* name) {
    const QString value = qEnvironmentVariable(name);
    // An empty variable counts as unset. A set one is cleaned first, so "/tmp//cfg/" becomes
    // "/tmp/cfg", and withSlash then makes it "/tmp/cfg/".
    return value.isEmpty() ? QString() : withSlash(QDir::cleanPath(value));
}

} // namespace

QString DataFolders::configFolder() {
    const QString overridden = fromEnvironment("KOVRANT_CONFIG_DIR");
    if (!overridden.isEmpty())
        return overridden;
    return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) +
           QStringLiteral("kovrant/");
}

QString DataFolders::dataFolder() {
    const QString beside = withSlash(QCoreApplication::applicationDirPath());
    // A skins folder beside the executable marks a build tree. Otherwise /usr/bin/ leads to
    // /usr/share/kovrant/, and if that does not exist either, the executable's folder is used
    // anyway.
    if (QFileInfo::exists(beside + QStringLiteral("skins")))
        return beside;
    const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                              QStringLiteral("/../share/kovrant"));
    return QFileInfo::exists(installed) ? withSlash(installed) : beside;
}

QString DataFolders::skinFolder() {
    const QString overridden = fromEnvironment("KOVRANT_SKIN_DIR");
    return overridden.isEmpty() ? dataFolder() + QStringLiteral("skins/") : overridden;
}

} // namespace kovrant
