#pragma once

#include <QNetworkReply>
#include <QString>

#include <exception>
#include <string>

// A request that failed without an answer (no connection, time-out, cancellation). Its
// description is the network layer's own text.
class NetworkError : public std::exception
{
public:
    NetworkError(QNetworkReply::NetworkError code, QString description)
        : m_code(code)
        , m_description(std::move(description))
        , m_utf8(m_description.toStdString())
    {
    }

    QNetworkReply::NetworkError code() const { return m_code; }
    QString description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QNetworkReply::NetworkError m_code;
    QString m_description;
    std::string m_utf8;
};
