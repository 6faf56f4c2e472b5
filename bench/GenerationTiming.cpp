// A style generation of a 4032 × 3024 photo picked from a file, against the stand-in backend
// answering after 3.5 s, on the application's own event loop. Per run, from the tap on the photo
// picker's answer to the preview shown: the longest gap of a 1 ms timer on the main thread (the
// longest stall), with the main thread's CPU time and its wait for a core within it. Then one run without the timer for
// the CPU the process spends, and the frames it draws, while the processing screen waits, beside the idle home page's
// over two turns of its slider (once its catalogue and pictures are in) and between two turns. Last, the process's peak
// resident memory, beside a bare Qt Quick window's shown by the same program in a process of its own as the floor. The
// targets are printed beside the figures.
//
// Without arguments it runs itself twice: with the stand-in's usual answer (a 512-pixel result,
// about 300 KB) and with a 4 MB one (an uncompressed 1164-pixel result); each of those runs on
// two pinned cores first, then on all. `--result-width N` runs one scenario with results N
// pixels wide.

#include "ProcessFigures.h"
#include "TwoCoreRun.h"
#include "app/AppDelegate.h"
#include "app/InstalledServices.h"
#include "app/Launch.h"
#include "generation/GenerationSession.h"
#include "navigation/HostingController.h"
#include "platform/Haptics.h"
#include "platform/ImagePickerController.h"
#include "platform/Keychain.h"
#include "platform/LargeAllocations.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/KeychainStorage.h"
#include "services/Storage.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <QCoroTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/InMemoryUserDefaults.h"

using namespace std::chrono_literals;

namespace
{

constexpr int runs = 5;
constexpr auto cpuWindow = 1000ms;
constexpr auto idleStallWindow = 2000ms;

class FrameRouter : public Router
{
public:
    using Router::Router;
};

// Peak resident memory of this process so far, in MB.
double peakResidentMegabytes()
{
    return double(peakResidentBytes()) / (1024 * 1024);
}

constexpr const char* bareWindowMode = "--bare-window";
constexpr const char* resultWidthOption = "--result-width";
constexpr const char* usualResultWidth = "512";
// Uncompressed, 1164 × 873 pixels make a 4 MB answer.
constexpr const char* largeResultWidth = "1164";

// Shows a window with a rectangle and a line of text, and prints its peak resident memory in MB
// once it has drawn for a second.
int showBareWindow(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(bareWindowQml);
    if (engine.rootObjects().isEmpty())
        return 1;
    QTimer::singleShot(1000, [] {
        std::printf("%.0f\n", peakResidentMegabytes());
        QGuiApplication::exit(0);
    });
    return QGuiApplication::exec();
}

// The peak resident memory of a bare window shown by this program in a process of its own.
double bareWindowPeakMegabytes()
{
    QProcess bare;
    bare.start(QCoreApplication::applicationFilePath(), { QString::fromLatin1(bareWindowMode) });
    if (!bare.waitForFinished(30000) || bare.exitCode() != 0)
        return -1;
    return bare.readAllStandardOutput().trimmed().toDouble();
}

struct CpuUse {
    // The share of one core, in percent.
    double percent = -1;
    double framesPerSecond = 0;
};

// The CPU the process uses over `window`, and the frames `shown` draws meanwhile.
QCoro::Task<CpuUse> cpuUseOver(std::chrono::milliseconds window, QQuickWindow* shown)
{
    auto frames = std::make_shared<std::atomic_int>(0);
    // Swaps are reported from the render thread when there is one.
    const QMetaObject::Connection counting = QObject::connect(
        shown, &QQuickWindow::frameSwapped, shown, [frames] { ++*frames; }, Qt::DirectConnection);
    const double before = processCpuMilliseconds();
    co_await QCoro::sleepFor(window);
    const double used = processCpuMilliseconds() - before;
    QObject::disconnect(counting);
    const double seconds = std::chrono::duration<double>(window).count();
    co_return CpuUse { 100.0 * used / 1000 / seconds, frames->load() / seconds };
}

// The first object named `name` in the tree of `item`, through its items and their objects.
QObject* findNamed(QQuickItem* item, const QString& name)
{
    if (QObject* own = item->findChild<QObject*>(name, Qt::FindDirectChildrenOnly))
        return own;
    for (QQuickItem* child : item->childItems()) {
        if (QObject* found = findNamed(child, name))
            return found;
    }
    return nullptr;
}

// A camera-sized photo with texture, so that encoding has real work to do.
QImage cameraPhoto()
{
    QImage photo(4032, 3024, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4032, 3024);
    gradient.setColorAt(0, QColor(40, 90, 160));
    gradient.setColorAt(1, QColor(220, 160, 90));
    painter.fillRect(photo.rect(), gradient);
    for (int i = 0; i < 400; ++i) {
        painter.setBrush(QColor::fromHsv((i * 37) % 360, 160, 200));
        painter.drawEllipse(QPoint((i * 811) % 4032, (i * 577) % 3024), 40 + i % 60, 40 + i % 60);
    }
    return photo;
}

// Waits on the application's event loop, checking now and then.
QCoro::Task<bool> until(std::function<bool()> condition, std::chrono::milliseconds timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (std::chrono::milliseconds(clock.elapsed()) > timeout)
            co_return false;
        co_await QCoro::sleepFor(10ms);
    }
    co_return true;
}

