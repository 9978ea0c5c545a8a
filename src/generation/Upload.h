// Loading a program into a controller over its HTTP interface: log in, check the user's
// rights, post the package, let the user compare the loaded and the running program, then keep
// or discard the loaded one. The sequence is the same for the sending window (on its worker
// thread) and for velmora-cli (on the main thread); only the observer differs.
#pragma once

#include <QJsonObject>
#include <QMutex>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

struct TUploadParameters
{
    QString fIp; // host[:port], the host part of every URL
    QString fUserName;
    QString fPassword;
    int fStartType = 1; // 0 "Start programu", 1 "Start na ciemno", 2 "Start na ŻM"
    int fResetType = 0; // 0 "Start normalny", 1 "Tylko załaduj", 2 "Reset po załadowaniu"
    bool fSynchronizeTMZ = false;
};

// What the user sees of the sequence and the two questions it asks.
class TUploadObserver
{
public:
    virtual ~TUploadObserver() = default;
    virtual void status(const QString &text) = 0;
    virtual void progress(qint64 sent, qint64 total) = 0;
    // The compiler printed something: go on without the program in the package?
    virtual bool continueAfterCompilerOutput(const QString &output) = 0;
    // "desc" of the program just sent and "remote_desc" of the one running in the controller.
    virtual bool confirm(const QJsonObject &desc, const QJsonObject &remoteDesc) = 0;
};

class TUploadSequence
{
public:
    enum class TResult {
        Loaded,    // loaded and confirmed: the controller keeps it
        Discarded, // loaded, the user did not confirm: the controller discarded it
        Cancelled  // stopped before anything was sent (compiler question answered No)
    };

    // compile: compiles the project into the working folder and returns the compiler's output.
    // writePackage: writes the upload package into the device.
    TUploadSequence(TUploadParameters parameters, std::function<QString()> compile,
                    std::function<void(QIODevice &)> writePackage, TUploadObserver &observer);
    ~TUploadSequence();

    // Runs the whole sequence on the calling thread. Every failure throws TError with the
    // message to show; after abort() the failure is the abort's.
    TResult run();

    // Stops the sequence from any thread: the pending request fails at once.
    void abort();
    bool aborted() const { return fAborted; }

    // Longest silence from the controller before a request fails (default 30 s).
    void setRequestTimeout(int milliseconds) { fTimeoutMs = milliseconds; }

    // The longest reply body read from the controller.
    static constexpr qint64 MaxReplyBytes = 16 * 1024 * 1024;

    // The JSON text of the login request's p1 parameter: login and password as JSON strings.
    static QByteArray LoginParameter(const QString &login, const QString &password);

private:
    QJsonObject get(const QString &path, const QByteArray &p1, const QString &waitingFor);
    QJsonObject post(QIODevice &package, const QString &waitingFor);
    QJsonObject finish(QNetworkReply *reply, const QString &waitingFor);
    QNetworkRequest request(const QString &path, const QByteArray &p1) const;
    static void requireOk(const QJsonObject &reply, const QString &failure);

    TUploadParameters fParameters;
    std::function<QString()> fCompile;
    std::function<void(QIODevice &)> fWritePackage;
    TUploadObserver &fObserver;
    QNetworkAccessManager *fManager = nullptr;
    QByteArray fCookie;
    int fTimeoutMs = 30000;
    std::atomic_bool fAborted = false;
    QMutex fReplyMutex;
    QPointer<QNetworkReply> fReply;
};
