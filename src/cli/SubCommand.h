#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <iterator>

namespace kovrant::cli {

// Exit codes: the command ran and failed; the command line was wrong.
inline constexpr int Failed = 1;
inline constexpr int UsageError = 2;

// Writes one "kovrantctl: ..." line and answers the exit code.
int fail(QTextStream& err, int code, const QString& message);

// One command under a command word ("macros list", "RV31 apply"): its name, how many
// words it takes with its own name, and its usage line.
template <typename Kind>
struct SubCommand {
    const char* name;
    qsizetype words;
    const char* usage;
    Kind kind;
};

// The command words[0] names in table, with the right number of words; otherwise writes
// why not (owner is the command word, as the user typed it) and answers null.
template <typename Kind, size_t N>
const SubCommand<Kind>* findSubCommand(const SubCommand<Kind> (&table)[N], const QString& owner,
                                       const QStringList& words, QTextStream& err) {
    if (words.isEmpty()) {
        QString names;
        for (size_t i = 0; i < N; ++i)
            names += QLatin1String(i == 0       ? ""
                                   : i + 1 == N ? " or "
                                                : ", ") +
                     QLatin1String(table[i].name);
        fail(err, UsageError, QStringLiteral("'%1' needs a command: %2").arg(owner, names));
        return nullptr;
    }
    for (const SubCommand<Kind>& command : table) {
        if (words.front() != QLatin1String(command.name))
            continue;
        if (words.size() == command.words)
            return &command;
        fail(err, UsageError, QStringLiteral("usage: %1 %2").arg(owner, command.usage));
        return nullptr;
    }
    fail(err, UsageError,
         QStringLiteral("unknown %1 command '%2' (try --help)").arg(owner, words.front()));
    return nullptr;
}

} // namespace kovrant::cli
