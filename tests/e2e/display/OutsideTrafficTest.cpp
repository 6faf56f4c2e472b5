#include "e2e/AppFixture.h"

#include "services/API.h"
#include "services/Cache.h"
#include "services/CatalogueStore.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTcpServer>

#include <mutex>

namespace
{

// Records every host other than loopback that the process's network layer is asked to reach
// (Qt reaches loopback without asking), and sends it to a proxy on loopback that nothing
// serves, so that no request leaves the machine.
class RecordingProxyFactory : public QNetworkProxyFactory
{
public:
    explicit RecordingProxyFactory(quint16 closedPort)
        : m_closedPort(closedPort)
    {
    }

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        const std::lock_guard lock(m_mutex);
        m_hosts.insert(query.peerHostName());
        return { QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), m_closedPort) };
    }

    QSet<QString> hosts() const
    {
        const std::lock_guard lock(m_mutex);
        return m_hosts;
    }

private:
    quint16 m_closedPort;
    mutable std::mutex m_mutex;
    QSet<QString> m_hosts;
};

quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The shown items named `name` under `root`.
int countShown(QQuickItem* root, const QString& name)
{
    int count = 0;
    for (QQuickItem* child : root->childItems())
        count += countShown(child, name);
    if (root->objectName() != name)
        return count;
    for (const QQuickItem* node = root; node; node = node->parentItem()) {
        if (!node->isVisible() || node->opacity() <= 0)
            return count;
    }
    return count + 1;
}

// A returning user without a stored catalogue whose catalogue request fails: the home page
// shows the packaged catalogue.
class PackagedCatalogue : public AppFixture
{
protected:
    void interfaceShown() override
    {
        CatalogueStore::setShared(std::make_shared<CatalogueStore>());
        Cache::shared()->cache.clear();
        backend.answerNextWith("drop");
        // Owned by Qt from here on.
        m_proxies = new RecordingProxyFactory(closedLoopbackPort());
        QNetworkProxyFactory::setApplicationProxyFactory(m_proxies);
    }

    void TearDown() override
    {
        AppFixture::TearDown();
        QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
        CatalogueStore::setShared(std::make_shared<CatalogueStore>());
    }

    RecordingProxyFactory* m_proxies = nullptr;
};

} // namespace

TEST_F(PackagedCatalogue, ItsPicturesComeFromTheConfiguredBackendAlone)
{
    ASSERT_NE(m_proxies, nullptr);
    const auto shownPictures = [this] { return countShown(quickWindow()->contentItem(), QStringLiteral("picture")); };
    EXPECT_TRUE(waitFor([&] { return shownPictures() >= 3; }, 20000))
        << "only " << shownPictures() << " catalogue pictures show";
    EXPECT_EQ(countShown(quickWindow()->contentItem(), QStringLiteral("reloadButton")), 0)
        << "some catalogue pictures failed to load";
    // Every picture shown was downloaded, and from the configured backend.
    const QList<QUrl> downloaded = Cache::shared()->cache.keys();
    EXPECT_GE(downloaded.size(), 3);
    for (const QUrl& picture : downloaded)
        EXPECT_TRUE(picture.toString().startsWith(backend.url(QStringLiteral("/images/"))))
            << picture.toString().toStdString();
    // Qt reaches loopback without asking the factory: any host it was asked about is elsewhere.
    const QSet<QString> elsewhere = m_proxies->hosts();
    EXPECT_TRUE(elsewhere.isEmpty()) << "requests went to "
                                     << QStringList(elsewhere.cbegin(), elsewhere.cend()).join(u' ').toStdString();
}
