// The history grid over 500 results of 12-megapixel JPEGs: the time to open the screen, the
// longest stall of the UI thread while scrolling from the top to the end and back, the peak
// resident memory from the opening on, and what the grid made on the way. A stall is the
// wall-clock gap between two turns of the UI thread's event loop, metered every millisecond
// (longest_stall_ms); longest_busy_ms is the CPU time the thread itself spent in its longest
// gap, which a busy machine does not inflate. The floor is the same grid of plain rectangles
// scrolled the same way in the same run: what the window, the X server and the renderer cost
// without the cells. Qt 6.4's GridView makes a delegate for each result scrolled in
// (delegates_made, _destroyed; _pooled and _reused stay 0 even with reuseItems); the history's
// cells are lent to those delegates and kept (cells_made, cells_reused). Run under xvfb-run
// with the OpenGL scene graph, as users have (QT_QPA_PLATFORM=xcb QSG_RHI_BACKEND=opengl
// LIBGL_ALWAYS_SOFTWARE=1): xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/history_grid_bench
#include "ProcessFigures.h"
#include "TwoCoreRun.h"
#include "app/InstalledServices.h"
#include "platform/Haptics.h"
#include "platform/PhotoAlbum.h"
#include "screens/history/HistoryViewModel.h"
#include "services/DataBase.h"
#include "services/HistoryStore.h"
#include "services/PopupPresenter.h"
#include "services/Storage.h"
#include "ui/AssetCatalogue.h"
#include "ui/Fonts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <unistd.h>

#include "QuendraQmlPlugins.h"

namespace
{

constexpr int resultCount = 500;
// Distinct pictures; the other results are hard links to them, to spare the disk.
constexpr int distinctPictures = 8;
// A step a frame: at 60 frames a second a brisk fling of 4800 points a second. The run does not
// wait for the display's pace but draws each frame as soon as the last is shown, which scrolls
// faster and asks more pictures of the decoders than a fling would.
constexpr double scrollStepPoints = 80;

const QUrl historyView { QStringLiteral("qrc:/qt/qml/Quendra/Screens/History/HistoryView.qml") };
// The history the screen shows, in the benchmark's own data folder; set once main has made it.
const DataBase* shownHistory = nullptr;

QImage twelveMegapixelPhoto(int seed)
{
    QImage image(4000, 3000, QImage::Format_RGB32);
    QRandomGenerator random(static_cast<quint32>(seed));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = static_cast<int>(random.bounded(24));
            line[x] = qRgb((x / 16 + seed * 40 + noise) & 0xff, (y / 12 + noise) & 0xff, ((x + y) / 24 + noise) & 0xff);
        }
    }
    return image;
}

QString fillHistory(const DataBase& history)
{
    const QString documents = history.folder().documents();
    QDir().mkpath(documents);
    QStringList pictures;
    for (int index = 0; index < distinctPictures; ++index) {
        pictures.append(documents + QStringLiteral("/picture-%1.jpg").arg(index));
        twelveMegapixelPhoto(index).save(pictures.last(), "JPEG", 80);
    }
    const auto database = history.open();
    DataBase::update(
        [&] {
            for (int index = 0; index < resultCount; ++index) {
                auto object = HistoryObject::make();
                object.fileName = object.id.toUpper();
                object.date = object.date.addSecs(-index);
                const QString target = *history.folder().resultFilePath(object.fileName);
                const QString source = pictures.at(index % distinctPictures);
                if (::link(qPrintable(source), qPrintable(target)) != 0)
                    QFile::copy(source, target);
                database->add(object);
            }
        },
        nullptr, *database);
    return pictures.first();
}

// Starts the peak that peakResidentBytes() reads afresh.
void resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Measures the longest time the UI thread went without running its event loop.
class StallWatch : public QObject
{
public:
    StallWatch()
    {
        m_tick.setTimerType(Qt::PreciseTimer);
        m_tick.setInterval(1);
        connect(&m_tick, &QTimer::timeout, this, [this] {
            const qint64 gap = m_sinceTick.restart();
            const double busy = threadCpuMilliseconds() - m_cpuAtTick;
            m_cpuAtTick += busy;
            m_longest = std::max(m_longest, gap);
            m_longestBusy = std::max(m_longestBusy, busy);
            m_over50 += gap > 50 ? 1 : 0;
            m_over17 += gap > 17 ? 1 : 0;
        });
    }
    void start()
    {
        m_longest = 0;
        m_longestBusy = 0;
        m_cpuAtTick = threadCpuMilliseconds();
        m_over50 = 0;
        m_over17 = 0;
        m_sinceTick.start();
        m_tick.start();
    }
    void stop() { m_tick.stop(); }
    double longestMilliseconds() const { return double(m_longest); }
    // The most CPU time the UI thread spent between two turns of its event loop: the stall
    // without the time another process held the core.
    double longestBusyMilliseconds() const { return m_longestBusy; }
    int stallsOver50Milliseconds() const { return m_over50; }
    int stallsOverAFrame() const { return m_over17; }

private:
    QTimer m_tick;
    QElapsedTimer m_sinceTick;
    static double threadCpuMilliseconds()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    }

    qint64 m_longest = 0;
    double m_longestBusy = 0;
    double m_cpuAtTick = 0;
    int m_over50 = 0;
    int m_over17 = 0;
};

