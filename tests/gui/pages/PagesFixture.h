#pragma once

#include "support/FormBody.h"
#include "support/HistoryFolder.h"
#include "support/HttplibServer.h"
#include "support/QmlHarness.h"

#include "generation/GenerationSession.h"
#include "support/doubles/FakeRemoteConfigSource.h"
#include "ui/RootViewModel.h"

#include <QImage>
#include <QList>
#include <QMutex>
#include <QTemporaryDir>

#include <utility>

// One creation or try-on request as the backend saw it.
struct BackendRequest {
    std::string path;
    FormPairs form;

    QList<std::string> values(const std::string& key) const;
};

// An in-process backend on loopback that answers creation and try-on requests with a picture
// or, when told, with an error text. The application's backend URL points at it for the run.
class PagesBackend
{
public:
    static PagesBackend& shared();

    void answerWithError(std::string text);
    void answerWithImage();
    QList<BackendRequest> requests() const;
    void clear();

private:
    PagesBackend();

    HttplibServer m_server;
    mutable QMutex m_mutex;
    QList<BackendRequest> m_requests;
    std::string m_error;
};

// A page test: in-memory settings and secure store, a temporary history (one per process), the backend above,
// no popups left over, a main frame view model and the session the pages generate through.
class PageTest : public QmlViewTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Sets "app_config" to a configuration with this number of images; absent when 0.
    void configureImages(int numberOfImages);
    static int historyCount();
    // Shows the view `type` of the QML module `module` over `viewModel`; it is deleted at
    // tear-down, before the test's view model.
    QQuickItem* showView(const char* module, const char* type, QObject* viewModel);

    QQuickItem* view = nullptr;

    PagesBackend& backend = PagesBackend::shared();
    std::shared_ptr<FakeRemoteConfigSource> remoteConfig = std::make_shared<FakeRemoteConfigSource>();
    RootViewModel rootViewModel { Tab::create };
    GenerationSession session { HistoryFolder::history() };
};

QImage filledImage(int width, int height, QColor color);
QImage decodedBase64(const std::string& text);
// Writes a PNG into `folder` and returns its path.
QString writePng(const QString& folder, const QString& name, const QImage& image);

// What a screen reader reads as the item's name.
QString accessibleName(QQuickItem* item);
