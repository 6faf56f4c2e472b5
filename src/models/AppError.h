/*
 * Declares the application's exception type. Errors are created only through the named factories,
 * each of which picks a Kind. Each error carries its user-facing message as a QString for the UI
 * and as UTF-8 for what().
 */
#pragma once

#include <QString>

#include <exception>
#include <string>

// The application's own error; its message is what users see in popups.
class AppError : public std::exception
{
public:
    enum class Kind { custom, general, imageToBase64, deleteVideoRemote, deleteVideoNoURL, saveVideo };

    static AppError custom(QString text) { return AppError(Kind::custom, std::move(text)); }
    static AppError general() { return AppError(Kind::general); }
    static AppError imageToBase64() { return AppError(Kind::imageToBase64); }
    static AppError deleteVideoRemote() { return AppError(Kind::deleteVideoRemote); }
    static AppError deleteVideoNoURL() { return AppError(Kind::deleteVideoNoURL); }
    static AppError saveVideo() { return AppError(Kind::saveVideo); }

    Kind kind() const { return m_kind; }
    QString errorDescription() const { return m_message; }
    QString localizedDescription() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

    // Compares both kind and message, so two custom errors differ when their texts differ.
    friend bool operator==(const AppError& a, const AppError& b)
    {
        return a.m_kind == b.m_kind && a.m_message == b.m_message;
    }

private:
    // Private, so every error goes through a factory; customText is used only by Kind::custom.
    explicit AppError(Kind kind, QString customText = {});

    Kind m_kind;
    QString m_message;
    // Declared after m_message because the constructor initialises it from m_message, and members
    // are initialised in declaration order.
    std::string m_utf8;
};

// The user-visible description of any error: an AppError's message, otherwise what().
QString localizedDescription(const std::exception& error);