// Counts calls of its slot: how often a signal was emitted.
class Tally : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public slots:
    void add() { ++count; }
};

// Counts the delegates a view makes, destroys, pools and reuses, and the history cells shown
// in them: a cell seen again in another delegate is a reused one.
class DelegateCount
{
public:
    explicit DelegateCount(QQuickItem* content)
        : m_content(content)
    {
        look();
    }
    ~DelegateCount()
    {
        for (QObject* item : std::as_const(m_seen) + std::as_const(m_cells))
            QObject::disconnect(item, &QObject::destroyed, nullptr, nullptr);
    }
    void look()
    {
        for (QQuickItem* item : m_content->childItems()) {
            if (m_seen.contains(item))
                continue;
            m_seen.insert(item);
            ++m_made;
            forget(item, m_seen, &m_destroyed);
            countViewSignals(item);
            for (QQuickItem* child : item->childItems()) {
                if (child->objectName().startsWith(QStringLiteral("cell_")))
                    lookAtCell(child);
            }
        }
    }
    int made() const { return m_made; }
    int destroyed() const { return m_destroyed; }
    int pooled() const { return m_pooled.count; }
    int reused() const { return m_reused.count; }
    int cellsMade() const { return m_cellsMade; }
    int cellsReused() const { return m_cellsReused; }

private:
    static void forget(QObject* object, QSet<QObject*>& set, int* destroyed)
    {
        QObject::connect(object, &QObject::destroyed, [&set, object, destroyed] {
            set.remove(object);
            if (destroyed)
                ++*destroyed;
        });
    }
    // The view's attached object (GridView.onPooled, .onReused) is a child of the delegate.
    void countViewSignals(QQuickItem* item)
    {
        for (QObject* child : item->children()) {
            const QMetaObject* meta = child->metaObject();
            const int pooled = meta->indexOfSignal("pooled()");
            const int reused = meta->indexOfSignal("reused()");
            if (pooled < 0 || reused < 0)
                continue;
            const int add = m_pooled.metaObject()->indexOfSlot("add()");
            QObject::connect(child, meta->method(pooled), &m_pooled, m_pooled.metaObject()->method(add));
            QObject::connect(child, meta->method(reused), &m_reused, m_reused.metaObject()->method(add));
        }
    }
    void lookAtCell(QQuickItem* cell)
    {
        if (m_cells.contains(cell)) {
            ++m_cellsReused;
            return;
        }
        m_cells.insert(cell);
        ++m_cellsMade;
        forget(cell, m_cells, nullptr);
    }

    QQuickItem* m_content;
    QSet<QObject*> m_seen;
    QSet<QObject*> m_cells;
    Tally m_pooled;
    Tally m_reused;
    int m_made = 0;
    int m_destroyed = 0;
    int m_cellsMade = 0;
    int m_cellsReused = 0;
};

struct Screen {
    QQmlEngine engine;
    QQuickWindow window;
    HistoryViewModel* model = nullptr;
    QQuickItem* view = nullptr;
};

Screen* screen = nullptr;
QString samplePicture;

// Runs an event loop until `done` holds. A real loop, not processEvents(): items that the
// grid releases with deleteLater() are only deleted by a running loop, as in the application.
void spinUntil(const std::function<bool()>& done)
{
    if (done())
        return;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    loop.exec();
}

// Asks for frames until `frames` more have been shown.
void waitFrames(int frames)
{
    int swapped = 0;
    // Swaps are reported from the render thread when there is one; counted on this one.
    auto connection = QObject::connect(&screen->window, &QQuickWindow::frameSwapped, &screen->window, [&] {
        if (++swapped < frames)
            screen->window.update();
    });
    screen->window.update();
    spinUntil([&] { return swapped >= frames; });
    QObject::disconnect(connection);
}

void openScreen()
{
    screen->model = new HistoryViewModel({ std::make_shared<DatabaseHistoryStore>(*shownHistory), Storage::shared(),
        Haptics::shared(), PhotoAlbum::shared(), std::make_shared<PopupToastPresenter>() });
    QQmlComponent component(&screen->engine, historyView);
    auto* object = component.createWithInitialProperties(
        { { QStringLiteral("viewModel"), QVariant::fromValue(screen->model) } });
    screen->view = qobject_cast<QQuickItem*>(object);
    screen->view->setParentItem(screen->window.contentItem());
    screen->view->setSize(screen->window.size());
}

void closeScreen()
{
    delete screen->view;
    delete screen->model;
    screen->view = nullptr;
    screen->model = nullptr;
}

