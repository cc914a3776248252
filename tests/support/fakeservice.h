#pragma once

// A small HTTP server on the loopback for the outside translation service: each request
// is answered with the next canned reply (an empty one keeps the connection open and
// never answers), and the request paths are recorded.

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

namespace zadu::test {

// Answers each request with the next canned reply (empty: keeps the connection open and
// never answers); records the request paths.
class FakeService
{
public:
    explicit FakeService(QList<QByteArray> replies)
        : replies_(std::move(replies))
    {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *s = server.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    buffer_ += s->readAll();
                    if (!buffer_.contains("\r\n\r\n"))
                        return;
                    requests << QString::fromLatin1(buffer_.split(' ').value(1));
                    buffer_.clear();
                    const QByteArray body = respond ? respond(requests.last())
                        : replies_.isEmpty()        ? QByteArray()
                                                    : replies_.takeFirst();
                    if (body.isEmpty())
                        return;
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json; "
                             "charset=utf-8\r\nConnection: close\r\n"
                             "Content-Length: "
                             + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString address() const
    {
        return QStringLiteral("http://127.0.0.1:%1/translate").arg(server.serverPort());
    }
    QTcpServer server;
    QStringList requests;
    // When set, answers each request (given its path) instead of the canned replies.
    std::function<QByteArray(const QString &path)> respond;

private:
    QList<QByteArray> replies_;
    QByteArray buffer_;
};


} // namespace zadu::test
