#pragma once

#include "platform/PlatformViewController.h"

#include <QUrl>
#include <QVariantMap>

// Hosts one declarative view: the item built from a QML file, handed its view model as the
// required property `viewModel`. The controller owns a view model that has no other owner.
class QmlHostingController : public PlatformViewController
{
    Q_OBJECT
public:
    QmlHostingController(QUrl viewUrl, QObject* viewModel, QObject* parent = nullptr);

    QUrl viewUrl() const;
    QObject* viewModel() const;
    // Another initial property of the view, set before the view is built.
    void setInitialProperty(const QString& name, const QVariant& value);

protected:
    QQuickItem* loadView() override;

private:
    QUrl m_viewUrl;
    QPointer<QObject> m_viewModel;
    QVariantMap m_initialProperties;
};