// The calling thread's own CPU time and its time spent ready to run but waiting for a core,
// in milliseconds.
struct ThreadTimes {
    double cpu = 0;
    double waiting = 0;
};

ThreadTimes mainThreadTimes()
{
    timespec cpu {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    ThreadTimes times { double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) / 1e6, 0 };
    // Its first two figures: nanoseconds on a core, nanoseconds waiting for one. Opened once,
    // on the main thread, and read again from the start at each call.
    static const int schedstat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    char text[128] = {};
    if (schedstat >= 0 && ::pread(schedstat, text, sizeof text - 1, 0) > 0) {
        unsigned long long onCore = 0;
        unsigned long long waiting = 0;
        if (std::sscanf(text, "%llu %llu", &onCore, &waiting) == 2)
            times.waiting = double(waiting) / 1e6;
    }
    return times;
}

// The longest gap between the ticks of a 1 ms timer on the main thread while it runs: how
// long the event loop was kept from serving it. Beside it, the main thread's CPU time in that
// gap and its wait for a core: a gap with neither was the thread blocked (by the render thread,
// say), one made of waiting was the machine's load.
class StallMeter
{
public:
    struct Stall {
        qint64 milliseconds = 0;
        ThreadTimes inIt;
    };

    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_longest = {};
        m_lastTick = mainThreadTimes();
        m_clock.start();
        m_timer.start();
    }
    Stall stop()
    {
        m_timer.stop();
        tick();
        return m_longest;
    }

private:
    void tick()
    {
        const qint64 gap = m_clock.restart();
        const ThreadTimes now = mainThreadTimes();
        if (gap > m_longest.milliseconds)
            m_longest = { gap, { now.cpu - m_lastTick.cpu, now.waiting - m_lastTick.waiting } };
        m_lastTick = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    ThreadTimes m_lastTick;
    Stall m_longest;
};

class Scenario
{
public:
    // `photo` is the file the photo picker answers with: the application decodes it, so the
    // decoded photo lives no longer than the application keeps it.
    Scenario(Window& window, QUrl photo)
        : m_window(window)
        , m_photo(std::move(photo))
    {
    }

