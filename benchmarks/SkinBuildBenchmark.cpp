// Building every skinned page against decoding the same picture files with plain QImage.
// A page is built with its definition, buttons, captions, outline and normal picture; its
// other pictures and its composite wait until it is on screen. So building (what start-up
// pays) should cost well under decoding, and building and showing every page (what
// visiting them all pays) not much over it:
//   QT_QPA_PLATFORM=offscreen <build>/benchmarks/skin_build_benchmark
// The last lines give the ratios to plain decoding and the memory the built pages hold.

#include "skin/ColorRef.h"
#include "skin/SkinDefinition.h"
#include "skin/TSkin.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

QString skinsFolder() {
    const QByteArray overridden = qgetenv("KOVRANT_SKIN_DIR");
    return overridden.isEmpty() ? QStringLiteral(KOVRANT_GENERATED_SKINS)
                                : QString::fromLocal8Bit(overridden);
}

// Every definition below the skins folder, relative to it.
QStringList definitions() {
    QStringList names;
    const QString root = skinsFolder();
    QDirIterator it(root, {QStringLiteral("*.ini")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(root).relativeFilePath(it.next());
    names.sort();
    return names;
}

// The files a page build decodes: its state images, colour mask, outline and the
// scroll arrows every page takes from the skins folder.
QStringList pictureFiles(const QStringList& definitionNames) {
    QStringList files;
    for (const QString& name : definitionNames) {
        const auto definition =
            kovrant::SkinDefinition::read(kovrant::skinPath(skinsFolder(), name));
        if (!definition)
            continue;
        for (const QString& file :
             {definition->normal, definition->over, definition->down, definition->disable,
              definition->hide, definition->colorMask, definition->mask})
            if (!file.isEmpty() && QFile::exists(file))
                files << file;
        for (const char* arrow : {"up", "down", "left", "right"})
            for (const char* suffix : {".bmp", "_dis.bmp"})
                files << kovrant::skinPath(skinsFolder(),
                                           QStringLiteral("scroll_arrow_%1%2")
                                               .arg(QLatin1String(arrow), QLatin1String(suffix)));
    }
    return files;
}

// Pages are children of their forms, so they go first (members end in reverse order).
struct BuiltPages {
    std::vector<std::unique_ptr<QWidget>> forms;
    std::vector<std::unique_ptr<kovrant::TSkin>> pages;
};

BuiltPages buildAll(const QStringList& names, bool show = false) {
    BuiltPages built;
    for (const QString& name : names) {
        auto form = std::make_unique<QWidget>();
        auto page = kovrant::TSkin::CreatePage(skinsFolder(), name, form.get(),
                                               [](kovrant::TSkin&, kovrant::TSkinButton*) {});
        if (!page)
            continue;
        page->ShowShaped(0, 0, 0, 0, false, kovrant::colorRef(255, 255, 255));
        page->Redraw({}, true);
        if (show)
            page->TakePictures();
        built.pages.push_back(std::move(page));
        built.forms.push_back(std::move(form));
    }
    return built;
}

long residentKiB() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double msSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// The first build of a process is what start-up pays: fresh memory for every picture.
// It is reported on its own beside the steady figure of the repeated builds.
void BM_BuildEveryPage(benchmark::State& state) {
    const QStringList names = definitions();
    static double firstMs = 0;
    static long firstAddedKiB = 0;
    if (firstMs == 0) {
        const long before = residentKiB();
        const auto start = std::chrono::steady_clock::now();
        const auto built = std::make_unique<BuiltPages>(buildAll(names));
        firstMs = msSince(start);
        firstAddedKiB = residentKiB() - before;
    }
    size_t pages = 0;
    for (auto _ : state) {
        auto built = std::make_unique<BuiltPages>(buildAll(names));
        pages = built->pages.size();
        benchmark::DoNotOptimize(built->pages.data());
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
    }
    state.counters["pages"] = double(pages);
    state.counters["first_ms"] = firstMs;
    state.counters["first_resident_KiB_added"] = double(firstAddedKiB);
}
BENCHMARK(BM_BuildEveryPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every page built and taken on screen (its pictures decoded, its composite drawn).
void BM_BuildAndShowEveryPage(benchmark::State& state) {
    const QStringList names = definitions();
    for (auto _ : state) {
        auto built = std::make_unique<BuiltPages>(buildAll(names, true));
        benchmark::DoNotOptimize(built->pages.data());
        state.PauseTiming();
        built.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndShowEveryPage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void decodeAll(const QStringList& files) {
    for (const QString& file : files) {
        QImage image(file);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_DecodeSamePictures(benchmark::State& state) {
    const QStringList files = pictureFiles(definitions());
    static double firstMs = 0;
    if (firstMs == 0) {
        const auto start = std::chrono::steady_clock::now();
        decodeAll(files);
        firstMs = msSince(start);
    }
    for (auto _ : state)
        decodeAll(files);
    state.counters["files"] = double(files.size());
    state.counters["first_ms"] = firstMs;
}
BENCHMARK(BM_DecodeSamePictures)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints the two benchmarks as usual, then their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double build = times_["BM_BuildEveryPage"];
        const double shown = times_["BM_BuildAndShowEveryPage"];
        const double decode = times_["BM_DecodeSamePictures"];
        if (build > 0 && decode > 0)
            std::printf("build / plain decode = %.2f\n", build / decode);
        if (shown > 0 && decode > 0)
            std::printf("build and show / plain decode = %.2f\n", shown / decode);
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
