/*
 * Turns the two conversion events into fixed postback values and sends them to the ad network
 * attribution. update() logs the event, checks the opt-out flag in Storage, then queues
 * updatePostback onto the application object's thread as a detached task. updatePostback awaits
 * the attribution call and prints either the error or the values sent.
 */
#include "services/SKAdNetworkService.h"

#include "platform/ConsoleOutput.h"
#include "platform/DetachedTask.h"
#include "services/Storage.h"

#include <QCoreApplication>
#include <QMetaObject>

// An enumerator outside the switch returns a default-constructed PostbackUpdate.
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
    printLine(QStringLiteral("SKAD ATTRIBUTION ") + caseName(event));
    // The flag is read on every call, so a change to it applies to the next event.
    if (Storage::shared()->skanAttributionDisabled()) {
        printLine(QStringLiteral("[SKAN] Attribution is disabled"));
        return;
    }
    // Callers may be on any thread; the task runs where the event loop is.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [event] { runDetached(updatePostback(event)); }, Qt::QueuedConnection);
}

QCoro::Task<> SKAdNetworkService::updatePostback(ConversionEvent event)
{
    const auto values = conversionValues(event);
    const auto attribution = AdNetworkAttribution::shared();
    // Named first: GCC 12 may destroy temporaries of a co_await expression twice.
    auto updating = attribution->updatePostbackConversionValue(values);
    const auto error = co_await updating;
    // A present error means the update failed; absence means it succeeded, and the sent values are
    // printed.
    if (error) {
        printLine(QStringLiteral("[SKAN] Error: ") + *error);
        co_return;
    }
    printLine(QStringLiteral("[SKAN] Postback updated: value=%1, coarse=%2")
                  .arg(values.fineValue)
                  .arg(rawValue(values.coarseValue)));
}
