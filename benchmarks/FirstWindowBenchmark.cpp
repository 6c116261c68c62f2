// Start to first window: the time from starting the program until the X server maps its
// first top-level window, beside a bare start of the same program (--help, which ends
// before any window system or device work), over several runs in one go.
//   xvfb-run -a <build>/benchmarks/first_window_benchmark <kovrant> [RUNS] [-- WORDS...]
// Words default to "--simulate all". "First start" runs get fresh folders each (the
// program writes every default file); "later start" runs share one folder whose files the
// first of them wrote, as a user's every start after the first.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Connection {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    ~Connection() { xcb_disconnect(c); }
};

QProcessEnvironment freshEnvironment(const QString& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ExeOwner);
        environment.insert(QLatin1String(name), path);
    }
    return environment;
}

// Milliseconds until the program maps a top-level window; negative when it never does.
double timeToWindow(Connection& x, const QString& program, const QStringList& words,
                    const QString& folder) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x.c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x.c);
    while (std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> stale{xcb_poll_for_event(x.c),
                                                                            &std::free})
        ;

    QProcess process;
    process.setProcessEnvironment(freshEnvironment(folder));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    const auto start = Clock::now();
    process.start(program, words);
    double shown = -1;
    while (shown < 0 && msSince(start) < 20000) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_poll_for_event(x.c),
                                                                         &std::free};
        if (!event) {
            if (process.state() == QProcess::NotRunning)
                break;
            process.waitForFinished(1);
            continue;
        }
        if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY)
            shown = msSince(start);
    }
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(2000);
    return shown;
}

double timeToExit(const QString& program) {
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    const auto start = Clock::now();
    process.start(program, {QStringLiteral("--help")});
    process.waitForFinished(20000);
    return msSince(start);
}

void print(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    if (times.empty())
        return;
    std::printf("%-36s min %7.1f  median %7.1f  max %7.1f ms  (%zu runs)\n", what, times.front(),
                times[times.size() / 2], times.back(), times.size());
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: first_window_benchmark PROGRAM [RUNS] [-- WORDS...]\n");
        return 2;
    }
    const QString program = args.takeFirst();
    const int runs = !args.isEmpty() && args.first() != QLatin1String("--")
                         ? std::max(1, args.takeFirst().toInt())
                         : 11;
    QStringList words = {QStringLiteral("--simulate"), QStringLiteral("all")};
    if (!args.isEmpty() && args.first() == QLatin1String("--"))
        words = args.mid(1);
    Connection x;
    if (xcb_connection_has_error(x.c)) {
        std::fprintf(stderr, "first_window_benchmark: no X display\n");
        return 2;
    }
    std::vector<double> bare;
    std::vector<double> first;
    std::vector<double> later;
    const QTemporaryDir kept;
    for (int run = 0; run < runs; ++run) {
        bare.push_back(timeToExit(program));
        const QTemporaryDir fresh;
        const double shownFirst = timeToWindow(x, program, words, fresh.path());
        const double shownLater = timeToWindow(x, program, words, kept.path());
        if (shownFirst < 0 || shownLater < 0) {
            std::fprintf(stderr, "first_window_benchmark: no window in run %d\n", run + 1);
            return 1;
        }
        first.push_back(shownFirst);
        // The first start in the kept folder wrote its files; it is a first start too.
        if (run > 0)
            later.push_back(shownLater);
    }
    print("bare start (--help)", bare);
    print("first start to first window", first);
    print("later start to first window", later);
    return 0;
}
