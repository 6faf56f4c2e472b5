#pragma once

#include "navigation/ViewController.h"
#include "platform/QmlHostingController.h"

// Hosts one screen's view edge to edge under a hidden navigation bar: every screen draws its
// own bar.
class HostingController : public ViewController
{
    Q_OBJECT
public:
    HostingController(const QUrl& rootView, QObject* viewModel, const QString& title, QObject* parent = nullptr);
    // Controllers are built in code; an archived one is a fault.
    explicit HostingController(const Coder& coder);

    QmlHostingController* controller() const;
    QObject* viewModel() const;
    // The hosted view, built with the controller's view.
    QQuickItem* hostedView();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QmlHostingController* m_controller = nullptr;
};
