#pragma once

#include "platform/PlatformViewController.h"

#include <QUrl>

// Hosts one declarative view: the item built from a QML file, handed its view model as the
// required property `viewModel`. The controller owns a view model that has no other owner.
class QmlHostingController : public PlatformViewController
{
    Q_OBJECT
public:
    QmlHostingController(QUrl viewUrl, QObject* viewModel, QObject* parent = nullptr);

    QUrl viewUrl() const;
    QObject* viewModel() const;

protected:
    QQuickItem* loadView() override;

private:
    QUrl m_viewUrl;
    QPointer<QObject> m_viewModel;
};
