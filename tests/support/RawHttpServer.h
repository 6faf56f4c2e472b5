#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// A loopback server on the test's own thread that writes whatever bytes it is told to, once
// a request's head has arrived, and then closes the connection: for answers no well-behaved
// server would give.
class RawHttpServer
{
public:
    explicit RawHttpServer(QByteArray answer, const QHostAddress& address = QHostAddress::LocalHost)
        : m_answer(std::move(answer))
    {
        m_server.listen(address);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                serve(socket);
        });
    }

    bool isListening() const { return m_server.isListening(); }
    int requestCount() const { return m_requests; }
    QString url(const QString& path = QStringLiteral("/")) const
    {
        return QStringLiteral("http://%1:%2%3")
            .arg(m_server.serverAddress().toString())
            .arg(m_server.serverPort())
            .arg(path);
    }

private:
    void serve(QTcpSocket* socket)
    {
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            m_received += socket->readAll();
            if (!m_received.contains("\r\n\r\n"))
                return;
            m_received.clear();
            ++m_requests;
            socket->write(m_answer);
            socket->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QByteArray m_answer;
    QByteArray m_received;
    int m_requests = 0;
};
