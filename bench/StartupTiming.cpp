// Time from process start to the first root installed, with the stand-in backend on loopback.
// Run without arguments: starts the stand-in backend, launches itself several times as the
// application (offscreen) and prints each run and the median.

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "platform/UserDefaults.h"
#include "services/Storage.h"
#include "support/doubles/InMemoryUserDefaults.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "QuendraQmlPlugins.h"

namespace
{

constexpr int runs = 7;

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

int measureOnce(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    Storage::shared().setUserDefaults(std::make_shared<InMemoryUserDefaults>());
    Storage::shared().storeValue(true, StorageKey::isOnboardingViewed);

    const std::unique_ptr<MainInterface> mainInterface = MainInterface::load();
    if (!mainInterface)
        return 1;
    AppDelegate& delegate = mainInterface->delegate();
    QObject::connect(&delegate, &AppDelegate::rootInstalled, &application, [&] {
        std::printf("%.3f %.3f\n", secondsSinceProcessStart(), double(sinceMain.nsecsElapsed()) / 1e9);
        QGuiApplication::exit(0);
    });
    delegate.didFinishLaunching();
    return QGuiApplication::exec();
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

    std::vector<double> fromStart;
    std::vector<double> fromMain;
    for (int run = 0; run < runs; ++run) {
        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUENDRA_BACKEND_URL"), base);
        environment.insert(QStringLiteral("QUENDRA_REMOTE_CONFIG_URL"), base + QStringLiteral("/remote-config"));
        environment.insert(QStringLiteral("QUENDRA_ANALYTICS_URL"), base + QStringLiteral("/analytics"));
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::SeparateChannels);
        app.start(self, { QStringLiteral("--measure") });
        if (!app.waitForFinished(30000) || app.exitCode() != 0)
            return 1;
        const QList<QByteArray> lines = app.readAllStandardOutput().trimmed().split('\n');
        const QList<QByteArray> values = lines.last().split(' ');
        fromStart.push_back(values.value(0).toDouble());
        fromMain.push_back(values.value(1).toDouble());
        std::printf("run %d: %.0f ms from process start, %.1f ms from main\n", run + 1, fromStart.back() * 1000,
            fromMain.back() * 1000);
    }
    backend.terminate();
    backend.waitForFinished(3000);
    std::sort(fromStart.begin(), fromStart.end());
    std::sort(fromMain.begin(), fromMain.end());
    std::printf("median: %.0f ms from process start to the first root, %.1f ms from main\n", fromStart[runs / 2] * 1000,
        fromMain[runs / 2] * 1000);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1 && QByteArray(argv[1]) == "--measure")
        return measureOnce(argc, argv);
    QCoreApplication application(argc, argv);
    return runAll(QCoreApplication::applicationFilePath());
}
