/*
 * Builds a controller's view from a QML file. The constructor keeps the URL, and takes ownership
 * of the view model when the model has no parent. setInitialProperty collects values in a map.
 * loadView, called by the base class when the view is first needed, passes that map plus the view
 * model to createQmlItem.
 */
#include "platform/QmlHostingController.h"

#include "platform/QmlViews.h"

#include <QQuickItem>

QmlHostingController::QmlHostingController(QUrl viewUrl, QObject* viewModel, QObject* parent)
    : PlatformViewController(parent)
    , m_viewUrl(std::move(viewUrl))
    , m_viewModel(viewModel)
{
    // A view model that already has a parent stays with it; the QPointer then becomes null if that
    // parent deletes it.
    if (viewModel && !viewModel->parent())
        viewModel->setParent(this);
}

QUrl QmlHostingController::viewUrl() const
{
    return m_viewUrl;
}

QObject* QmlHostingController::viewModel() const
{
    return m_viewModel;
}

void QmlHostingController::setInitialProperty(const QString& name, const QVariant& value)
{
    m_initialProperties.insert(name, value);
}

QQuickItem* QmlHostingController::loadView()
{
    QVariantMap properties = m_initialProperties;
    if (m_viewModel)
        properties.insert(QStringLiteral("viewModel"), QVariant::fromValue(m_viewModel.data()));
    return createQmlItem(m_viewUrl, properties);
}
