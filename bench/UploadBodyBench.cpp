// Building the body of a style generation request from a 4032 × 3024 photo: downscale,
// JPEG at quality 0.8, base64 and form encoding, each step timed; then the peak of live
// payload bytes while the body is built, and the same pipeline in Python with Pillow.

#include "AllocationCounter.h"
#include "ProcessFigures.h"
#include "RawRgb.h"
#include "TwoCoreRun.h"

#include "models/GeneratorPayload.h"
#include "models/ImageHelpers.h"
#include "models/UploadEncoding.h"
#include "platform/LargeAllocations.h"
#include "services/FormEncoding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

constexpr int photoWidth = 4032;
constexpr int photoHeight = 3024;

// A photo-like picture: smooth gradients with fine texture, so that JPEG has real work to do.
const QImage& photo()
{
    static const QImage image = [] {
        // The format Qt decodes camera JPEGs into.
        QImage picture(photoWidth, photoHeight, QImage::Format_RGB32);
        // Xorshift noise from a fixed seed, so every run builds the same picture and the timings
        // compare.
        quint32 noise = 2463534242u;
        for (int y = 0; y < photoHeight; ++y) {
            auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < photoWidth; ++x) {
                noise ^= noise << 13;
                noise ^= noise >> 17;
                noise ^= noise << 5;
                // noise % 97 lies in 0..96, so grain runs from -48 to 48.
                const int grain = static_cast<int>(noise % 97) - 48;
                // A checkerboard of 48-pixel squares whose blue is 0 or 90: x = 50, y = 0 gives (1
                // + 0) % 2 = 1, so 90.
                const int tile = ((x / 48 + y / 48) % 2) * 90;
                // Red rises across the width and green down the height, each clamped to 0..255
                // once the grain is added.
                line[x] = qRgb(std::clamp(x * 255 / photoWidth + grain, 0, 255),
                    std::clamp(y * 255 / photoHeight + grain, 0, 255), std::clamp(tile + 80 + grain, 0, 255));
            }
        }
        return picture;
    }();
    return image;
}

const QImage& downscaledPhoto()
{
    // Built once on first use, so the set-up cost of the steps before the one being timed stays
    // out of its timings.
    static const QImage image = downscaledForUpload(photo());
    return image;
}

const QByteArray& jpegPhoto()
{
    static const QByteArray bytes = jpegData(downscaledPhoto(), 0.8);
    return bytes;
}

// The steps after the JPEG encode, as the request layer runs them.
QByteArray bodyFromJpeg(QByteArray jpeg)
{
    FormFields fields;
    fields["style"] = QByteArray("babe");
    // std::exchange hands the JPEG buffer over and leaves the local empty, so this function keeps
    // no copy of it while base64Text runs.
    fields["image"] = base64Text(std::exchange(jpeg, {}));
    return formEncodedBody(fields);
}

void downscale(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(downscaledForUpload(photo()));
}
BENCHMARK(downscale)->Unit(benchmark::kMillisecond);

void jpegEncode(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(jpegData(downscaledPhoto(), 0.8));
}
// Also records CPU time across all the process's threads, while the reported and iteration-driving
// time stays the wall clock.
BENCHMARK(jpegEncode)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void base64AndForm(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bodyFromJpeg(jpegPhoto()));
}
BENCHMARK(base64AndForm)->Unit(benchmark::kMillisecond);

// The whole body as the request layer builds it from a style payload holding the photo.
QByteArray requestBody()
{
    // The payload is filled once. Each call then runs parameters() and the form encoding, which is
    // the work wholeBody times.
    static const GeneratorPayload payload = [] {
        GeneratorPayload photoPayload;
        photoPayload.image = photo();
        return photoPayload;
    }();
    return formEncodedBody(payload.parameters());
}

void wholeBody(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(requestBody());
}
BENCHMARK(wholeBody)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

double wallMilliseconds()
{
    // Started on its first call, so its readings only mean something as differences.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return double(clock.nsecsElapsed()) / 1e6;
}

// On a machine shared with other work, the CPU time spent shows what a step costs apart from
// the wait for a core.
double medianMilliseconds(const std::function<void()>& work, double (*now)() = wallMilliseconds, int runs = 11)
{
    // The clock is passed in, so the same loop yields wall time or process CPU time.
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const double start = now();
        work();
        times.push_back(now() - start);
    }
    std::sort(times.begin(), times.end());
    // After sorting, 11 runs give index 5, the sixth value, which is the median. An even count
    // would take the upper of the two middle values.
    return times[times.size() / 2];
}

// Milliseconds per step. The Cpu fields come from process CPU time, the others from the wall
// clock.
struct Figures {
    double downscale = 0;
    double jpeg = 0;
    double jpegCpu = 0;
    double base64Form = 0;
    double total = 0;
    double totalCpu = 0;
};

Figures cppFigures()
{
    Figures figures;
    figures.downscale = medianMilliseconds([] { benchmark::DoNotOptimize(downscaledForUpload(photo())); });
    const auto encode = [] { benchmark::DoNotOptimize(jpegData(downscaledPhoto(), 0.8)); };
    figures.jpeg = medianMilliseconds(encode);
    // The same encode, timed by process CPU time instead of the wall clock.
    figures.jpegCpu = medianMilliseconds(encode, processCpuMilliseconds);
    figures.base64Form = medianMilliseconds([] { benchmark::DoNotOptimize(bodyFromJpeg(jpegPhoto())); });
    const auto whole = [] { benchmark::DoNotOptimize(requestBody()); };
    figures.total = medianMilliseconds(whole);
    figures.totalCpu = medianMilliseconds(whole, processCpuMilliseconds);
    return figures;
}

