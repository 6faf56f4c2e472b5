// A style generation of a 4032 × 3024 photo against the stand-in backend answering after 2 s,
// from the tap on "Generate" to the preview shown: the longest stall of the main thread's event
// loop (how late a 16 ms timer fires) and the process's peak resident memory. Three runs.

#include "app/AppDelegate.h"
#include "app/Launch.h"
#include "navigation/HostingController.h"
#include "platform/ImagePickerController.h"
#include "platform/Keychain.h"
#include "platform/NavigationController.h"
#include "platform/UserDefaults.h"
#include "screens/imagepicker/ImagePickerRouter.h"
#include "screens/imagepicker/ImagePickerViewModel.h"
#include "screens/preview/ImagePreviewViewModel.h"
#include "services/DocumentsFolder.h"
#include "services/KeychainStorage.h"
#include "services/Storage.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>

#include <sys/prctl.h>

#include "QuendraQmlPlugins.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/InMemoryUserDefaults.h"

namespace
{

constexpr int runs = 3;
constexpr int tickMs = 16;

class FrameRouter : public Router
{
public:
    using Router::Router;
};

// Peak resident memory of this process so far, in MB.
double peakResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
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

bool spinUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The longest lateness of a 16 ms timer while it runs.
class StallMeter
{
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(tickMs);
        QObject::connect(
            &m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart() - tickMs); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QTemporaryDir data;
    setApplicationDataFolder(data.path());

    QProcess backend;
    backend.setProgram(QStringLiteral(QUENDRA_STANDIN_BACKEND));
    backend.setArguments(
        { QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--delay-ms"), QStringLiteral("2000") });
    backend.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    backend.start();
    if (!backend.waitForReadyRead(10000))
        return 1;
    const QByteArray line = backend.readLine().trimmed();
    const QByteArray base = "http://127.0.0.1:" + line.mid(line.lastIndexOf(':') + 1);
    qputenv("QUENDRA_BACKEND_URL", base);
    qputenv("QUENDRA_REMOTE_CONFIG_URL", base + "/remote-config");
    qputenv("QUENDRA_ANALYTICS_URL", base + "/analytics");

    Storage::shared().setUserDefaults(std::make_shared<InMemoryUserDefaults>());
    Storage::shared().storeValue(true, StorageKey::isOnboardingViewed);
    Storage::shared().storeValue(true, StorageKey::isUserConfirmUploading);
    KeychainStorage::shared().setKeychain(std::make_shared<InMemoryKeychain>());

    const std::unique_ptr<MainInterface> mainInterface = MainInterface::load();
    if (!mainInterface)
        return 1;
    Window& window = mainInterface->window();
    mainInterface->delegate().didFinishLaunching();
    auto navigation = [&] { return qobject_cast<NavigationController*>(window.rootViewController()); };
    if (!spinUntil([&] { return navigation() && window.snapshotView() == nullptr; }, 20000))
        return 1;

    auto payload = std::make_shared<GeneratorPayload>();
    pushImagePicker(FrameRouter(navigation()->viewControllers().constFirst()), payload);
    spinUntil([&] { return !navigation()->isTransitioning(); }, 3000);
    auto* screen = qobject_cast<ImagePickerViewModel*>(
        qobject_cast<HostingController*>(navigation()->topViewController())->viewModel());
    screen->chooseFromGallery();
    auto* picker = qobject_cast<ImagePickerController*>(navigation()->topViewController()->presentedViewController());
    picker->pickImage(cameraPhoto());
    if (!spinUntil([&] { return screen->hasImage(); }, 10000))
        return 1;
    spinUntil([] { return false; }, 500);

    std::printf("run  tap-to-preview(ms)  longest-stall(ms)\n");
    StallMeter meter;
    qint64 worstStall = 0;
    for (int run = 1; run <= runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        meter.start();
        screen->generate();
        const bool shown = spinUntil(
            [&] {
                auto* top = qobject_cast<HostingController*>(navigation()->topViewController());
                return top && qobject_cast<ImagePreviewViewModel*>(top->viewModel())
                    && !navigation()->isTransitioning();
            },
            30000);
        const qint64 stall = meter.stop();
        if (!shown)
            return 1;
        worstStall = std::max(worstStall, stall);
        std::printf("%3d  %19lld  %17lld\n", run, clock.elapsed(), stall);
        navigation()->popViewController(false);
        spinUntil([&] { return !screen->isGenerating(); }, 5000);
    }
    std::printf("longest stall: %lld ms (target 50 ms); peak RSS: %.0f MB (target 300 MB)\n", worstStall,
        peakResidentMegabytes());
    backend.terminate();
    backend.waitForFinished(3000);
    return 0;
}
