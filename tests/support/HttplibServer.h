#pragma once

#include <httplib.h>

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>

#include <chrono>
#include <thread>

// An httplib server on 127.0.0.1 with an ephemeral port, served from its own thread for the
// lifetime of the object. Register handlers on server() before calling start().
class HttplibServer
{
public:
    HttplibServer() = default;
    HttplibServer(const HttplibServer&) = delete;
    HttplibServer& operator=(const HttplibServer&) = delete;
    ~HttplibServer() { stop(); }

    httplib::Server& server() { return m_server; }

    void start()
    {
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() is ignored until the server runs, so a quick stop would hang the join.
        while (!m_server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void stop()
    {
        if (!m_thread.joinable())
            return;
        m_server.stop();
        m_thread.join();
    }

    int port() const { return m_port; }
    QString url(const QString& path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
    }

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

// A request's whole body, read through its content reader: the library's own parser refuses
// form bodies over 8 KiB.
inline QByteArray wholeBody(const httplib::ContentReader& reader)
{
    QByteArray body;
    reader([&body](const char* data, size_t length) {
        body.append(data, qsizetype(length));
        return true;
    });
    return body;
}

// A loopback URL on which nothing listens: a port that was just free.
inline QString closedLoopbackUrl()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const auto port = probe.serverPort();
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}
