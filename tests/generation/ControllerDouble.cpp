/*
 * Plays an HTTP controller on a local TCP port for upload tests. Bytes from each connection
 * collect in fBuffers until a whole request has arrived. handle then records it in fRequests and
 * answers login, user_info, load_so and confirm_upload with JSON, and answer sends the reply after
 * fDelayMs, shaped by the behaviour set for that CGI. A successful login sends fSessionCookie,
 * which every other CGI requires, and load hands out the fid upl-42 that confirm_upload expects.
 */
#include "ControllerDouble.h"

#include "generation/Package.h"
#include "model/Error.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

TControllerDouble::TControllerDouble(QObject *parent) : QObject(parent)
{
    // Port 0 lets the system pick a free port on the loopback interface.
    fServer.listen(QHostAddress::LocalHost, 0);
    connect(&fServer, &QTcpServer::newConnection, this, &TControllerDouble::onConnection);
    // Description of the program already on the controller, which load returns as remote_desc.
    fRemoteDesc = QJsonObject{{QStringLiteral("Miasto"), QStringLiteral("Łódź")},
                              {QStringLiteral("Obiekt"), QStringLiteral("Stary program")},
                              {QStringLiteral("Wersja_programu"), QStringLiteral("1.0")},
                              {QStringLiteral("Data_programu"), QStringLiteral("2020-01-01")},
                              {QStringLiteral("Id_projektu"), QStringLiteral("STR_01")}};
}

TControllerDouble::~TControllerDouble()
{
    // The sockets die with the server, after fBuffers; they must not call back into us.
    const QList<QTcpSocket *> sockets = fServer.findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets)
        socket->disconnect(this);
}

QStringList TControllerDouble::paths() const
{
    QStringList result;
    for (const TRequest &r : fRequests)
        result << r.path;
    return result;
}

