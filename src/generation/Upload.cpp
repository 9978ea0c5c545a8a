#include "generation/Upload.h"

#include "model/Error.h"

#include <QDir>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <QUrl>

namespace {

const QString kWerSo = QStringLiteral("1.11.0.0");

QHttpPart formField(const QString &name, const QByteArray &value)
{
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(value);
    return part;
}

// What went wrong on the way to the controller, in words that hold no part of the request.
QString networkErrorText(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("połączenie odrzucone");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("sterownik zamknął połączenie");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("nie znaleziono adresu");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
        return QStringLiteral("sieć jest niedostępna");
    case QNetworkReply::ProtocolFailure:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProtocolUnknownError:
        return QStringLiteral("błąd protokołu HTTP");
    default:
        return QStringLiteral("błąd sieci nr %1").arg(int(error));
    }
}

} // namespace

TUploadSequence::TUploadSequence(TUploadParameters parameters, std::function<QString()> compile,
                                 std::function<void(QIODevice &)> writePackage,
                                 TUploadObserver &observer)
    : fParameters(std::move(parameters)), fCompile(std::move(compile)),
      fWritePackage(std::move(writePackage)), fObserver(observer)
{}

TUploadSequence::~TUploadSequence() = default;

QByteArray TUploadSequence::LoginParameter(const QString &login, const QString &password)
{
    // Built as a JSON document, so a quote or a backslash in the password stays inside its
    // string instead of changing the request.
    QJsonObject p1;
    p1.insert(QStringLiteral("login"), login);
    p1.insert(QStringLiteral("pass"), password);
    return QJsonDocument(p1).toJson(QJsonDocument::Compact);
}

void TUploadSequence::abort()
{
    fAborted = true;
    QMutexLocker lock(&fReplyMutex);
    if (fReply)
        QMetaObject::invokeMethod(fReply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
}

QNetworkRequest TUploadSequence::request(const QString &path, const QByteArray &p1) const
{
    // The export dialog fills in the project's address with ":80": a project without an
    // address gives the port alone, which is no address either.
    static const QRegularExpression portOnly(QStringLiteral("^(:\\d*)?$"));
    if (portOnly.match(fParameters.fIp.trimmed()).hasMatch())
        throw TError(QStringLiteral("Nie podano adresu IP urządzenia."));
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // Only host and port are taken from the address; a path or query in it is refused.
    url.setAuthority(fParameters.fIp.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        throw TError(QStringLiteral("Nieprawidłowy adres urządzenia: %1").arg(fParameters.fIp));
    url.setPath(QLatin1Char('/') + path);
    if (!p1.isNull())
        url.setQuery(QStringLiteral("p1=") + QString::fromLatin1(QUrl::toPercentEncoding(p1)),
                     QUrl::StrictMode);
    QNetworkRequest req(url);
    req.setTransferTimeout(fTimeoutMs);
    if (!fCookie.isEmpty()) {
        // The login's cookie goes back exactly as the controller sent it.
        req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        req.setRawHeader("cookie", fCookie);
    }
    return req;
}

QJsonObject TUploadSequence::finish(QNetworkReply *reply, const QString &waitingFor)
{
    {
        QMutexLocker lock(&fReplyMutex);
        fReply = reply;
    }
    if (fAborted)
        reply->abort();
    bool tooLarge = false;
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // The replies are small JSON objects; a body beyond the cap is not read into memory.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [reply, &tooLarge](qint64 received, qint64 total) {
                             if (received > MaxReplyBytes || total > MaxReplyBytes) {
                                 tooLarge = true;
                                 reply->abort();
                             }
                         });
        loop.exec();
    }
    {
        QMutexLocker lock(&fReplyMutex);
        fReply = nullptr;
    }
    tooLarge = tooLarge || reply->bytesAvailable() > MaxReplyBytes;
    const QByteArray body = reply->isOpen() && !tooLarge ? reply->readAll() : QByteArray();
    const QNetworkReply::NetworkError error = reply->error();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->hasRawHeader("set-cookie") && fCookie.isEmpty())
        fCookie = reply->rawHeader("set-cookie").split('\n').value(0);
    reply->deleteLater();

    if (fAborted)
        throw TError(QStringLiteral("Przerwano."));
    if (tooLarge)
        throw TError(QStringLiteral("Odpowiedź sterownika (%1) przekracza %2 MB")
                         .arg(waitingFor)
                         .arg(MaxReplyBytes / (1024 * 1024)));
    // The messages name the step and the status, never the request: the login's URL carries
    // the password, and Qt's own error texts quote the URL.
    if (status != 0 && status != 200 && body.isEmpty())
        throw TError(QStringLiteral("Sterownik odpowiedział błędem HTTP %1 (%2)")
                         .arg(status)
                         .arg(waitingFor));
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        throw TError(QStringLiteral("Sterownik nie odpowiada (%1)").arg(waitingFor));
    if (error != QNetworkReply::NoError && body.isEmpty())
        throw TError(QStringLiteral("Błąd połączenia ze sterownikiem (%1): %2")
                         .arg(waitingFor, networkErrorText(error)));

    QJsonParseError parse{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isObject())
        throw TError(QStringLiteral("Nieprawidłowa odpowiedź sterownika (%1): to nie jest JSON")
                         .arg(waitingFor));
    return doc.object();
}