std::optional<Figures> pythonFigures()
{
    // The folder and both raw files are removed when it goes out of scope, after Python has
    // finished with them.
    QTemporaryDir folder;
    const auto rawPath = folder.filePath(QStringLiteral("photo.rgb"));
    const auto smallPath = folder.filePath(QStringLiteral("small.rgb"));
    // Both the full and the downscaled pixels are written, so the Python side encodes exactly the
    // pixels the C++ side does.
    if (!writeRawRgb(photo(), rawPath) || !writeRawRgb(downscaledPhoto(), smallPath))
        return std::nullopt;

    QProcess python;
    // The script gets the full width, height and raw path, then the downscaled width, height and
    // path, in that order.
    python.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(QUENDRA_UPLOAD_BODY_SCRIPT), QString::number(photoWidth), QString::number(photoHeight),
            rawPath, QString::number(downscaledPhoto().width()), QString::number(downscaledPhoto().height()),
            smallPath });
    // Waits up to 300000 ms, five minutes. A timeout or a non-zero exit passes Python's error
    // output on and gives no figures.
    if (!python.waitForFinished(300000) || python.exitCode() != 0) {
        std::fprintf(stderr, "%s", python.readAllStandardError().constData());
        return std::nullopt;
    }
    // Invalid JSON gives an empty object, and any missing key then reads as 0.
    const auto result = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    // The values follow the declaration order of Figures' fields, since the braces fill them in
    // order.
    return Figures { result[QStringLiteral("downscale")].toDouble(), result[QStringLiteral("jpeg")].toDouble(),
        result[QStringLiteral("jpeg_cpu")].toDouble(), result[QStringLiteral("base64_form")].toDouble(),
        result[QStringLiteral("total")].toDouble(), result[QStringLiteral("total_cpu")].toDouble() };
}

void reportMemory()
{
    // This copy shares the cached buffer through Qt's implicit sharing until the detach.
    QByteArray jpeg = jpegPhoto();
    jpeg.detach(); // a private copy, released by the pipeline like the real one
    const auto jpegSize = jpeg.size();
    // Measured before the peak is reset, so this extra base64 text is not counted in the figure.
    const auto base64Size = base64Text(jpegPhoto()).size();
    const auto before = allocations::liveBytes();
    allocations::resetPeak();
    const QByteArray body = bodyFromJpeg(std::move(jpeg));
    // The growth of live bytes above the level when the peak was reset.
    const auto peakAbove = allocations::peakBytes() - before;
    // The JPEG bytes were alive before the measurement started, so they count too.
    const auto peak = peakAbove + jpegSize;
    // Zero when the peak is exactly base64 text plus body. A positive value, shown in KB, is what
    // was alive beyond those two copies.
    const auto beyondTwoCopies = peak - (base64Size + body.size());
    std::printf(
        "payload: JPEG %.2f MB, base64 %.2f MB, body %.2f MB\n", jpegSize / 1e6, base64Size / 1e6, body.size() / 1e6);
    std::printf("peak payload bytes alive while building the body: %.2f MB = base64 text + body %+.1f KB "
                "(the JPEG bytes are released first; target: at most two copies)\n",
        peak / 1e6, beyondTwoCopies / 1e3);
}

void reportComparison()
{
    const auto cpp = cppFigures();
    const auto python = pythonFigures();
    std::printf("\nmedian of 11 runs, milliseconds    C++    Python+Pillow\n");
    // A pointer to member lets one lambda print the matching Python field, or 0.0 when the Python
    // run gave no figures.
    const auto row = [&python](const char* step, double cppValue, double Figures::*field) {
        std::printf("  %-32s %8.1f %12.1f\n", step, cppValue, python ? (*python).*field : 0.0);
    };
    row("downscale to 2016 x 1512", cpp.downscale, &Figures::downscale);
    row("JPEG, quality 0.8, same pixels", cpp.jpeg, &Figures::jpeg);
    row("  the same, process CPU time", cpp.jpegCpu, &Figures::jpegCpu);
    row("base64 + form encoding", cpp.base64Form, &Figures::base64Form);
    row("whole pipeline", cpp.total, &Figures::total);
    row("  the same, process CPU time", cpp.totalCpu, &Figures::totalCpu);
    std::printf("(the whole pipeline halves the photo's rows as the JPEG encoder takes them)\n");
    std::printf(
        "steps after the JPEG encode: %.1f %% of its time (target: at most 30 %%)\n", 100 * cpp.base64Form / cpp.jpeg);
    if (python) {
        std::printf("C++ / Python+Pillow, JPEG encode: %.2f wall time (target: at most 1.0), %.2f CPU time\n",
            cpp.jpeg / python->jpeg, cpp.jpegCpu / python->jpegCpu);
        std::printf("C++ / Python+Pillow, whole pipeline: %.3f wall time (target: at most 0.10), %.3f CPU time\n",
            cpp.total / python->total, cpp.totalCpu / python->totalCpu);
    } else
        std::printf("Python+Pillow comparison unavailable (needs /usr/bin/python3 with python3-pil)\n");
}

} // namespace

int main(int argc, char* argv[])
{
    // Only a failed pinned run stops here. Inside the pinned run this returns true at once, and
    // the benchmarks run there too.
    if (!runOnTwoPinnedCoresFirst(argv))
        return 1;
    // As the application's own process starts, so that each picture's pages are fresh as there.
    returnLargeAllocationsToTheSystem();
    QCoreApplication application(argc, argv);
    // Takes the benchmark library's own flags out of argc and argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs after the benchmarks, so the cached photo, downscale and JPEG already exist.
    reportMemory();
    reportComparison();
    return 0;
}
