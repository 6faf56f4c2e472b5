/*
 * Works out each AppError's message once, at construction, and keeps a UTF-8 copy so that what()
 * can return a pointer that stays valid for the error's lifetime. Custom errors carry the caller's
 * text; the other kinds carry a fixed English sentence.
 */
#include "models/AppError.h"

namespace
{

QString messageFor(AppError::Kind kind, QString customText)
{
    switch (kind) {
    case AppError::Kind::custom:
        return customText;
    case AppError::Kind::general:
        return QStringLiteral("Something went wrong. Try again later.");
    case AppError::Kind::imageToBase64:
        return QStringLiteral("Unsupported image format. Check the image and try again.");
    case AppError::Kind::deleteVideoRemote:
        return QStringLiteral("Failed to delete video");
    case AppError::Kind::deleteVideoNoURL:
        return QStringLiteral("Video to delete not found. Probably its already deleted.");
    case AppError::Kind::saveVideo:
        return QStringLiteral("Failed to save video");
    }
    // Reached only for a Kind value outside the enumerators, which gets an empty message.
    return {};
}

} // namespace

AppError::AppError(Kind kind, QString customText)
    : m_kind(kind)
    , m_message(messageFor(kind, std::move(customText)))
    , m_utf8(m_message.toStdString())
{
}

QString localizedDescription(const std::exception& error)
{
    // Any other exception falls back to what(), read as UTF-8.
    if (const auto* appError = dynamic_cast<const AppError*>(&error))
        return appError->localizedDescription();
    return QString::fromUtf8(error.what());
}
