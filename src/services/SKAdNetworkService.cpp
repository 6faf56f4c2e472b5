#include "services/SKAdNetworkService.h"

#include "services/Storage.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <iostream>

PostbackUpdate SKAdNetworkService::conversionValues(ConversionEvent event)
{
    switch (event) {
    case ConversionEvent::onboarding:
        return { 1, CoarseConversionValue::low, false };
    case ConversionEvent::generate:
        return { 4, CoarseConversionValue::medium, false };
    }
    return {};
}

QString SKAdNetworkService::caseName(ConversionEvent event)
{
    switch (event) {
    case ConversionEvent::onboarding:
        return QStringLiteral("onboarding");
    case ConversionEvent::generate:
        return QStringLiteral("generate");
    }
    return {};
}

void SKAdNetworkService::update(ConversionEvent event)
{
    std::cout << "SKAD ATTRIBUTION " << caseName(event).toStdString() << std::endl;
    if (Storage::shared().skanAttributionDisabled()) {
        std::cout << "[SKAN] Attribution is disabled" << std::endl;
        return;
    }
    // Callers may be on any thread; the task runs where the event loop is.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [event] { updatePostback(event); }, Qt::QueuedConnection);
}

QCoro::Task<> SKAdNetworkService::updatePostback(ConversionEvent event)
{
    const auto values = conversionValues(event);
    const auto attribution = AdNetworkAttribution::shared();
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto updating = attribution->updatePostbackConversionValue(values);
    const auto error = co_await updating;
    if (error) {
        std::cout << "[SKAN] Error: " << error->toStdString() << std::endl;
        co_return;
    }
    std::cout << "[SKAN] Postback updated: value=" << values.fineValue
              << ", coarse=" << rawValue(values.coarseValue).toStdString() << std::endl;
}