    QCoro::Task<int> run()
    {
        if (!co_await until([this] { return navigation() && m_window.snapshotView() == nullptr; }, 20s))
            co_return 1;
        // The home page at rest, once the catalogue has come and the slider shows its picture.
        if (!co_await until([this] { return sliderShowsPicture(); }, 20s))
            co_return 1;
        co_await QCoro::sleepFor(500ms);
        // The home page at rest still turns its slider now and then: two whole turns.
        if (sliderInterval() <= 0ms)
            co_return 1;
        const CpuUse idle = co_await cpuUseOver(2 * sliderInterval(), m_window.quickWindow());
        // Between two turns: from a second after a turn, for three seconds.
        const int page = shownPage();
        co_await until([this, page] { return shownPage() != page; }, 2 * sliderInterval());
        co_await QCoro::sleepFor(1s);
        const CpuUse resting = co_await cpuUseOver(3s, m_window.quickWindow());
        // The floor the machine's load sets: the longest gaps of the idle home page.
        std::vector<qint64> idleStalls;
        for (int run = 1; run <= runs; ++run) {
            m_meter.start();
            co_await QCoro::sleepFor(idleStallWindow);
            idleStalls.push_back(m_meter.stop().milliseconds);
        }

        std::printf("run  tap-to-preview(ms)  longest-stall(ms)  its-ui-thread-cpu(ms)  its-wait-for-a-core(ms)\n");
        std::vector<qint64> stalls;
        for (int run = 1; run <= runs; ++run) {
            ImagePickerViewModel* screen = co_await openPickerWithPhotoChosen(true);
            if (!screen)
                co_return 1;
            screen->generate();
            if (!co_await until([this] { return showsPreview(); }, 30s))
                co_return 1;
            const StallMeter::Stall stall = m_meter.stop();
            stalls.push_back(stall.milliseconds);
            std::printf("%3d  %19lld  %17lld  %21.1f  %23.1f\n", run, m_sincePick.elapsed(), stall.milliseconds,
                stall.inIt.cpu, stall.inIt.waiting);
            navigation()->popToRootViewController(false);
            co_await QCoro::sleepFor(300ms);
        }

        // The processing screen waiting for the backend, without the meter's ticks.
        ImagePickerViewModel* screen = co_await openPickerWithPhotoChosen(false);
        if (!screen)
            co_return 1;
        screen->generate();
        CpuUse waiting;
        if (co_await until([] { return AppDelegate::shared()->session()->isBusy(); }, 5s)) {
            // Past the photo's encoding and upload, within the backend's delay.
            co_await QCoro::sleepFor(1500ms);
            waiting = co_await cpuUseOver(cpuWindow, m_window.quickWindow());
            if (!AppDelegate::shared()->session()->isBusy())
                waiting = CpuUse {};
        }
        co_await until([this] { return showsPreview(); }, 30s);
        navigation()->popToRootViewController(false);

        std::sort(stalls.begin(), stalls.end());
        std::sort(idleStalls.begin(), idleStalls.end());
        std::printf("longest stall: %lld ms, median of the runs %lld ms (target <= 16 ms; the idle home page's over "
                    "%lld ms: longest %lld ms, median %lld ms)\n",
            stalls.back(), stalls[stalls.size() / 2], qint64(idleStallWindow.count()), idleStalls.back(),
            idleStalls[idleStalls.size() / 2]);
        std::printf("CPU while the processing screen waits: %.1f%% of one core, %.0f frames a second (target < 5%%; "
                    "idle home page %.1f%%, %.1f frames a second over two turns of its slider)\n",
            waiting.percent, waiting.framesPerSecond, idle.percent, idle.framesPerSecond);
        std::printf("CPU of the idle home page between two turns of its slider: %.1f%% of one core, %.1f frames a "
                    "second (target < 2%%)\n",
            resting.percent, resting.framesPerSecond);
        std::printf("peak RSS: %.0f MB (target < 180 MB; a bare Qt Quick window %.0f MB)\n", peakResidentMegabytes(),
            bareWindowPeakMegabytes());
        co_return 0;
    }

private:
    NavigationController* navigation() const
    {
        return qobject_cast<NavigationController*>(m_window.rootViewController());
    }

    // How often the home page's slider turns; none when there is no slider.
    std::chrono::milliseconds sliderInterval() const
    {
        const QObject* timer = findNamed(m_window.quickWindow()->contentItem(), QStringLiteral("sliderTimer"));
        return std::chrono::milliseconds(timer ? timer->property("interval").toInt() : 0);
    }

    // The slide the home page's slider shows; -1 without a slider.
    int shownPage() const
    {
        const QObject* pager = findNamed(m_window.quickWindow()->contentItem(), QStringLiteral("pager"));
        return pager ? pager->property("currentIndex").toInt() : -1;
    }

    bool sliderShowsPicture() const
    {
        auto* pager
            = qobject_cast<QQuickItem*>(findNamed(m_window.quickWindow()->contentItem(), QStringLiteral("pager")));
        auto* slide = pager ? pager->property("currentItem").value<QQuickItem*>() : nullptr;
        auto* picture = slide ? qobject_cast<QQuickItem*>(findNamed(slide, QStringLiteral("picture"))) : nullptr;
        return picture && picture->isVisible();
    }

    bool showsPreview() const
    {
        auto* top = qobject_cast<HostingController*>(navigation()->topViewController());
        return top && qobject_cast<ImagePreviewViewModel*>(top->viewModel()) && !navigation()->isTransitioning();
    }

    // Opens the photo picker screen and answers its picker with the photo; with `metered`, the
    // meter and the clock start at that answer.
    QCoro::Task<ImagePickerViewModel*> openPickerWithPhotoChosen(bool metered)
    {
        auto payload = std::make_shared<GeneratorPayload>();
        pushImagePicker(FrameRouter(navigation()->viewControllers().constFirst()), payload,
            AppDelegate::shared()->session(), { AnalyticsService::shared(), Haptics::shared() });
        co_await until([this] { return !navigation()->isTransitioning(); }, 3s);
        auto* screen = qobject_cast<ImagePickerViewModel*>(
            qobject_cast<HostingController*>(navigation()->topViewController())->viewModel());
        screen->chooseFromGallery();
        auto* picker
            = qobject_cast<ImagePickerController*>(navigation()->topViewController()->presentedViewController());
        if (metered)
            m_meter.start();
        m_sincePick.start();
        picker->pickFile(m_photo);
        if (!co_await until([screen] { return screen->hasImage(); }, 10s))
            co_return nullptr;
        // The user looks at the chosen photo before tapping "Generate".
        co_await QCoro::sleepFor(300ms);
        co_return screen;
    }

