#pragma once

#include "platform/RemoteConfigSource.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches a JSON object of key -> text with GET from one URL. Fetched and activated values
// are kept apart; the activated ones are written to a file and read back at the next launch.
class HttpRemoteConfig : public QObject, public RemoteConfigSource
{
    Q_OBJECT
public:
    // No endpoint: every fetch fails with a clear error.
    HttpRemoteConfig(std::optional<QUrl> endpoint, QString activatedFile, QObject* parent = nullptr);

    // The application's instance: endpoint "remoteConfigURL" of the settings, file under
    // the application data folder.
    static std::shared_ptr<HttpRemoteConfig> makeDefault();

    void setConfigSettings(const RemoteConfigSettings& settings) override;
    void setDefaults(const QString& fileName) override;
    void fetch(FetchCompletion completion) override;
    void activate() override;
    QString activatedValue(const QString& key) const override;
    QString defaultValue(const QString& key) const override;
    RemoteConfigFetchStatus lastFetchStatus() const override { return m_lastStatus; }

private:
    void finishFetch(QNetworkReply* reply, bool timedOut, const FetchCompletion& completion);
    void complete(RemoteConfigFetchStatus status, std::optional<QString> error, const FetchCompletion& completion);
    void loadActivated();
    void saveActivated() const;

    std::optional<QUrl> m_endpoint;
    QString m_activatedFile;
    RemoteConfigSettings m_settings;
    QNetworkAccessManager* m_network;
    QHash<QString, QString> m_defaults;
    std::optional<QHash<QString, QString>> m_fetched;
    QHash<QString, QString> m_activated;
    RemoteConfigFetchStatus m_lastStatus = RemoteConfigFetchStatus::noFetchYet;
    QDateTime m_lastFetchStart;
};
