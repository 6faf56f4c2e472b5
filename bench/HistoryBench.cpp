// The history list over 10 000 records, and saving a 12-megapixel result into the history.
#include "services/DataBase.h"
#include "services/DocumentsFolder.h"
#include "services/ImageSaveService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <QCoroTask>

#include <benchmark/benchmark.h>

namespace
{

constexpr int recordCount = 10'000;

void fillHistory(int count)
{
    const auto database = DataBase::open();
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
        auto history = allHistory();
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
        QCoro::waitFor(ImageSaveService::saveToHistory(image));
}
BENCHMARK(SaveToHistory12Megapixels)->Unit(benchmark::kMillisecond)->Iterations(10);

// What the calling (UI) thread spends: the call returns before the work is done.
void SaveToHistory12MegapixelsCallerThread(benchmark::State& state)
{
    const auto image = twelveMegapixelResult();
    for (auto _ : state) {
        auto saving = ImageSaveService::saveToHistory(image);
        state.PauseTiming();
        QCoro::waitFor(saving);
        state.ResumeTiming();
    }
}
BENCHMARK(SaveToHistory12MegapixelsCallerThread)->Unit(benchmark::kMicrosecond)->Iterations(10);

} // namespace

int main(int argc, char* argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    setApplicationDataFolder(folder.path());
    fillHistory(recordCount);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // The list benchmark runs first, before the saves add records.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
