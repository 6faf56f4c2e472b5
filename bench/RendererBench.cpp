// The preview's composite of a 12-megapixel result (4000 × 3000) over a source photo of the
// same size with the watermark badge, and the cases without source or badge beside it; then
// the first case beside the same composite with Pillow, measured in the same run.

#include "ProcessFigures.h"
#include "RawRgb.h"

#include "screens/preview/AppImageRenderer.h"
#include "ui/AssetCatalogue.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace
{

// The same blend goes to the renderer and, as an argument, to the Pillow script, so both sides
// composite at the same weight.
constexpr double blend = 0.5;

// A gradient per channel, wrapped modulo 256 and shifted by `seed`: at x = 2000 of 4000, red is
// 2000 × 255 / 4000 = 127, plus 90 for the source, giving 217.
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

const QImage& resultPhoto()
{
    // Made on the first call and kept as a function-local static, so the benchmarks and the
    // comparison all use one image.
    static const QImage image = photo(4000, 3000, 0);
    return image;
}

const QImage& sourcePhoto()
{
    static const QImage image = photo(4000, 3000, 90);
    return image;
}

// A camera photo's own size under a result of another: the source is scaled to fill the frame.
const QImage& cameraPhoto()
{
    static const QImage image = photo(4032, 3024, 90);
    return image;
}

void composite(benchmark::State& state, const QImage* source, bool withWatermark)
{
    // The renderer is built once, outside the timed loop, so only render() is measured; a null
    // `source` becomes nullopt, which is the result-only case.
    const AppImageRenderer renderer { resultPhoto(), source ? std::optional(*source) : std::nullopt, blend,
        withWatermark };
    // Process CPU time, all threads: the work itself, apart from how busy the machine is.
    const std::clock_t cpuBefore = std::clock();
    for (auto _ : state) {
        auto output = renderer.render();
        benchmark::DoNotOptimize(output);
    }
    // std::clock counts the CPU time of the whole process, so with several threads working it can
    // exceed wall time; dividing by the iteration count gives the cost of one composite.
    const double cpuMs = 1000.0 * double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    state.counters["process_cpu_ms"] = cpuMs / double(state.iterations());
}

// UseRealTime reports wall time rather than this thread's CPU time, and MinTime(2) repeats each
// case for at least two seconds.
BENCHMARK_CAPTURE(composite, source_and_watermark, &sourcePhoto(), true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK_CAPTURE(composite, scaled_source_and_watermark, &cameraPhoto(), true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK_CAPTURE(composite, source_only, &sourcePhoto(), false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);
BENCHMARK_CAPTURE(composite, result_only, nullptr, false)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
};

// Sorts its own copy; with an even count the median is the upper middle value, e.g. index 2 of 4.
// Callers pass 15 or 7 values, never none.
Spread spreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return { values[values.size() / 2], values.front(), values.back() };
}

Spread spreadFrom(const QJsonObject& object)
{
    // A key missing from the script's JSON reads as 0.
    return { object[QStringLiteral("median")].toDouble(), object[QStringLiteral("min")].toDouble(),
        object[QStringLiteral("max")].toDouble() };
}

struct Figures {
    Spread wall;
    Spread cpu;
};

// Each run renders into fresh memory, as the preview does.
Figures rendererFigures(int runs)
{
    const AppImageRenderer renderer { resultPhoto(), sourcePhoto(), blend, true };
    std::vector<double> wall;
    std::vector<double> cpu;
    for (int run = 0; run < runs; ++run) {
        // Wall time and process CPU time are taken around the same render() call, so each run
        // yields one value of each.
        QElapsedTimer clock;
        const double cpuStart = processCpuMilliseconds();
        clock.start();
        auto output = renderer.render();
        benchmark::DoNotOptimize(output);
        wall.push_back(double(clock.nsecsElapsed()) / 1e6);
        cpu.push_back(processCpuMilliseconds() - cpuStart);
    }
    return { spreadOf(wall), spreadOf(cpu) };
}

// The badge as the renderer lays it out on the result, for the Pillow side to draw the same.
bool writeBadge(const QTemporaryDir& folder, const QString& path)
{
    const QImage device(1, 1, QImage::Format_RGB32);
    const auto badge = AppImageRenderer::badgeLayout(QSizeF(resultPhoto().size()), device);
    const QString markPath = folder.filePath(QStringLiteral("mark.png"));
    const QString fontPath = folder.filePath(QStringLiteral("font.ttf"));
    // Rounded up to whole pixels so the saved mark covers the fractional layout, e.g. 120.3 × 40.6
    // becomes 121 × 41.
    const QSize markPixels(std::ceil(badge.mark.width()), std::ceil(badge.mark.height()));
    if (!assetImage(QStringLiteral("watermark"), markPixels).save(markPath)
        || !QFile::copy(QStringLiteral(":/fonts/Onest-Black.ttf"), fontPath))
        return false;
    const QColor colour = namedColor(ColorName::bg2);
    // QRect's right() and bottom() are inclusive: left 10 with width 100 gives right 109.
    const QRect background = badge.background.toRect();
    const QJsonObject layout {
        { QStringLiteral("background"),
            QJsonArray { background.left(), background.top(), background.right(), background.bottom() } },
        { QStringLiteral("radius"), badge.cornerRadius },
        { QStringLiteral("colour"), QJsonArray { colour.red(), colour.green(), colour.blue() } },
        { QStringLiteral("mark"), QJsonArray { qRound(badge.mark.left()), qRound(badge.mark.top()) } },
        { QStringLiteral("mark_path"), markPath },
        { QStringLiteral("text"), QJsonArray { badge.text.left(), badge.text.top() } },
        { QStringLiteral("font_path"), fontPath },
        { QStringLiteral("font_pixels"), qRound(badge.fontSize) },
    };
    QFile file(path);
    // Fails when the file cannot be opened or nothing is written.
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(layout).toJson()) > 0;
}