    Window& m_window;
    const QUrl m_photo;
    StallMeter m_meter;
    QElapsedTimer m_sincePick;
};

} // namespace

// Runs this program with `arguments`, pinned to two cores when `pinned`, and prints its figures
// without the application's request log; of that log, the largest answer's size.
bool runScenario(const QString& program, const QStringList& arguments)
{
    QProcess scenario;
    scenario.start(program, arguments);
    if (!scenario.waitForFinished(300000))
        return false;
    const QRegularExpression answerSize(QStringLiteral("\\((\\d+) bytes\\)"));
    qint64 largestAnswer = 0;
    for (const QByteArray& line : scenario.readAllStandardOutput().split('\n')) {
        if (!line.startsWith("Request ")) {
            std::printf("%s\n", line.constData());
            continue;
        }
        const auto match = answerSize.match(QString::fromUtf8(line));
        if (match.hasMatch())
            largestAnswer = std::max(largestAnswer, match.captured(1).toLongLong());
    }
    std::printf("largest answer: %.1f MB\n", double(largestAnswer) / (1024 * 1024));
    return scenario.exitStatus() == QProcess::NormalExit && scenario.exitCode() == 0;
}

int runAllScenarios(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QString program = QCoreApplication::applicationFilePath();
    bool passed = true;
    // Each scenario runs itself on two pinned cores first, then on all.
    for (const char* width : { usualResultWidth, largeResultWidth }) {
        std::printf("\n== results %s pixels wide ==\n", width);
        std::fflush(stdout);
        passed = runScenario(program, { QString::fromLatin1(resultWidthOption), QString::fromLatin1(width) }) && passed;
        std::fflush(stdout);
    }
    return passed ? 0 : 1;
}

int main(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == bareWindowMode)
        return showBareWindow(argc, argv);
    if (argc < 3 || QByteArray(argv[1]) != resultWidthOption)
        return runAllScenarios(argc, argv);
    const QString resultWidth = QString::fromLatin1(argv[2]);
    if (!runOnTwoPinnedCoresFirst(argv))
        return 1;
    // As the application's own process starts.
    returnLargeAllocationsToTheSystem();
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QTemporaryDir data;
    const DataBase history(DataFolder(data.path()));
    installServices(history);
    QTemporaryDir pictures;
    const QString photo = pictures.filePath(QStringLiteral("photo.jpg"));
    if (!cameraPhoto().save(photo, "JPEG", 95))
        return 1;

    QProcess backend;
    backend.setProgram(QStringLiteral(QUENDRA_STANDIN_BACKEND));
    backend.setArguments({ QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--delay-ms"),
        QStringLiteral("3500"), QString::fromLatin1(resultWidthOption), resultWidth });
    // Wider results than the usual are uncompressed, so that their answer is as large as a photo's.
    if (resultWidth != QLatin1String(usualResultWidth))
        backend.setArguments(backend.arguments() << QStringLiteral("--uncompressed-results"));
    backend.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    backend.start();
    if (!backend.waitForReadyRead(10000))
        return 1;
    const QByteArray line = backend.readLine().trimmed();
    const QByteArray base = "http://127.0.0.1:" + line.mid(line.lastIndexOf(':') + 1);
    qputenv("QUENDRA_BACKEND_URL", base);
    qputenv("QUENDRA_REMOTE_CONFIG_URL", base + "/remote-config");
    qputenv("QUENDRA_ANALYTICS_URL", base + "/analytics");

    Storage::setShared(std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), history.folder()));
    Storage::shared()->storeValue(true, StorageKey::isOnboardingViewed);
    Storage::shared()->storeValue(true, StorageKey::isUserConfirmUploading);
    KeychainStorage::setShared(std::make_shared<KeychainStorage>(std::make_shared<InMemoryKeychain>()));

    int status = 1;
    {
        const std::unique_ptr<MainInterface> mainInterface = MainInterface::load(history);
        if (!mainInterface)
            return 1;
        mainInterface->delegate().didFinishLaunching();
        Scenario scenario(mainInterface->window(), QUrl::fromLocalFile(photo));
        QCoro::Task<int> task = [](Scenario& scenario, int& status) -> QCoro::Task<int> {
            status = co_await scenario.run();
            QGuiApplication::exit(status);
            co_return status;
        }(scenario, status);
        QGuiApplication::exec();
        // The interface takes its screens down before its window, and the window before the
        // engine that made their items.
    }
    backend.terminate();
    backend.waitForFinished(3000);
    return status;
}