QJsonObject TUploadSequence::get(const QString &path, const QByteArray &p1,
                                 const QString &waitingFor)
{
    const QNetworkRequest req = request(path, p1);
    return finish(fManager->get(req), waitingFor);
}

QJsonObject TUploadSequence::post(QIODevice &package, const QString &waitingFor)
{
    const QNetworkRequest req = request(QStringLiteral("load_so.cgi"), QByteArray());
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    multi->append(formField(QStringLiteral("tmz"), fParameters.fSynchronizeTMZ ? "true" : "false"));
    multi->append(formField(QStringLiteral("start"), QByteArray::number(fParameters.fStartType)));
    multi->append(formField(QStringLiteral("reset"), QByteArray::number(fParameters.fResetType)));
    multi->append(formField(QStringLiteral("wer_so"), kWerSo.toLatin1()));
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"vlp\"; filename=\"program.vlp\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/Velmora"));
    package.seek(0);
    file.setBodyDevice(&package);
    multi->append(file);

    QNetworkReply *reply = fManager->post(req, multi);
    multi->setParent(reply);
    QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                     [this](qint64 sent, qint64 total) {
                         // Qt closes the upload with a 0/0 report; the bar stays full.
                         if (total > 0)
                             fObserver.progress(sent, total);
                     });
    return finish(reply, waitingFor);
}

void TUploadSequence::requireOk(const QJsonObject &reply, const QString &failure)
{
    if (reply.value(QStringLiteral("ok")).toBool())
        return;
    throw TError(failure);
}

TUploadSequence::TResult TUploadSequence::run()
{
    QNetworkAccessManager manager;
    fManager = &manager;
    const auto forgetManager = qScopeGuard([this] { fManager = nullptr; });
    const auto message = [](const QJsonObject &reply) {
        return reply.value(QStringLiteral("msg")).toString();
    };

    fObserver.status(QStringLiteral("Kompilacja..."));
    const QString output = fCompile();
    if (fAborted)
        throw TError(QStringLiteral("Przerwano."));
    if (!output.isEmpty() && !fObserver.continueAfterCompilerOutput(output))
        return TResult::Cancelled;

    fObserver.status(QStringLiteral("Logowanie..."));
    const QJsonObject login = get(QStringLiteral("login.cgi"),
                                  LoginParameter(fParameters.fUserName, fParameters.fPassword),
                                  QStringLiteral("logowanie"));
    requireOk(login, QStringLiteral("Błąd logowania: Nieprawidłowy login lub hasło."));

    fObserver.status(QStringLiteral("Sprawdzanie uprawnień..."));
    const QJsonObject info =
        get(QStringLiteral("user_info.cgi"), QByteArray(), QStringLiteral("uprawnienia"));
    requireOk(info, QStringLiteral("Nieudana próba odebrania uprawnień: ") + message(info));
    const int priv = info.value(QStringLiteral("users"))
                         .toArray()
                         .at(0)
                         .toObject()
                         .value(QStringLiteral("priv"))
                         .toInt();
    if (!(priv & 0x08))
        throw TError(QStringLiteral("Brak uprawnień do programowania sterownika."));
    if (fParameters.fSynchronizeTMZ && !(priv & 0x10))
        throw TError(QStringLiteral("Brak uprawnień do programowania TMZ."));

    fObserver.status(QStringLiteral("Kompilacja programu..."));
    // Removed when this function returns, whatever happens after this point.
    QTemporaryFile package(QDir::temp().filePath(QStringLiteral("velmora_XXXXXX.vlp")));
    if (!package.open())
        throw TError(
            QStringLiteral("Nie można utworzyć pliku paczki: %1").arg(package.errorString()));
    fWritePackage(package);
    package.flush();

    fObserver.status(QStringLiteral("Wysyłanie programu..."));
    const QJsonObject loaded = post(package, QStringLiteral("wysyłanie programu"));
    package.close();
    package.remove();
    requireOk(loaded, message(loaded));

    const bool keep = fObserver.confirm(loaded.value(QStringLiteral("desc")).toObject(),
                                        loaded.value(QStringLiteral("remote_desc")).toObject());
    fObserver.status(keep ? QStringLiteral("Potwierdzanie...") : QStringLiteral("Anulowanie..."));
    QJsonObject confirm;
    confirm.insert(QStringLiteral("fid"),
                   loaded.value(QStringLiteral("fid")).toVariant().toString());
    confirm.insert(QStringLiteral("keep"), keep);
    const QJsonObject confirmed =
        get(QStringLiteral("confirm_upload.cgi"),
            QJsonDocument(confirm).toJson(QJsonDocument::Compact), QStringLiteral("potwierdzenie"));
    requireOk(confirmed, message(confirmed));

    fObserver.status(keep ? QStringLiteral("Program załadowany pomyślnie.")
                          : QStringLiteral("Anulowano ładowanie programu."));
    return keep ? TResult::Loaded : TResult::Discarded;
}