// From the view model's making (the database read) to the first frame that shows the grid;
// the pictures arrive later. The process has shown the screen once before, as the running
// application has loaded the views' modules by the time the history is opened.
void OpenHistoryOf500(benchmark::State& state)
{
    for (auto _ : state) {
        state.counters["rss_before_MiB"] = double(residentBytes()) / (1024 * 1024);
        resetPeakResident();
        QElapsedTimer opening;
        opening.start();
        openScreen();
        waitFrames(1);
        state.SetIterationTime(double(opening.nsecsElapsed()) / 1e9);
        spinUntil([] { return screen->model->pictures()->cachedBytes() > 0; });
        state.counters["first_picture_ms"] = double(opening.nsecsElapsed()) / 1e6;
        state.counters["rss_open_MiB"] = double(residentBytes()) / (1024 * 1024);
    }
}
BENCHMARK(OpenHistoryOf500)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Scrolls `grid` one step a frame from the top to the end and back, reporting the stalls and
// what the grid made on the way.
void scrollTopToEndAndBack(QQuickItem* grid, benchmark::State& state)
{
    StallWatch watch;
    const double top = -grid->property("topMargin").toDouble();
    const double end
        = grid->property("contentHeight").toDouble() - grid->height() + grid->property("bottomMargin").toDouble();
    DelegateCount delegates(grid->property("contentItem").value<QQuickItem*>());
    watch.start();
    for (const double direction : { 1.0, -1.0 }) {
        double y = direction > 0 ? top : end;
        while (direction > 0 ? y < end : y > top) {
            y = std::clamp(y + direction * scrollStepPoints, top, end);
            grid->setProperty("contentY", y);
            waitFrames(1);
            delegates.look();
        }
    }
    watch.stop();
    state.counters["delegates_made"] = delegates.made();
    state.counters["delegates_destroyed"] = delegates.destroyed();
    state.counters["delegates_pooled"] = delegates.pooled();
    state.counters["delegates_reused"] = delegates.reused();
    state.counters["cells_made"] = delegates.cellsMade();
    state.counters["cells_reused"] = delegates.cellsReused();
    state.counters["longest_stall_ms"] = watch.longestMilliseconds();
    state.counters["longest_busy_ms"] = watch.longestBusyMilliseconds();
    state.counters["stalls_over_50ms"] = watch.stallsOver50Milliseconds();
    state.counters["stalls_over_17ms"] = watch.stallsOverAFrame();
}

// The history grid; the time is the whole run.
void ScrollTopToEndAndBack(benchmark::State& state)
{
    if (!screen->view) {
        openScreen();
        waitFrames(10);
    }
    auto* grid = screen->view->findChild<QQuickItem*>(QStringLiteral("grid"));
    for (auto _ : state) {
        scrollTopToEndAndBack(grid, state);
        state.counters["target_stall_ms"] = 33;
        state.counters["peak_rss_MiB"] = double(peakResidentBytes()) / (1024 * 1024);
        state.counters["cached_pictures_MiB"] = double(screen->model->pictures()->cachedBytes()) / (1024 * 1024);
    }
}
BENCHMARK(ScrollTopToEndAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

// The floor: the same grid over 500 plain rounded rectangles, alone in the same window.
void ScrollPlainGridTopToEndAndBack(benchmark::State& state)
{
    closeScreen();
    QQmlComponent component(&screen->engine);
    component.setData(R"(
        import QtQuick
        GridView {
            x: 12
            width: 366
            cellWidth: width / 2
            cellHeight: 312
            topMargin: 60
            bottomMargin: 4
            cacheBuffer: 600
            // Asked for, to show that Qt 6.4's GridView does not pool its delegates.
            reuseItems: true
            model: 500
            delegate: Item {
                width: GridView.view.cellWidth
                height: GridView.view.cellHeight
                Rectangle { x: 4; width: parent.width - 8; height: 300; radius: 20; color: "#3a3a44" }
            }
        })",
        QUrl());
    std::unique_ptr<QQuickItem> grid(qobject_cast<QQuickItem*>(component.create()));
    grid->setParentItem(screen->window.contentItem());
    grid->setHeight(screen->window.height());
    waitFrames(10);
    for (auto _ : state)
        scrollTopToEndAndBack(grid.get(), state);
}
BENCHMARK(ScrollPlainGridTopToEndAndBack)->Iterations(1)->Unit(benchmark::kMillisecond);

// For comparison: what one cell cost the UI thread when it decoded its full JPEG there.
void FullSizeDecodeOfOneResult(benchmark::State& state)
{
    for (auto _ : state) {
        QImage image = QImageReader(samplePicture).read();
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(FullSizeDecodeOfOneResult)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    if (!runOnTwoPinnedCoresFirst(argv))
        return 1;
    QStandardPaths::setTestModeEnabled(true);
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    const DataBase history(DataFolder(folder.path()));
    installServices(history);
    shownHistory = &history;
    samplePicture = fillHistory(history);

    Screen shown;
    screen = &shown;
    shown.engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    loadApplicationFonts();
    registerAssetImageProvider(shown.engine);
    shown.window.resize(390, 844);
    shown.window.show();
    waitFrames(2);
    openScreen();
    waitFrames(10);
    closeScreen();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    closeScreen();
    return 0;
}

#include "HistoryGridBench.moc"
