/*
 * Works out from /proc every path a process's program may be known by: the resolved executable,
 * the path it was started through, and for Wine processes the Windows program both in drive form
 * and as the file inside the Wine prefix. ReadProcessView collects the executable, the arguments
 * and the working folder, and for processes that look like Wine also WINEPREFIX and HOME.
 * ProgramPathsOf works on that view alone, and ProgramPathsOfProcess runs the two in turn. Paths
 * are kept in the order they were added, with duplicates removed regardless of letter case.
 */
#include "ProgramPaths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits.h>
#include <unistd.h>

namespace kovrant::platform {

namespace {

// readlink writes no terminator, so the length is passed on; an empty result means the link could
// not be read.
QString ReadLink(const QByteArray& path) {
    char buffer[PATH_MAX + 1];
    const ssize_t length = ::readlink(path.constData(), buffer, PATH_MAX);
    if (length <= 0)
        return {};
    return QString::fromLocal8Bit(buffer, length);
}

// /proc files read whole; they report a size of 0, so QFile::readAll is the way.
QByteArray ReadProcFile(const QByteArray& path) {
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// cmdline and environ end every item with a NUL, which leaves an empty last piece: "a\0b\0"
// becomes ["a","b"].
QList<QByteArray> SplitNulList(const QByteArray& data) {
    QList<QByteArray> items = data.split('\0');
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

// Looks like Wine when the executable is a Wine loader or argv[0] already carries a drive letter.
bool LooksLikeWine(const ProcessView& view) {
    return IsWineLoader(view.exe) || (!view.argv.isEmpty() && IsWindowsDrivePath(view.argv[0]));
}

// A relative path needs a base: ("bin/x", "/home/u") gives "/home/u/bin/x", and an empty base
// gives an empty result.
QString Absolute(const QString& path, const QString& base) {
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    if (base.isEmpty())
        return {};
    return QDir::cleanPath(base + QLatin1Char('/') + path);
}

// The folder a drive letter stands for in the prefix.
QString DriveRoot(QChar letter, const QString& prefix) {
    const QString devices = prefix + QLatin1String("/dosdevices");
    const QString link = devices + QLatin1Char('/') + letter + QLatin1Char(':');
    // A relative link target is resolved against dosdevices: "../drive_c" becomes prefix/drive_c.
    const QString target = ReadLink(QFile::encodeName(link));
    if (!target.isEmpty())
        return Absolute(target, devices);
    // A real folder in place of the link also serves as the drive.
    if (QFileInfo(link).isDir())
        return QDir::cleanPath(link);
    if (letter == QLatin1Char('c'))
        return prefix + QLatin1String("/drive_c");
    if (letter == QLatin1Char('z'))
        return QStringLiteral("/");
    return {};
}

void AddUnique(QStringList* paths, const QString& path) {
    // Paths shorter than two characters are dropped, such as "/", which is what a bare "Z:\" maps
    // to.
    if (path.size() < 2)
        return;
    if (!paths->contains(path, Qt::CaseInsensitive))
        paths->append(path);
}

// The file and, when it is reached through links, the file it really is: a profile may be
// linked through either.
void AddFile(QStringList* paths, const QString& path) {
    AddUnique(paths, path);
    // canonicalFilePath is empty when the file does not exist, and then only the given path is
    // kept.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty())
        AddUnique(paths, canonical);
}

QString WinePrefixOf(const ProcessView& view) {
    // A relative WINEPREFIX is taken from the process's own working folder. Without one, the
    // prefix is .wine under the process's HOME, or under our own home when that is missing too.
    if (!view.winePrefix.isEmpty())
        return Absolute(view.winePrefix, view.cwd);
    const QString home = view.home.isEmpty() ? QDir::homePath() : view.home;
    return QDir::cleanPath(home + QLatin1String("/.wine"));
}

// The program a Wine process runs: its argv[0] once Wine has started it, or the program
// argument of the loader before that.
QString WineProgramOf(const ProcessView& view) {
    if (view.argv.isEmpty())
        return {};
    if (IsWindowsDrivePath(view.argv[0]))
        return view.argv[0];
    if (!IsWineLoader(view.exe))
        return {};
    // argv[0] is the loader, so the search starts at 1 and takes the first drive path or ".exe"
    // name.
    for (qsizetype i = 1; i < view.argv.size(); ++i) {
        const QString& arg = view.argv[i];
        if (IsWindowsDrivePath(arg) || arg.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
            return arg;
    }
    return {};
}

} // namespace

bool IsWineLoader(const QString& exe) {
    // Matches any file name starting with "wine" in any letter case, so "wineserver" matches too.
    return QFileInfo(exe).fileName().startsWith(QLatin1String("wine"), Qt::CaseInsensitive);
}

bool IsWindowsDrivePath(const QString& text) {
    // An ASCII letter, a colon and either slash: "C:x" and "é:\" are rejected.
    return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 128 &&
           text[1] == QLatin1Char(':') &&
           (text[2] == QLatin1Char('\\') || text[2] == QLatin1Char('/'));
}

QString WindowsPathInPrefix(const QString& windowsPath, const QString& prefix) {
    if (!IsWindowsDrivePath(windowsPath) || prefix.isEmpty())
        return {};
    // The drive letter is lowercased before lookup, matching the 'c' and 'z' cases in DriveRoot.
    const QString root = DriveRoot(windowsPath[0].toLower(), QDir::cleanPath(prefix));
    if (root.isEmpty())
        return {};
    // Windows names never climb above their drive, whatever ".." they hold.
    QStringList parts;
    // Splits on either slash and drops empty parts; ".." removes one earlier part but never goes
    // past the drive, so "C:\a\..\..\b.exe" names b.exe at the drive root.
    for (const QString& part : windowsPath.mid(3).split(
             QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    return QDir::cleanPath(root + QLatin1Char('/') + parts.join(QLatin1Char('/')));
}

QStringList ProgramPathsOf(const ProcessView& view) {
    QStringList paths;
    // An empty executable or "/" gives no paths at all.
    if (view.exe.size() < 2)
        return paths;
    AddUnique(&paths, view.exe);

    // Started through a link (a launcher in /usr/bin, a "current" folder): the path the
    // user sees is the one a profile is likely linked to.
    if (!view.argv.isEmpty() && view.argv[0].contains(QLatin1Char('/'))) {
        const QString started = Absolute(view.argv[0], view.cwd);
        // Added only when it resolves to the same executable, so an argv[0] such as "C:/x.exe"
        // joined onto the working folder is dropped.
        if (!started.isEmpty() && QFileInfo(started).canonicalFilePath() == view.exe)
            AddUnique(&paths, started);
    }

    const QString program = WineProgramOf(view);
    if (program.isEmpty())
        return paths;
    if (IsWindowsDrivePath(program)) {
        QString windowsForm = program;
        // Wine's own form uses backslashes: "C:/Games/x.exe" becomes "C:\Games\x.exe".
        windowsForm.replace(QLatin1Char('/'), QLatin1Char('\\'));
        AddUnique(&paths, windowsForm);
        const QString inPrefix = WindowsPathInPrefix(program, WinePrefixOf(view));
        if (!inPrefix.isEmpty())
            AddFile(&paths, inPrefix);
    } else {
        // A program argument without a drive letter, such as "game.exe", is taken relative to the
        // working folder.
        const QString file = Absolute(program, view.cwd);
        if (!file.isEmpty())
            AddFile(&paths, file);
    }
    return paths;
}

bool ReadProcessView(pid_t pid, ProcessView* view) {
    const QByteArray base = "/proc/" + QByteArray::number(pid);
    *view = {};
    view->exe = ReadLink(base + "/exe");
    if (view->exe.isEmpty())
        return false;
    // The kernel marks an executable replaced on disk; the program is still that path.
    static const QLatin1String deleted(" (deleted)");
    if (view->exe.endsWith(deleted))
        view->exe.chop(deleted.size());
    for (const QByteArray& arg : SplitNulList(ReadProcFile(base + "/cmdline")))
        view->argv.append(QString::fromLocal8Bit(arg));
    view->cwd = ReadLink(base + "/cwd");
    // The environment is read only for processes that look like Wine, the only case that needs it.
    if (LooksLikeWine(*view)) {
        for (const QByteArray& entry : SplitNulList(ReadProcFile(base + "/environ"))) {
            if (entry.startsWith("WINEPREFIX="))
                view->winePrefix = QString::fromLocal8Bit(entry.mid(11));
            else if (entry.startsWith("HOME="))
                view->home = QString::fromLocal8Bit(entry.mid(5));
        }
    }
    return true;
}

QStringList ProgramPathsOfProcess(pid_t pid) {
    ProcessView view;
    // A process that is gone or whose executable cannot be read gives no paths.
    if (!ReadProcessView(pid, &view))
        return {};
    return ProgramPathsOf(view);
}

} // namespace kovrant::platform
