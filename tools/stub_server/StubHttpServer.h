#pragma once

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <functional>

// A small HTTP/1.1 server on the loopback interface that stands in for the outside services:
// it serves files from a folder and answers POSTs through handlers. Tests and the demo use it.
class StubHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QString path;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
    };
    struct Response {
        int status = 200;
        QByteArray contentType = "text/plain";
        QByteArray body;
        int delayMs = 0;   // answer late (time-out tests)
        int trickleMs = 0; // then send the body one byte at a time, this far apart (a service that
                           // keeps the line alive without ever finishing in time)
    };
    using Handler = std::function<Response(const Request&)>;

    explicit StubHttpServer(QObject* parent = nullptr);
    // Listens on 127.0.0.1; port 0 picks a free one. Returns false when the port is taken.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_server.serverPort(); }
    QString baseUrl() const { return QString("http://127.0.0.1:%1").arg(port()); }

    // GET requests are answered with files below this folder (404 when missing).
    void serveFolder(const QString& folder) { m_folder = folder; }
    // Requests whose path starts with `prefix` go to the handler.
    void handle(const QString& prefix, Handler handler) { m_handlers.insert(prefix, handler); }

    QList<Request> received;

private:
    void onConnection();
    void answer(QTcpSocket* socket, const Request& request);
    Response fromFolder(const Request& request) const;
    void trickle(QPointer<QTcpSocket> socket, const QByteArray& head, const QByteArray& body, int delayMs,
                 int everyMs);

    QTcpServer m_server;
    QString m_folder;
    QHash<QString, Handler> m_handlers;
};
