/*
 * A small HTTP/1.1 server on the loopback interface: each connection buffers bytes until
 * parseRequest sees a whole request, which is recorded in `received` and answered once, by the
 * first handler whose key is a prefix of the path or else by a file under the served folder. Every
 * answer says Connection: close and the socket is disconnected after writing, so a connection
 * carries one request. An answer can be held back by delayMs and, with trickleMs, have its body
 * sent one byte at a time, while a QPointer guard skips the write when the client has already
 * gone.
 */
#include "StubHttpServer.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

namespace {

// Returns true when `buffer` holds a whole request, which is then parsed into `out`.
bool parseRequest(const QByteArray& buffer, StubHttpServer::Request& out) {
    // With "POST /x HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello" the request is whole once the
    // buffer holds headerEnd + 4 + 5 bytes.
    const int headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    out.method = first.value(0);
    // The path keeps any query string, and it is percent-decoded as a whole.
    out.path = QString::fromUtf8(QByteArray::fromPercentEncoding(first.value(1)));
    out.headers.clear();
    // Trimming drops the '\r' left by splitting on '\n', and names are lowercased so the
    // Content-Length lookup ignores case.
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            out.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // No Content-Length means an empty body; a shorter buffer waits for the next readyRead.
    const int length = out.headers.value("content-length", "0").toInt();
    if (buffer.size() < headerEnd + 4 + length)
        return false;
    out.body = buffer.mid(headerEnd + 4, length);
    return true;
}

QByteArray reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    // Codes without a phrase here still get a status line, such as "401 Status".
    default:
        return "Status";
    }
}

} // namespace

StubHttpServer::StubHttpServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &StubHttpServer::onConnection);
}

bool StubHttpServer::listen(quint16 port) {
    return m_server.listen(QHostAddress::LocalHost, port);
}

void StubHttpServer::onConnection() {
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Each connection gets its own buffer, freed when the socket disconnects.
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            Request request;
            if (parseRequest(*buffer, request)) {
                // Bytes past the parsed request are dropped together with it.
                buffer->clear();
                received.append(request);
                answer(socket, request);
            }
        });
    }
}

StubHttpServer::Response StubHttpServer::fromFolder(const Request& request) const {
    Response r;
    QFile file(QDir(m_folder).filePath(request.path.mid(1)));
    // Paths holding ".." are refused, as are requests when no folder is set.
    if (m_folder.isEmpty() || request.path.contains("..") || !file.open(QIODevice::ReadOnly)) {
        r.status = 404;
        r.body = "not found";
        return r;
    }
    r.body = file.readAll();
    r.contentType = request.path.endsWith(".xml") ? "text/xml" : "application/octet-stream";
    return r;
}

void StubHttpServer::answer(QTcpSocket* socket, const Request& request) {
    Response response;
    bool handled = false;
    // The first matching prefix in iteration order wins.
    for (auto it = m_handlers.constBegin(); it != m_handlers.constEnd(); ++it) {
        if (request.path.startsWith(it.key())) {
            response = it.value()(request);
            handled = true;
            break;
        }
    }
    if (!handled)
        response = fromFolder(request);
    const QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " +
                            reason(response.status) + "\r\nContent-Type: " + response.contentType +
                            "\r\nContent-Length: " + QByteArray::number(response.body.size()) +
                            "\r\nConnection: close\r\n\r\n";
    QPointer<QTcpSocket> guard(socket);
    if (response.trickleMs > 0) {
        trickle(guard, head, response.body, response.delayMs, response.trickleMs);
        return;
    }
    const QByteArray whole = head + response.body;
    QTimer::singleShot(response.delayMs, this, [guard, whole] {
        if (!guard)
            return;
        guard->write(whole);
        guard->disconnectFromHost();
    });
}

void StubHttpServer::trickle(QPointer<QTcpSocket> socket, const QByteArray& head, const QByteArray& body,
                             int delayMs, int everyMs) {
    // The timer is a child of the socket, so it goes away with it; the counter is shared so each
    // tick sees the previous one's progress.
    auto* drip = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    connect(drip, &QTimer::timeout, socket, [socket, drip, body, sent] {
        // The close comes one tick after the last byte: a 3-byte body at 100 ms closes about 400
        // ms after the head.
        if (*sent == body.size()) {
            drip->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(body.mid((*sent)++, 1));
    });
    // The head goes out in one piece after the delay, and only then does the body start dripping.
    QTimer::singleShot(delayMs, socket, [socket, drip, head, everyMs] {
        socket->write(head);
        drip->start(everyMs);
    });
}
