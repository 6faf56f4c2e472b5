// Start-up against the stand-in backend on loopback: a returning user's process start to the
// home page on screen, with empty shader caches (a first launch) and with warm ones, beside a
// bare Qt Quick window's first frame in the same states; and a first launch's last onboarding
// "Continue" to the first frame with the home page on screen. Run without arguments: starts the
// stand-in backend, launches itself several times as the application (offscreen unless
// QT_QPA_PLATFORM says otherwise) and prints each run and the medians beside the targets.

#include "ProcessFigures.h"
#include "TwoCoreRun.h"

#include "app/AppDelegate.h"
#include "app/InstalledServices.h"
#include "app/Launch.h"
#include "navigation/HostingController.h"
#include "platform/UserDefaults.h"
#include "screens/onboarding/OnboardingViewModel.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

#include "QuendraQmlPlugins.h"

namespace
{

constexpr int runs = 5;

// Seconds since this process was started, from the kernel's process table (10 ms ticks).
double secondsSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray statLine = stat.readAll();
    // Fields after the command name, which is in parentheses; the start time is field 22.
    const QList<QByteArray> fields = statLine.mid(statLine.lastIndexOf(')') + 2).split(' ');
    const double startTicks = fields.value(19).toDouble();
    const double now = uptime.readAll().split(' ').value(0).toDouble();
    return now - startTicks / double(sysconf(_SC_CLK_TCK));
}

// The item named `name` in the visual tree under `item` (views belong to their controllers, so
// the tree of objects does not hold them).
const QQuickItem* itemNamed(const QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (const QQuickItem* child : item->childItems()) {
        if (const QQuickItem* found = itemNamed(child, name))
            return found;
    }
    return nullptr;
}

// Whether the home page is built, visible and at least partly inside the window.
bool homePageOnScreen(QQuickWindow* window)
{
    const QQuickItem* page = itemNamed(window->contentItem(), QStringLiteral("homePage"));
    if (!page || !page->isVisible() || !page->property("content").value<QQuickItem*>())
        return false;
    const QRectF onScreen = page->mapRectToScene(page->boundingRect()) & QRectF(QPointF(), window->size());
    return !onScreen.isEmpty();
}

// The first frame the window shows once `shown` holds, as a time on `clock`, in seconds. The scene is checked while it
// is handed to the renderer (the UI thread waits then), and the frame may be swapped on the render thread.
void stampFirstFrameShowing(QQuickWindow* window, const std::function<bool()>& shown, const QElapsedTimer& clock,
    const std::function<void(double)>& done)
{
    auto shownInFrame = std::make_shared<std::atomic_bool>(false);
    auto stamped = std::make_shared<std::atomic_bool>(false);
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [shown, shownInFrame] {
            if (!shownInFrame->load())
                shownInFrame->store(shown());
        },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&clock, done, shownInFrame, stamped, window] {
            // A still scene draws no more frames by itself.
            if (!shownInFrame->load()) {
                QMetaObject::invokeMethod(window, &QQuickWindow::update, Qt::QueuedConnection);
                return;
            }
            if (stamped->exchange(true))
                return;
            const double seconds = double(clock.nsecsElapsed()) / 1e9;
            QMetaObject::invokeMethod(
                window, [done, seconds] { done(seconds); }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window->update();
}

// A returning user: process start to the home page's first frame. Prints the seconds from
// process start and from main to the root installed and to that frame.
int measureReturning(QQuickWindow* mainWindow, AppDelegate& delegate, const QElapsedTimer& sinceMain)
{
    const double startOffset = secondsSinceProcessStart() - double(sinceMain.nsecsElapsed()) / 1e9;
    double rootAt = 0;
    QObject::connect(&delegate, &AppDelegate::rootInstalled, mainWindow, [&] {
        rootAt = double(sinceMain.nsecsElapsed()) / 1e9;
        stampFirstFrameShowing(
            mainWindow, [mainWindow] { return homePageOnScreen(mainWindow); }, sinceMain,
            [&](double shownAt) {
                std::printf("%.3f %.3f %.3f\n", startOffset + rootAt, startOffset + shownAt, shownAt);
                QGuiApplication::exit(0);
            });
    });
    delegate.didFinishLaunching();
    return QGuiApplication::exec();
}

// A first launch: the last onboarding page's "Continue" to the first frame with the home page on
// screen. Prints that time in seconds.
int measureOnboarding(QQuickWindow* mainWindow, AppDelegate& delegate, Window& window)
{
    delegate.didFinishLaunching();
    QTimer poll;
    QElapsedTimer sinceTap;
    QObject::connect(&poll, &QTimer::timeout, mainWindow, [&] {
        auto* onboarding = qobject_cast<HostingController*>(window.rootViewController());
        auto* viewModel = onboarding ? qobject_cast<OnboardingViewModel*>(onboarding->viewModel()) : nullptr;
        if (!viewModel)
            return;
        poll.stop();
        viewModel->setPage(int(viewModel->pages().size()) - 1);
        // The user reads the last page for a second before tapping.
        QTimer::singleShot(1000, mainWindow, [&, viewModel] {
            sinceTap.start();
            viewModel->continueTapped();
            stampFirstFrameShowing(
                mainWindow, [mainWindow] { return homePageOnScreen(mainWindow); }, sinceTap,
                [](double seconds) {
                    std::printf("%.3f\n", seconds);
                    QGuiApplication::exit(0);
                });
        });
    });
    poll.start(20);
    return QGuiApplication::exec();
}

int measureOnce(int argc, char* argv[], bool onboarding)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    const DataBase history(standardDataFolder());
    installServices(history);
    Storage::setShared(std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), history.folder()));
    Storage::shared()->storeValue(!onboarding, StorageKey::isOnboardingViewed);

    const std::unique_ptr<MainInterface> mainInterface = MainInterface::load(history);
    if (!mainInterface)
        return 1;
    Window& window = mainInterface->window();
    AppDelegate& delegate = mainInterface->delegate();
    QQuickWindow* mainWindow = window.quickWindow();
    return onboarding ? measureOnboarding(mainWindow, delegate, window)
                      : measureReturning(mainWindow, delegate, sinceMain);
}

