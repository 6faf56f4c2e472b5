#include "platform/Messaging.h"

#include "models/AppConfig.h"

#include <QCryptographicHash>

Messaging& Messaging::messaging()
{
    static Messaging instance;
    return instance;
}

void Messaging::setApnsToken(const QByteArray& deviceToken)
{
    // Stable for one device token and application, and reveals neither.
    const auto digest = QCryptographicHash::hash(
        AppConfig::shared().string("applicationIdentifier").toUtf8() + ':' + deviceToken, QCryptographicHash::Sha256);
    const auto token
        = QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    if (token == m_registrationToken)
        return;
    m_registrationToken = token;
    if (m_delegate)
        m_delegate->messaging(*this, m_registrationToken);
}
