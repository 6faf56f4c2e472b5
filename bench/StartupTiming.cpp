// Start-up against the stand-in backend on loopback: a returning user's process start to the
// home page on screen, and a first launch's last onboarding "Continue" to the main frame sliding
// in. Run without arguments: starts the stand-in backend, launches itself several times as the
// application (offscreen unless QT_QPA_PLATFORM says otherwise) and prints each run and the
// medians beside the targets.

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
#include <QQuickWindow>
#include <QStandardPaths>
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

// The first frame the window shows after `action`, as a time on `clock`, in seconds. The
// frame may be swapped on the render thread.
void stampNextFrame(QQuickWindow* window, const QElapsedTimer& clock, const std::function<void(double)>& done)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    auto stamped = std::make_shared<std::atomic_bool>(false);
    *connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&clock, done, stamped, window] {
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
        stampNextFrame(mainWindow, sinceMain, [&](double shownAt) {
            std::printf("%.3f %.3f %.3f\n", startOffset + rootAt, startOffset + shownAt, shownAt);
            QGuiApplication::exit(0);
        });
    });
    delegate.didFinishLaunching();
    return QGuiApplication::exec();
}

// A first launch: the last onboarding page's "Continue" to the first frame of the main frame
// sliding in. Prints that time in seconds.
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
            stampNextFrame(mainWindow, sinceTap, [](double seconds) {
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
    installServices();
    Storage::setShared(std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>()));
    Storage::shared()->storeValue(!onboarding, StorageKey::isOnboardingViewed);

    const std::unique_ptr<MainInterface> mainInterface = MainInterface::load();
    if (!mainInterface)
        return 1;
    Window& window = mainInterface->window();
    AppDelegate& delegate = mainInterface->delegate();
    QQuickWindow* mainWindow = window.quickWindow();
    return onboarding ? measureOnboarding(mainWindow, delegate, window)
                      : measureReturning(mainWindow, delegate, sinceMain);
}

// Runs this program as the application with `mode`, and returns the numbers of its last line.
std::optional<QList<double>> runMeasured(const QString& self, const QString& base, const QString& mode)
{
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUENDRA_BACKEND_URL"), base);
    environment.insert(QStringLiteral("QUENDRA_REMOTE_CONFIG_URL"), base + QStringLiteral("/remote-config"));
    environment.insert(QStringLiteral("QUENDRA_ANALYTICS_URL"), base + QStringLiteral("/analytics"));
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::SeparateChannels);
    app.start(self, { mode });
    if (!app.waitForFinished(30000) || app.exitCode() != 0)
        return std::nullopt;
    QList<double> values;
    for (const QByteArray& value : app.readAllStandardOutput().trimmed().split('\n').last().split(' '))
        values.append(value.toDouble() * 1000);
    return values;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

int runAll(const QString& self)
{
    QProcess backend;
    backend.start(QStringLiteral(QUENDRA_STANDIN_BACKEND), { QStringLiteral("--port"), QStringLiteral("0") });
    if (!backend.waitForReadyRead(5000))
        return 1;
    const QByteArray banner = backend.readLine().trimmed();
    const QString base = QString::fromUtf8(banner.mid(banner.lastIndexOf(' ') + 1));
    std::printf("Stand-in backend at %s\n", qPrintable(base));

    std::vector<double> toRoot;
    std::vector<double> toHome;
    std::vector<double> homeFromMain;
    std::vector<double> tapToSlide;
    for (int run = 1; run <= runs; ++run) {
        const auto returning = runMeasured(self, base, QStringLiteral("--returning"));
        const auto onboarding = runMeasured(self, base, QStringLiteral("--onboarding"));
        if (!returning || returning->size() < 3 || !onboarding || onboarding->isEmpty())
            return 1;
        toRoot.push_back(returning->at(0));
        toHome.push_back(returning->at(1));
        homeFromMain.push_back(returning->at(2));
        tapToSlide.push_back(onboarding->at(0));
        std::printf("run %d: returning user: root %.0f ms, home on screen %.0f ms from process start (%.0f ms from "
                    "main); last onboarding tap to the slide's first frame %.0f ms\n",
            run, toRoot.back(), toHome.back(), homeFromMain.back(), tapToSlide.back());
    }
    backend.terminate();
    backend.waitForFinished(3000);
    std::printf("median: returning user, process start to the home page on screen %.0f ms (target <= 600 ms; root "
                "installed at %.0f ms)\n",
        median(toHome), median(toRoot));
    std::printf("median: last onboarding \"Continue\" to the home page sliding in %.0f ms (target <= 100 ms)\n",
        median(tapToSlide));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "--returning" || mode == "--onboarding")
        return measureOnce(argc, argv, mode == "--onboarding");
    QCoreApplication application(argc, argv);
    return runAll(QCoreApplication::applicationFilePath());
}
