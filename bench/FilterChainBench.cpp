// The preset chain on a 4032 × 3024 photo against a plain copy of the same buffer (both
// allocate their output, fresh unless FILTER_BENCH_PREWARM=1).
// FILTER_BENCH_DUMP=<file> also writes the rendering of a small test image as raw RGBA so
// that the numpy peer can compare its output with ours.
#include "ProcessFigures.h"
#include "filters/ImageEditorService.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>

#include <cstring>

#include <malloc.h>

namespace
{

// The same pattern as the numpy peer builds.
QImage testPhoto(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x * 255 / (width - 1), y * 255 / (height - 1), (x ^ y) & 255);
    }
    return image;
}

ImageEditorService::XMPPreset benchPreset()
{
    QFile file(QStringLiteral(":/presets/Pr1.xmp"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("Pr1.xmp is missing from the resources");
    return ImageEditorService().parsePreset(file.readAll()).first;
}

const QImage& photo()
{
    static const QImage image = testPhoto(4032, 3024);
    return image;
}

void ApplyPresetAllStages(benchmark::State& state)
{
    const ImageEditorService service;
    const auto preset = benchPreset();
    const double cpuBefore = processCpuMilliseconds();
    for (auto _ : state) {
        auto rendered = service.applyPreset(preset, photo());
        benchmark::DoNotOptimize(rendered);
    }
    // On a shared machine the wall time depends on what else runs; the CPU time of all
    // threads does not.
    state.counters["cpu_ms_all_threads"] = (processCpuMilliseconds() - cpuBefore) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * photo().width() * photo().height());
}
BENCHMARK(ApplyPresetAllStages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void CopyImageBuffer(benchmark::State& state)
{
    const QImage& source = photo();
    for (auto _ : state) {
        QImage copy(source.size(), source.format());
        std::memcpy(copy.bits(), source.constBits(), static_cast<std::size_t>(source.sizeInBytes()));
        benchmark::DoNotOptimize(copy.bits());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * photo().width() * photo().height());
}
BENCHMARK(CopyImageBuffer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void dumpSmallRendering(const QString& path)
{
    const auto rendered = ImageEditorService().applyPreset(benchPreset(), testPhoto(97, 61));
    QFile file(path);
    if (!rendered || !file.open(QIODevice::WriteOnly))
        qFatal("Cannot write %s", qPrintable(path));
    const QImage rgba = rendered->convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < rgba.height(); ++y)
        file.write(reinterpret_cast<const char*>(rgba.constScanLine(y)), rgba.width() * 4);
}

} // namespace

int main(int argc, char** argv)
{
    // FILTER_BENCH_PREWARM=1 keeps freed blocks for reuse, so that outputs land in memory that
    // was touched before; without it each output is fresh memory, as the application runs.
    if (qEnvironmentVariableIntValue("FILTER_BENCH_PREWARM") == 1) {
        mallopt(M_MMAP_THRESHOLD, 1 << 30);
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    QGuiApplication::setAttribute(Qt::AA_PluginApplication);
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("FILTER_BENCH_DUMP"))
        dumpSmallRendering(qEnvironmentVariable("FILTER_BENCH_DUMP"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