// A bare Qt Quick window of the app's size, a rectangle and a line of text: process start to its
// first frame, in seconds.
int measureBareWindow(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QGuiApplication application(argc, argv);
    const double startOffset = secondsSinceProcessStart() - double(sinceMain.nsecsElapsed()) / 1e9;
    QQmlApplicationEngine engine;
    engine.loadData(bareWindowQml);
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window)
        return 1;
    stampFirstFrameShowing(
        window, [] { return true; }, sinceMain,
        [startOffset](double shownAt) {
            std::printf("%.3f\n", startOffset + shownAt);
            QGuiApplication::exit(0);
        });
    return QGuiApplication::exec();
}

// Where a launched process finds its shader caches: Qt's program binaries (under the cache
// folders, also those of test mode in the home folder) and Mesa's compiled shaders.
void pointShaderCachesAt(QProcessEnvironment& environment, const QString& folder)
{
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), folder + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("MESA_SHADER_CACHE_DIR"), folder + QStringLiteral("/mesa"));
    environment.remove(QStringLiteral("MESA_SHADER_CACHE_DISABLE"));
    environment.remove(QStringLiteral("QSG_RHI_DISABLE_DISK_CACHE"));
}

// Runs this program as the application with `mode`, and returns the numbers of its last line.
std::optional<QList<double>> runMeasured(
    const QString& self, const QString& base, const QString& mode, const QString& cacheFolder)
{
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENDRA_BACKEND_URL"), base);
    environment.insert(QStringLiteral("QUENDRA_REMOTE_CONFIG_URL"), base + QStringLiteral("/remote-config"));
    environment.insert(QStringLiteral("QUENDRA_ANALYTICS_URL"), base + QStringLiteral("/analytics"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    pointShaderCachesAt(environment, cacheFolder);
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start(self, { mode });
    if (!app.waitForFinished(30000) || app.exitCode() != 0) {
        std::fprintf(stderr, "%s %s failed:\n%s\n", qPrintable(self), qPrintable(mode),
            app.readAllStandardError().right(2000).constData());
        return std::nullopt;
    }
    QList<double> values;
    for (const QByteArray& value : app.readAllStandardOutput().trimmed().split('\n').last().split(' '))
        values.append(value.toDouble() * 1000);
    return values;
}

struct Series {
    std::vector<double> values;

    void add(double value) { values.push_back(value); }
    double median() const
    {
        std::vector<double> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

void printSeries(const char* what, const Series& series)
{
    std::printf("  %-58s median %5.0f ms (%.0f-%.0f)\n", what, series.median(), series.min(), series.max());
}

// A launch with empty shader caches, as on a first launch, and one with the caches a run before
// it filled; the app and a bare window each have caches of their own.
struct Launcher {
    QString self;
    QString base;
    QTemporaryDir warmApp;
    QTemporaryDir warmBare;

    std::optional<QList<double>> cold(const QString& mode) const
    {
        QTemporaryDir empty;
        return runMeasured(self, base, mode, empty.path());
    }
    std::optional<QList<double>> warm(const QString& mode) const
    {
        return runMeasured(self, base, mode, mode == bareMode ? warmBare.path() : warmApp.path());
    }
    static inline const QString bareMode = QStringLiteral("--bare");
};

int runAll(const QString& self)
{
    QProcess backend;
    backend.start(QStringLiteral(QUENDRA_STANDIN_BACKEND), { QStringLiteral("--port"), QStringLiteral("0") });
    if (!backend.waitForReadyRead(5000))
        return 1;
    const QByteArray banner = backend.readLine().trimmed();
    Launcher launch { self, QString::fromUtf8(banner.mid(banner.lastIndexOf(' ') + 1)), {}, {} };
    std::printf("Stand-in backend at %s\n", qPrintable(launch.base));

    const QString returning = QStringLiteral("--returning");
    // Fills the warm caches.
    if (!launch.warm(returning) || !launch.warm(Launcher::bareMode))
        return 1;
    Series toRoot, coldHome, warmHome, coldBare, warmBare, tapToHome;
    for (int run = 1; run <= runs; ++run) {
        const auto cold = launch.cold(returning);
        const auto warm = launch.warm(returning);
        const auto bareCold = launch.cold(Launcher::bareMode);
        const auto bareWarm = launch.warm(Launcher::bareMode);
        const auto onboarding = launch.warm(QStringLiteral("--onboarding"));
        if (!cold || cold->size() < 3 || !warm || warm->size() < 3 || !bareCold || !bareWarm || !onboarding)
            return 1;
        toRoot.add(warm->at(0));
        coldHome.add(cold->at(1));
        warmHome.add(warm->at(1));
        coldBare.add(bareCold->at(0));
        warmBare.add(bareWarm->at(0));
        tapToHome.add(onboarding->at(0));
        std::printf("run %d: home on screen cold %.0f ms, warm %.0f ms (root at %.0f ms); bare window cold %.0f ms, "
                    "warm %.0f ms; last onboarding tap to the home page on screen %.0f ms\n",
            run, coldHome.values.back(), warmHome.values.back(), toRoot.values.back(), coldBare.values.back(),
            warmBare.values.back(), tapToHome.values.back());
    }
    backend.terminate();
    backend.waitForFinished(3000);
    std::printf("%d runs, from process start:\n", runs);
    printSeries("returning user, home page on screen, cold shader caches", coldHome);
    printSeries("returning user, home page on screen, warm shader caches", warmHome);
    printSeries("returning user, root installed, warm shader caches", toRoot);
    printSeries("bare Qt Quick window, first frame, cold shader caches", coldBare);
    printSeries("bare Qt Quick window, first frame, warm shader caches", warmBare);
    std::printf("home page / bare window, cold: %.2f (target <= 1.5); warm: %.2f\n",
        coldHome.median() / coldBare.median(), warmHome.median() / warmBare.median());
    std::printf("returning user, home page on screen, warm: median %.0f ms (target <= 600 ms)\n", warmHome.median());
    printSeries("last onboarding \"Continue\" to the home page on screen", tapToHome);
    std::printf("  (target <= 100 ms)\n");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--returning" || mode == "--onboarding")
        return measureOnce(argc, argv, mode == "--onboarding");
    if (mode == "--bare")
        return measureBareWindow(argc, argv);
    if (!runOnTwoPinnedCoresFirst(argv))
        return 1;
    QCoreApplication application(argc, argv);
    return runAll(QCoreApplication::applicationFilePath());
}
