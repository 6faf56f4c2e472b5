// The history list over 10 000 records beside Python's sqlite3 building the same objects in
// the same run, and saving a 12-megapixel result into the history.
#include "TwoCoreRun.h"

#include "app/InstalledServices.h"
#include "platform/LargeAllocations.h"
#include "services/DataBase.h"
#include "services/ImageSaveService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace
{

constexpr int recordCount = 10'000;

// The history in the benchmark's own data folder; set once main has made it.
const DataBase* measured = nullptr;

void fillHistory(int count)
{
    const auto database = measured->open();
    DataBase::update(
        [&] {
            for (int index = 0; index < count; ++index) {
                auto object = HistoryObject::make();
                object.fileName = object.id.toUpper();
                object.date = object.date.addSecs(-index);
                database->add(object);
            }
        },
        nullptr, *database);
}

// A photo-like 4000 × 3000 picture: gradients with noise, so JPEG has real work to do.
QImage twelveMegapixelResult()
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    auto* random = QRandomGenerator::global();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = static_cast<int>(random->bounded(32));
            line[x] = qRgb((x * 255 / 4000 + noise) & 0xff, (y * 255 / 3000 + noise) & 0xff, (x + y + noise) & 0xff);
        }
    }
    return image;
}

void AllHistoryOf10000Records(benchmark::State& state)
{
    for (auto _ : state) {
        auto history = measured->allHistory();
        benchmark::DoNotOptimize(history);
        if (history.size() != recordCount)
            state.SkipWithError("unexpected record count");
    }
}
BENCHMARK(AllHistoryOf10000Records)->Unit(benchmark::kMillisecond);

// Until the file and the record are written.
void SaveToHistory12Megapixels(benchmark::State& state)
{
    const auto image = twelveMegapixelResult();
    for (auto _ : state)
        QCoro::waitFor(ImageSaveService::saveToHistory(image, *measured));
}
BENCHMARK(SaveToHistory12Megapixels)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the calling (UI) thread spends: the call returns before the work is done.
void SaveToHistory12MegapixelsCallerThread(benchmark::State& state)
{
    const auto image = twelveMegapixelResult();
    for (auto _ : state) {
        auto saving = ImageSaveService::saveToHistory(image, *measured);
        state.PauseTiming();
        QCoro::waitFor(saving);
        state.ResumeTiming();
    }
}
BENCHMARK(SaveToHistory12MegapixelsCallerThread)->Unit(benchmark::kMicrosecond)->Iterations(10);

double medianMillisecondsOfAllHistory(int runs = 11)
{
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(measured->allHistory());
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

std::optional<double> pythonMilliseconds()
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(QUENDRA_HISTORY_LIST_SCRIPT), measured->configuration().filePath });
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        std::fprintf(stderr, "%s", python.readAllStandardError().constData());
        return std::nullopt;
    }
    const auto result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    if (result[QStringLiteral("records")].toInt() != recordCount)
        return std::nullopt;
    return result[QStringLiteral("median_ms")].toDouble();
}

void reportComparison()
{
    measured->allHistory(); // the first call opens the connection, as the app's first history page does
    const double ours = medianMillisecondsOfAllHistory();
    const auto python = pythonMilliseconds();
    std::printf(
        "allHistory, %d records, median of 11: %.2f ms; Python sqlite3, same query and objects: ", recordCount, ours);
    if (python)
        std::printf("%.2f ms; ours / Python = %.2f (target: at most 1.0)\n", *python, ours / *python);
    else
        std::printf("unavailable\n");
}

} // namespace

int main(int argc, char* argv[])
{
    if (!runOnTwoPinnedCoresFirst(argv))
        return 1;
    // As the application's own process starts, so the saves' large buffers behave as there.
    returnLargeAllocationsToTheSystem();
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const DataBase history(DataFolder(folder.path()));
    installServices(history);
    measured = &history;
    fillHistory(recordCount);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The list is measured first, before the saves add records.
    reportComparison();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
