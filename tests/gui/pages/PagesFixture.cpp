/*
 * Provides the shared loopback backend and the per-test setup that page tests run on. PagesBackend
 * is one object per process: its constructor registers a single handler for both POST paths,
 * starts the server and exports the server's URL in an environment variable. Each request's form
 * is parsed outside the lock, then recorded under the mutex and answered with a body built from
 * the current error text. PageTest::SetUp clears that record and installs in-memory or fake shared
 * services before each test, and TearDown deletes the shown view before dismissing popups and
 * handing on to the base fixture.
 */
#include "PagesFixture.h"
#include "support/HistoryFolder.h"

#include "models/UploadEncoding.h"
#include "platform/IdleTimer.h"
#include "platform/Keychain.h"
#include "platform/UserDefaults.h"
#include "services/DataBase.h"
#include "services/HistoryDatabase.h"
#include "services/KeychainStorage.h"
#include "services/PopupPresenter.h"
#include "services/RemoteService.h"
#include "services/Storage.h"
#include "support/GenerationAnswers.h"
#include "support/doubles/InMemoryKeychain.h"
#include "support/doubles/InMemoryUserDefaults.h"
#include "support/doubles/PopupRecorder.h"

#include <QAccessible>
#include <QDir>

// Collects each value that formValues finds under the key, in its order, as std::string; the list
// is empty when it finds none.
QList<std::string> BackendRequest::values(const std::string& key) const
{
    QList<std::string> found;
    for (const auto& value : formValues(form, QByteArray::fromStdString(key)))
        found.append(value.toStdString());
    return found;
}

PagesBackend& PagesBackend::shared()
{
    // A function-local static is built on the first call only, so the server starts and the URL is
    // exported once however many fixtures ask for it.
    static PagesBackend backend;
    return backend;
}

PagesBackend::PagesBackend()
{
    const auto handler
        = [this](const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader) {
              // The body is read and parsed before the lock is taken, so a slow upload does not
              // hold up the test thread's calls to requests() or answerWithError().
              const FormPairs form = formPairs(wholeBody(reader));
              QMutexLocker lock(&m_mutex);
              m_requests.append({ request.path, form });
              // m_error is read under the same lock, so each answer follows the latest
              // answerWithError(), answerWithImage() or clear().
              response.set_content(generationAnswerBody(m_error), "application/json");
          };
    // Both paths share one handler; tests tell the two kinds of request apart by
    // BackendRequest::path.
    m_server.server().Post("/aicreate", handler);
    m_server.server().Post("/aiclothes", handler);
    m_server.start();
    // Read once per process, so it is set before anything asks for the configuration.
    qputenv("QUENDRA_BACKEND_URL", m_server.url(QString()).toUtf8());
}

void PagesBackend::answerWithError(std::string text)
{
    QMutexLocker lock(&m_mutex);
    m_error = std::move(text);
}

void PagesBackend::answerWithImage()
{
    // An empty error text is how the picture answer is requested, so clear() restores it too.
    answerWithError({});
}

QList<BackendRequest> PagesBackend::requests() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the lock, so the test can inspect it while the server thread
    // keeps appending.
    return m_requests;
}

void PagesBackend::clear()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
    m_error.clear();
}

void PageTest::SetUp()
{
    // The backend outlives every test, so requests and error text left by the previous test are
    // dropped here.
    backend.clear();
    Storage::setShared(
        std::make_shared<Storage>(std::make_shared<InMemoryUserDefaults>(), HistoryFolder::dataFolder()));
    KeychainStorage::setShared(std::make_shared<KeychainStorage>(std::make_shared<InMemoryKeychain>()));
    IdleTimer::setShared(std::make_shared<IdleTimer>(nullptr));
    RemoteService::setShared(remoteConfig);
    // Popups recorded by an earlier test would otherwise be counted in this one.
    clearShownPopups();
}

void PageTest::TearDown()
{
    // Deleted before the fixture's members are destroyed, so the view never outlives the view
    // model it is bound to; with no view shown this deletes null.
    delete view;
    PopupPresenter::dismiss();
    QmlViewTest::TearDown();
}

QQuickItem* PageTest::showView(const char* module, const char* type, QObject* viewModel)
{
    // For module "A.B" and type "Page" this loads "import QtQuick\nimport A.B\nPage {}" with
    // viewModel set as an initial property.
    view = harness.load(QByteArray("import QtQuick\nimport ") + module + "\n" + type + " {}",
        { { QStringLiteral("viewModel"), QVariant::fromValue(viewModel) } });
    return view;
}

void PageTest::configureImages(int numberOfImages)
{
    // Zero removes the key outright rather than writing a count of 0; 3 gives {"numberOfImages":
    // 3, "timeout": 30}.
    if (numberOfImages == 0)
        remoteConfig->activated.remove(QStringLiteral("app_config"));
    else
        remoteConfig->activated[QStringLiteral("app_config")]
            = QStringLiteral(R"({"numberOfImages": %1, "timeout": 30})").arg(numberOfImages);
}

int PageTest::historyCount()
{
    return static_cast<int>(HistoryFolder::history().open()->objectsNewestFirst().size());
}

QImage filledImage(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QImage decodedBase64(const std::string& text)
{
    // A null QImage comes back when the decoded bytes are not a readable image.
    return QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(text)));
}

QString writePng(const QString& folder, const QString& name, const QImage& image)
{
    const QString path = QDir(folder).filePath(name);
    image.save(path, "PNG");
    return path;
}

QString accessibleName(QQuickItem* item)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(item);
    // When the item has no accessible interface the name is an empty string.
    return accessible ? accessible->text(QAccessible::Name) : QString();
}
