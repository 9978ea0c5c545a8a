// A controller's HTTP interface on loopback for the upload tests: login with a cookie, user
// rights, the multipart program upload (the package is read back member by member) and the
// confirmation. Each step can be scripted to refuse, to answer with something that is not
// JSON, to drop the connection or to stay silent.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class TControllerDouble : public QObject
{
    Q_OBJECT
public:
    // HttpError: the status fHttpStatus with an empty body; Huge: a reply body of fHugeBytes.
    enum class TBehaviour { Answer, Refuse, NotJson, NoOk, Drop, Silent, HttpError, Huge };

    struct TRequest
    {
        QString path;
        QByteArray p1;     // decoded query parameter p1, when there was one
        QByteArray cookie; // the "cookie" request header
    };

    explicit TControllerDouble(QObject *parent = nullptr);
    ~TControllerDouble() override;

    quint16 port() const { return fServer.serverPort(); }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

    // Script.
    QString fLogin = QStringLiteral("serwis");
    QString fPassword = QStringLiteral("tajne");
    int fPriv = 0x18;
    QHash<QString, TBehaviour> fBehaviour; // by CGI name, e.g. "load_so.cgi"
    int fDelayMs = 0;                      // before every answer
    QJsonObject fRemoteDesc;
    int fHttpStatus = 500;
    qint64 fHugeBytes = 0;

    // What arrived.
    QList<TRequest> fRequests;
    QMap<QString, QByteArray> fFormFields; // of the last load_so.cgi
    QByteArray fPackage;                   // the "vlp" file of the last load_so.cgi
    QString fPackageContentType;
    QString fPackageProblem; // empty when every member unpacked and matched its MD5
    QJsonObject fLoadedDesc;
    int fConfirmations = 0;
    bool fLastKeep = false;

    QStringList paths() const;

private:
    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    void handle(QTcpSocket *socket, const QByteArray &head, const QByteArray &body);
    void answer(QTcpSocket *socket, const QString &cgi, const QJsonObject &reply,
                const QByteArray &extraHeaders = {});
    QJsonObject load(const QByteArray &contentType, const QByteArray &body);

    QTcpServer fServer;
    QHash<QTcpSocket *, QByteArray> fBuffers;
    QByteArray fSessionCookie = "sesja=8f2c1a";
};
