// The preset chain on a 4032 × 3024 photo against its floor: a plain copy of the same buffer
// by as many threads, into the same kind of output memory (fresh unless FILTER_BENCH_PREWARM=1).
// FILTER_BENCH_DUMP=<file> also writes the rendering of a small test image as raw RGBA so
// that the numpy peer can compare its output with ours.
#include "ProcessFigures.h"
#include "filters/ImageEditorService.h"
#include "models/LargeImage.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <cstring>
#include <numeric>
#include <vector>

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

// Runs `body` and reports, beside the wall time, the CPU time of all threads per iteration.
template <typename Body> void measureWithCpu(benchmark::State& state, Body body)
{
    const double cpuBefore = processCpuMilliseconds();
    for (auto _ : state)
        body();
    // On a shared machine the wall time depends on what else runs; the CPU time of all
    // threads does not.
    state.counters["cpu_ms_all_threads"] = (processCpuMilliseconds() - cpuBefore) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * photo().width() * photo().height());
}

void ApplyPresetAllStages(benchmark::State& state)
{
    const ImageEditorService service;
    const auto preset = benchPreset();
    measureWithCpu(state, [&] {
        auto rendered = service.applyPreset(preset, photo());
        benchmark::DoNotOptimize(rendered);
    });
}
BENCHMARK(ApplyPresetAllStages)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The chain's floor: its output memory, its threads and its row bands, with a copy for the
// pixel work.
void CopyIntoLargeImage(benchmark::State& state)
{
    const QImage& source = photo();
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
    std::vector<int> bands(static_cast<std::size_t>(pool.maxThreadCount() * 4));
    std::iota(bands.begin(), bands.end(), 0);
    const auto bandCount = static_cast<qsizetype>(bands.size());
    measureWithCpu(state, [&] {
        QImage copy = allocateLargeImage(source.size(), source.format());
        uchar* target = copy.bits();
        QtConcurrent::blockingMap(&pool, bands, [&](int band) {
            const qsizetype first = source.height() * band / bandCount * source.bytesPerLine();
            const qsizetype end = source.height() * (band + 1) / bandCount * source.bytesPerLine();
            std::memcpy(target + first, source.constBits() + first, static_cast<std::size_t>(end - first));
        });
        benchmark::DoNotOptimize(copy.constBits());
        benchmark::ClobberMemory();
    });
}
BENCHMARK(CopyIntoLargeImage)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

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
