/*
 * Serves one shared Messaging instance built lazily in a shared slot. setApnsToken hashes the
 * application identifier and the device token into a URL-safe Base64 registration token, and tells
 * the delegate only when that token changes.
 */
#include "platform/Messaging.h"

#include "models/AppConfig.h"
#include "models/SharedSlot.h"

#include <QCryptographicHash>

std::shared_ptr<Messaging> Messaging::messaging()
{
    static SharedSlot<Messaging> slot([] { return std::make_shared<Messaging>(); });
    return slot.get();
}

void Messaging::setApnsToken(const QByteArray& deviceToken)
{
    // Stable for one device token and application, and reveals neither.
    const auto digest = QCryptographicHash::hash(
        AppConfig::shared()->string("applicationIdentifier").toUtf8() + ':' + deviceToken, QCryptographicHash::Sha256);
    const auto token
        = QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // The same device token gives the same digest, so repeated registrations notify the delegate
    // only once.
    if (token == m_registrationToken)
        return;
    m_registrationToken = token;
    if (m_delegate)
        m_delegate->messaging(*this, m_registrationToken);
}
