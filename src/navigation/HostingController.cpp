/*
 * Puts a QML-hosted screen inside a view controller. The hosting child is made at construction,
 * then added as a child and stretched over this controller's view when that view loads. The
 * navigation bar is hidden each time the screen appears. hostedView loads the view first, so the
 * item it returns is already parented.
 */
#include "navigation/HostingController.h"

#include "platform/QmlViews.h"

#include <QQuickItem>

HostingController::HostingController(const QUrl& rootView, QObject* viewModel, const QString& title, QObject* parent)
    : ViewController(parent)
    , m_controller(new QmlHostingController(rootView, viewModel, this))
{
    setTitle(title);
}

HostingController::HostingController(const Coder& coder)
    : ViewController(coder)
{
    // qFatal ends the process, so this constructor never yields a usable controller.
    qFatal("init(coder:) has not been implemented");
}

QmlHostingController* HostingController::controller() const
{
    return m_controller;
}

QObject* HostingController::viewModel() const
{
    return m_controller->viewModel();
}

QQuickItem* HostingController::hostedView()
{
    loadViewIfNeeded();
    return m_controller->view();
}

void HostingController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Containment order: add the child, put its view in place, then tell it that it moved to this
    // parent.
    addChildViewController(m_controller);
    QQuickItem* hosted = m_controller->view();
    hosted->setParentItem(view());
    fillParent(hosted);
    // The screen's keys reach its own view first.
    hosted->setFocus(true);
    m_controller->didMoveToParentViewController(this);
}

void HostingController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (auto* navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
}
