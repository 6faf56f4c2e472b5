// The preview's composite of a 12-megapixel result (4000 × 3000) over a source photo of the
// same size with the watermark badge, and the cases without source or badge beside it.

#include "screens/preview/AppImageRenderer.h"
#include "ui/Fonts.h"

#include <QGuiApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{

QImage photo(int width, int height, int seed)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 255 / width + seed) % 256, (y * 255 / height + seed) % 256, (x + y + seed) % 256);
    }
    return picture;
}

void composite(benchmark::State& state, bool withSource, bool withWatermark)
{
    static const QImage result = photo(4000, 3000, 0);
    static const QImage source = photo(4000, 3000, 90);
    const AppImageRenderer renderer { result, withSource ? std::optional(source) : std::nullopt, 0.5, withWatermark };
    // Process CPU time, all threads: the work itself, apart from how busy the machine is.
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state) {
        auto output = renderer.render();
        benchmark::DoNotOptimize(output);
    }
    const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    state.counters["process_cpu_ms"] = cpuMs / double(state.iterations());
}

BENCHMARK_CAPTURE(composite, source_and_watermark, true, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK_CAPTURE(composite, source_only, true, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(composite, result_only, false, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    loadApplicationFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
