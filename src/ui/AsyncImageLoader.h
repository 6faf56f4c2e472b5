#pragma once

#include "models/EncodedImage.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The load state of a remote image view. A picture already in the image cache is taken at
// creation; otherwise it is read off the UI thread when the view comes on screen. A read that
// is running when the view goes away still completes and fills the cache.
class AsyncImageLoader : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QVariant url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString state READ stateName NOTIFY stateChanged)
    Q_PROPERTY(EncodedImage image READ image NOTIFY stateChanged)

public:
    enum class ImageState { image, empty, loading, failed };

    explicit AsyncImageLoader(QObject* parent = nullptr);

    QVariant url() const { return m_url; }
    void setUrl(const QVariant& url);
    ImageState imageState() const { return m_state; }
    QString stateName() const;
    EncodedImage image() const { return m_image; }

    // The view came on screen: load unless a picture is shown or a load is running.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void loadImage();

    void classBegin() override { }
    void componentComplete() override;

    // Only the application's own resources and web addresses that keep to the endpoint rule
    // (https, or http on loopback) are read.
    static bool isLoadable(const QUrl& url);

signals:
    void urlChanged();
    void stateChanged();

private:
    std::optional<QUrl> parsedUrl() const;
    void setState(ImageState state, EncodedImage image = {});

    QVariant m_url;
    ImageState m_state = ImageState::empty;
    EncodedImage m_image;
};