void TControllerDouble::onConnection()
{
    // Takes every pending connection. On disconnect, the socket's buffer is dropped and the socket
    // is deleted later, outside its own signal.
    while (QTcpSocket *socket = fServer.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            fBuffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void TControllerDouble::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = fBuffers[socket];
    buffer += socket->readAll();
    // Waits for the blank line that ends the head, then for Content-Length body bytes. With the
    // head ending at 100 and a length of 20, it needs 124 bytes, since the CRLFCRLF adds 4.
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QByteArray head = buffer.left(headEnd);
    qsizetype length = 0;
    for (const QByteArray &line : head.split('\n')) {
        // Header names are compared in lower case, and 15 is the length of "content-length:". A
        // request without this header has an empty body.
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    if (buffer.size() < headEnd + 4 + length)
        return;
    const QByteArray body = buffer.mid(headEnd + 4, length);
    // The buffer is emptied once a request is complete, so the next readyRead starts a new
    // request.
    buffer.clear();
    handle(socket, head, body);
}

void TControllerDouble::handle(QTcpSocket *socket, const QByteArray &head, const QByteArray &body)
{
    const QList<QByteArray> lines = head.split('\n');
    // The target is the second word of the request line, for example /login.cgi?p1=... from "GET
    // /login.cgi?p1=... HTTP/1.1". The path then loses its leading slash.
    const QByteArray target = lines.value(0).split(' ').value(1);
    const QUrl url(QString::fromLatin1(target));
    TRequest request;
    request.path = url.path().mid(1);
    const QUrlQuery query(url);
    if (query.hasQueryItem(QStringLiteral("p1")))
        request.p1 = query.queryItemValue(QStringLiteral("p1"), QUrl::FullyDecoded).toUtf8();
    QByteArray contentType;
    for (const QByteArray &line : lines) {
        const QByteArray lower = line.toLower();
        if (lower.startsWith("cookie:"))
            request.cookie = line.mid(7).trimmed();
        if (lower.startsWith("content-type:"))
            contentType = line.mid(13).trimmed();
    }
    // Every request is recorded before it is judged, so paths() also lists refused ones.
    fRequests.append(request);

    const QString cgi = request.path;
    const QJsonObject p1 = QJsonDocument::fromJson(request.p1).object();
    // The session holds when the Cookie header starts with fSessionCookie, in the form Set-Cookie
    // sends below.
    const bool hasSession = request.cookie.startsWith(fSessionCookie);
    QJsonObject reply{{QStringLiteral("ok"), true}};
    QByteArray headers;
    // login.cgi needs no session. Any other CGI without one gets ok false and "Brak sesji" before
    // its name is even looked at.
    if (cgi == QLatin1String("login.cgi")) {
        const bool ok = p1.value(QStringLiteral("login")).toString() == fLogin &&
                        p1.value(QStringLiteral("pass")).toString() == fPassword;
        reply.insert(QStringLiteral("ok"), ok);
        if (ok)
            headers = "Set-Cookie: " + fSessionCookie + "; path=/\r\n";
    } else if (!hasSession) {
        reply = {{QStringLiteral("ok"), false},
                 {QStringLiteral("msg"), QStringLiteral("Brak sesji")}};
    } else if (cgi == QLatin1String("user_info.cgi")) {
        reply.insert(QStringLiteral("users"),
                     QJsonArray{QJsonObject{{QStringLiteral("login"), fLogin},
                                            {QStringLiteral("priv"), fPriv}}});
    } else if (cgi == QLatin1String("load_so.cgi")) {
        reply = load(contentType, body);
    } else if (cgi == QLatin1String("confirm_upload.cgi")) {
        // Each confirmation is counted and its keep flag stored, even when the fid is wrong.
        ++fConfirmations;
        fLastKeep = p1.value(QStringLiteral("keep")).toBool();
        if (p1.value(QStringLiteral("fid")).toString() != QLatin1String("upl-42"))
            reply = {{QStringLiteral("ok"), false},
                     {QStringLiteral("msg"), QStringLiteral("Nieznany fid")}};
    } else {
        reply = {{QStringLiteral("ok"), false},
                 {QStringLiteral("msg"), QStringLiteral("Nieznane polecenie")}};
    }
    answer(socket, cgi, reply, headers);
}

QJsonObject TControllerDouble::load(const QByteArray &contentType, const QByteArray &body)
{
    fFormFields.clear();
    fPackage.clear();
    // The boundary follows "boundary=" (9 characters) in the Content-Type, with any surrounding
    // double quotes removed.
    const qsizetype b = contentType.indexOf("boundary=");
    QByteArray boundary = contentType.mid(b + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        // A part runs from just after the delimiter and its CRLF up to the CRLF before the next
        // delimiter, and pos then moves onto that delimiter. The closing delimiter has no
        // successor, so the loop ends there.
        const qsizetype start = pos + delimiter.size() + 2; // skip CRLF
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            break;
        const QByteArray part = body.mid(start, next - start);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        const QByteArray head = part.left(headEnd);
        const QByteArray content = part.mid(headEnd + 4);
        const qsizetype n = head.indexOf("name=\"");
        // The name lies between name=" (6 characters) and the next double quote.
        const QByteArray name = head.mid(n + 6, head.indexOf('"', n + 6) - n - 6);
        // The part named vlp is the package, and its own Content-Type is kept. Any other part
        // becomes a form field.
        if (name == "vlp") {
            fPackage = content;
            for (const QByteArray &line : head.split('\n')) {
                if (line.toLower().startsWith("content-type:"))
                    fPackageContentType = QString::fromLatin1(line.mid(13).trimmed());
            }
        } else {
            fFormFields.insert(QString::fromLatin1(name), content);
        }
        pos = next + 2;
    }

    fPackageProblem.clear();
    // A member whose MD5 does not match, or a TError from ReadPackage, sets fPackageProblem. With
    // several bad members, the last one is the one reported.
    try {
        const TPackageContents contents = ReadPackage(fPackage);
        for (const TPackageMember &m : contents.fMembers) {
            if (!m.fMd5Matches)
                fPackageProblem = QStringLiteral("MD5 składnika %1").arg(m.fName);
        }
        fLoadedDesc = contents.fDescriptor.value(QStringLiteral("desc")).toObject();
    } catch (const TError &e) {
        fPackageProblem = e.message();
    }
    if (!fPackageProblem.isEmpty())
        return {{QStringLiteral("ok"), false}, {QStringLiteral("msg"), fPackageProblem}};
    return {{QStringLiteral("ok"), true},
            {QStringLiteral("fid"), QStringLiteral("upl-42")},
            {QStringLiteral("desc"), fLoadedDesc},
            {QStringLiteral("remote_desc"), fRemoteDesc}};
}

void TControllerDouble::answer(QTcpSocket *socket, const QString &cgi, const QJsonObject &reply,
                               const QByteArray &extraHeaders)
{
    // A CGI without a set behaviour gets the normal reply.
    const TBehaviour behaviour = fBehaviour.value(cgi, TBehaviour::Answer);
    QByteArray body;
    switch (behaviour) {
    case TBehaviour::Silent:
        // Silent leaves the connection open with no reply, while Drop closes it at once.
        return;
    case TBehaviour::Drop:
        socket->abort();
        return;
    case TBehaviour::NotJson:
        body = "<html><body>500 Internal error</body></html>";
        break;
    case TBehaviour::NoOk:
        body = "{\"msg\":\"bez pola ok\"}";
        break;
    case TBehaviour::Refuse:
        body = QJsonDocument(
                   QJsonObject{{QStringLiteral("ok"), false},
                               {QStringLiteral("msg"), QStringLiteral("Odmowa: %1").arg(cgi)}})
                   .toJson(QJsonDocument::Compact);
        break;
    case TBehaviour::Answer:
        body = QJsonDocument(reply).toJson(QJsonDocument::Compact);
        break;
    // HttpError sends an empty body under the status fHttpStatus.
    case TBehaviour::HttpError:
        break;
    case TBehaviour::Huge:
        body = "{\"ok\":true,\"msg\":\"" + QByteArray(fHugeBytes, 'x') + "\"}";
        break;
    }
    const QByteArray statusLine = behaviour == TBehaviour::HttpError
                                      ? "HTTP/1.1 " + QByteArray::number(fHttpStatus) + " Error\r\n"
                                      : QByteArray("HTTP/1.1 200 OK\r\n");
    // extraHeaders carries the Set-Cookie line of a successful login.
    const QByteArray response = statusLine +
                                "Content-Type: application/json\r\n"
                                "Connection: close\r\nContent-Length: " +
                                QByteArray::number(body.size()) + "\r\n" + extraHeaders + "\r\n" +
                                body;
    // The socket may be deleted after a disconnect before the delayed reply goes out, so the
    // QPointer is checked first. The timer is tied to this object and does not fire after it is
    // destroyed.
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(fDelayMs, this, [guard, response] {
        if (!guard)
            return;
        guard->write(response);
        guard->disconnectFromHost();
    });
}
