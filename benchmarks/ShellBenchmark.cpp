// The shell as a user feels it: from constructing the main window with every model in demo
// mode to the window on screen, and a click on a page tab until the page is shown.
//   QT_QPA_PLATFORM=offscreen <build>/benchmarks/shell_benchmark
#include "app/StartupOptions.h"
#include "app/TForm1.h"
#include "platform/hid/HidController.h"
#include "platform/hid/simulated/SimulatedHidBackend.h"
#include "skin/TSkin.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace kovrant;

std::unique_ptr<TForm1> startShell() {
    StartupOptions options;
    options.demo = true;
    auto controller = std::make_unique<platform::HidController>(
        std::make_unique<platform::SimulatedHidBackend>());
    auto window = std::make_unique<TForm1>(options, std::move(controller));
    window->FinishStartup();
    window->showWindow();
    QApplication::processEvents();
    return window;
}

void clickElement(TForm1& window, const char* element) {
    const TSkinButton* button = window.MainSkin()->FindButton(QLatin1String(element));
    const SkinRect r = button->imageRect();
    QTest::mouseClick(window.MainSkin(), Qt::LeftButton, {},
                      QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    QApplication::processEvents();
}

void BM_StartToWindowShown(benchmark::State& state) {
    for (auto _ : state) {
        auto window = startShell();
        benchmark::DoNotOptimize(window.get());
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToWindowShown)->Unit(benchmark::kMillisecond)->Iterations(10);

// The RV31's three pages and light sync, in turn.
void BM_TabSwitch(benchmark::State& state) {
    auto window = startShell();
    const char* tabs[] = {"Page2", "Page3", "Page4", "Page5"};
    size_t next = 1;
    for (auto _ : state) {
        clickElement(*window, tabs[next]);
        next = (next + 1) % std::size(tabs);
    }
}
BENCHMARK(BM_TabSwitch)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace

int main(int argc, char** argv) {
    const QTemporaryDir folder;
    qputenv("KOVRANT_CONFIG_DIR", (folder.path() + "/config/").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", folder.path().toLocal8Bit());
    qputenv("KOVRANT_SKIN_DIR", QByteArray(KOVRANT_GENERATED_SKINS "/"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