std::optional<Figures> pillowFigures(int runs)
{
    QTemporaryDir folder;
    const auto resultPath = folder.filePath(QStringLiteral("result.rgb"));
    const auto sourcePath = folder.filePath(QStringLiteral("source.rgb"));
    const auto badgePath = folder.filePath(QStringLiteral("badge.json"));
    // Both pictures go out as raw RGB beside the badge layout; if any write fails there are no
    // Pillow figures.
    if (!writeRawRgb(resultPhoto(), resultPath) || !writeRawRgb(sourcePhoto(), sourcePath)
        || !writeBadge(folder, badgePath))
        return std::nullopt;

    QProcess python;
    // The script takes positional arguments: width, height, result path, source path, blend, run
    // count, badge path.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(QUENDRA_RENDERER_PILLOW_SCRIPT), QString::number(resultPhoto().width()),
            QString::number(resultPhoto().height()), resultPath, sourcePath, QString::number(blend),
            QString::number(runs), badgePath });
    // Waits up to 300 s; on a timeout or a nonzero exit the script's error output is printed and
    // the comparison is reported as unavailable.
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        std::fprintf(stderr, "%s", python.readAllStandardError().constData());
        return std::nullopt;
    }
    // The output must be one JSON object holding "wall" and "cpu", each with median, min and max.
    const auto result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    return Figures { spreadFrom(result[QStringLiteral("wall")].toObject()),
        spreadFrom(result[QStringLiteral("cpu")].toObject()) };
}

void reportComparison()
{
    // 15 C++ runs and 7 Pillow runs, so the medians are the 8th and the 4th smallest values.
    const Figures ours = rendererFigures(15);
    const auto pillow = pillowFigures(7);
    double load[3] = {};
    // Printed so that a run on a loaded machine can be recognised; if getloadavg fails the zeros
    // stay.
    getloadavg(load, 3);
    std::printf("\ncomposite of 4000 x 3000 over its source at %.1f with the badge, on %d cores; load average "
                "%.1f %.1f %.1f\n",
        blend, QThread::idealThreadCount(), load[0], load[1], load[2]);
    std::printf("milliseconds per composite        median      min      max\n");
    const auto row = [](const char* name, const Spread& spread) {
        std::printf("  %-28s %8.1f %8.1f %8.1f\n", name, spread.median, spread.min, spread.max);
    };
    row("C++, wall time", ours.wall);
    row("C++, process CPU time", ours.cpu);
    if (!pillow) {
        std::printf("Pillow comparison unavailable (needs /usr/bin/python3 with python3-pil)\n");
        return;
    }
    row("Pillow, wall time", pillow->wall);
    row("Pillow, process CPU time", pillow->cpu);
    // A ratio below 1 means the C++ composite is faster: 50 ms against 250 ms gives 0.20, which is
    // within the target.
    std::printf("C++ / Pillow, medians: %.2f wall time (target: at most 0.25 on 2 cores), %.2f CPU time\n",
        ours.wall.median / pillow->wall.median, ours.cpu.median / pillow->cpu.median);
}

} // namespace

int main(int argc, char** argv)
{
    // The platform is chosen when QGuiApplication is constructed, so it must be set first;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    // Fonts are loaded before any benchmark renders the badge.
    loadApplicationFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The comparison runs after Google Benchmark has finished, so it is outside that library's
    // timing and its report.
    reportComparison();
    return 0;
}
