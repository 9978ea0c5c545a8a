// The upload sequence against the controller double on loopback.
#include "ControllerDouble.h"

#include "generation/Package.h"
#include "generation/Upload.h"
#include "model/Error.h"

#include <QFile>
#include <QFileDevice>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

namespace {

class TScriptedObserver : public TUploadObserver
{
public:
    QStringList statuses;
    QStringList questions;
    bool continueAnswer = true;
    bool confirmAnswer = true;
    qint64 lastSent = 0;
    qint64 lastTotal = 0;
    QJsonObject desc;
    QJsonObject remoteDesc;

    void status(const QString &text) override { statuses << text; }
    void progress(qint64 sent, qint64 total) override
    {
        lastSent = sent;
        lastTotal = total;
    }
    bool continueAfterCompilerOutput(const QString &output) override
    {
        questions << output;
        return continueAnswer;
    }
    bool confirm(const QJsonObject &d, const QJsonObject &r) override
    {
        desc = d;
        remoteDesc = r;
        return confirmAnswer;
    }
};

} // namespace

class UploadTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fDir;
    TPackageSource fSource;
    QString fPackagePath;

    TUploadParameters parameters(const TControllerDouble &controller) const
    {
        TUploadParameters p;
        p.fIp = controller.address();
        p.fUserName = controller.fLogin;
        p.fPassword = controller.fPassword;
        return p;
    }

    // Runs the sequence; returns the error text, empty on success.
    QString run(TControllerDouble &controller, const TUploadParameters &p,
                TScriptedObserver &observer, const QString &compilerOutput = {},
                TUploadSequence::TResult *result = nullptr, int timeoutMs = 5000)
    {
        TUploadSequence sequence(
            p, [compilerOutput] { return compilerOutput; },
            [this](QIODevice &out) {
                if (auto *file = qobject_cast<QFileDevice *>(&out))
                    fPackagePath = file->fileName();
                TVLMPackage::WriteToStream(out, fSource);
            },
            observer);
        sequence.setRequestTimeout(timeoutMs);
        Q_UNUSED(controller)
        try {
            const TUploadSequence::TResult r = sequence.run();
            if (result)
                *result = r;
            return {};
        } catch (const TError &e) {
            return e.message();
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        fSource.fDescription = {QStringLiteral("Łódź"), QStringLiteral("Piotrkowska / Zielona"),
                                QStringLiteral("2.1"), QStringLiteral("2026-12-01"),
                                QStringLiteral("STR_01")};
        fSource.fProjectFile = fDir.filePath(QStringLiteral("p.prg"));
        QFile prg(fSource.fProjectFile);
        QVERIFY(prg.open(QIODevice::WriteOnly));
        prg.write(QByteArray(20000, 'p'));
        prg.close();
        fSource.fNetworkConf = QStringLiteral("STR_01\n127.0.0.1\n255.0.0.0\n\n\n0");
    }

    void loadsAndConfirms()
    {
        TControllerDouble controller;
        TScriptedObserver observer;
        TUploadParameters p = parameters(controller);
        p.fStartType = 2;
        p.fResetType = 1;
        TUploadSequence::TResult result{};
        QCOMPARE(run(controller, p, observer, {}, &result), QString());
        QCOMPARE(result, TUploadSequence::TResult::Loaded);
        QCOMPARE(
            controller.paths(),
            (QStringList{QStringLiteral("login.cgi"), QStringLiteral("user_info.cgi"),
                         QStringLiteral("load_so.cgi"), QStringLiteral("confirm_upload.cgi")}));
        // The login's cookie comes back on every later request.
        for (int i = 1; i < controller.fRequests.size(); ++i)
            QVERIFY(controller.fRequests.at(i).cookie.startsWith("sesja=8f2c1a"));
        QCOMPARE(controller.fFormFields.value(QStringLiteral("tmz")), QByteArray("false"));
        QCOMPARE(controller.fFormFields.value(QStringLiteral("start")), QByteArray("2"));
        QCOMPARE(controller.fFormFields.value(QStringLiteral("reset")), QByteArray("1"));
        QCOMPARE(controller.fFormFields.value(QStringLiteral("wer_so")), QByteArray("1.11.0.0"));
        QCOMPARE(controller.fFormFields.keys(),
                 (QStringList{QStringLiteral("reset"), QStringLiteral("start"),
                              QStringLiteral("tmz"), QStringLiteral("wer_so")}));
        QCOMPARE(controller.fPackageContentType, QStringLiteral("application/Velmora"));
        QCOMPARE(controller.fPackageProblem, QString());
        QCOMPARE(controller.fConfirmations, 1);
        QVERIFY(controller.fLastKeep);
        QCOMPARE(observer.desc.value(QStringLiteral("Miasto")).toString(), QStringLiteral("Łódź"));
        QCOMPARE(observer.remoteDesc.value(QStringLiteral("Obiekt")).toString(),
                 QStringLiteral("Stary program"));
        QCOMPARE(observer.statuses,
                 (QStringList{QStringLiteral("Kompilacja..."), QStringLiteral("Logowanie..."),
                              QStringLiteral("Sprawdzanie uprawnień..."),
                              QStringLiteral("Kompilacja programu..."),
                              QStringLiteral("Wysyłanie programu..."),
                              QStringLiteral("Potwierdzanie..."),
                              QStringLiteral("Program załadowany pomyślnie.")}));
        QVERIFY(observer.lastTotal > 0);
        QCOMPARE(observer.lastSent, observer.lastTotal);
        QVERIFY(!fPackagePath.isEmpty());
        QVERIFY(!QFile::exists(fPackagePath));
    }

    void notConfirmedStillTellsTheController()
    {
        TControllerDouble controller;
        TScriptedObserver observer;
        observer.confirmAnswer = false;
        TUploadSequence::TResult result{};
        QCOMPARE(run(controller, parameters(controller), observer, {}, &result), QString());
        QCOMPARE(result, TUploadSequence::TResult::Discarded);
        QCOMPARE(controller.fConfirmations, 1);
        QVERIFY(!controller.fLastKeep);
        QCOMPARE(observer.statuses.last(), QStringLiteral("Anulowano ładowanie programu."));
    }

    void compilerOutputAsksFirst_data()
    {
        QTest::addColumn<bool>("goOn");
        QTest::newRow("warnings only, continue") << true;
        QTest::newRow("warnings only, stop") << false;
    }
    void compilerOutputAsksFirst()
    {
        QFETCH(bool, goOn);
        TControllerDouble controller;
        TScriptedObserver observer;
        observer.continueAnswer = goOn;
        TUploadSequence::TResult result{};
        const QString warning = QStringLiteral("plik.c:12: warning: unused variable 'x'\r\n");
        QCOMPARE(run(controller, parameters(controller), observer, warning, &result), QString());
        QCOMPARE(observer.questions, QStringList{warning});
        QCOMPARE(result,
                 goOn ? TUploadSequence::TResult::Loaded : TUploadSequence::TResult::Cancelled);
        QCOMPARE(controller.fRequests.isEmpty(), !goOn);
    }

    void passwordsWithSpecialCharactersLogIn_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("quote") << QStringLiteral("ab\"c");
        QTest::newRow("backslash") << QStringLiteral("a\\b");
        QTest::newRow("ampersand and equals") << QStringLiteral("a&p1=x");
        QTest::newRow("json injection") << QStringLiteral("\",\"login\":\"root");
        QTest::newRow("polish and spaces") << QStringLiteral("zażółć gęś #1+2");
    }
    void passwordsWithSpecialCharactersLogIn()
    {
        QFETCH(QString, password);
        TControllerDouble controller;
        controller.fPassword = password;
        TScriptedObserver observer;
        QCOMPARE(run(controller, parameters(controller), observer), QString());
        QCOMPARE(controller.fRequests.first().p1,
                 TUploadSequence::LoginParameter(controller.fLogin, password));
    }

    void failuresEndTheSequence_data()
    {
        using B = TControllerDouble::TBehaviour;
        QTest::addColumn<QString>("cgi");
        QTest::addColumn<int>("behaviour");
        QTest::addColumn<int>("priv");
        QTest::addColumn<bool>("tmz");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("sent");
        QTest::newRow("login refused") << "login.cgi" << int(B::Refuse) << 0x18 << false
                                       << "Błąd logowania: Nieprawidłowy login lub hasło." << false;
        QTest::newRow("login not json")
            << "login.cgi" << int(B::NotJson) << 0x18 << false
            << "Nieprawidłowa odpowiedź sterownika (logowanie): to nie jest JSON" << false;
        QTest::newRow("rights refused")
            << "user_info.cgi" << int(B::Refuse) << 0x18 << false
            << "Nieudana próba odebrania uprawnień: Odmowa: user_info.cgi" << false;
        QTest::newRow("no programming right")
            << "" << int(B::Answer) << 0x10 << false
            << "Brak uprawnień do programowania sterownika." << false;
        QTest::newRow("priv 8 with TMZ") << "" << int(B::Answer) << 0x08 << true
                                         << "Brak uprawnień do programowania TMZ." << false;
        QTest::newRow("load refused")
            << "load_so.cgi" << int(B::Refuse) << 0x18 << false << "Odmowa: load_so.cgi" << true;
        QTest::newRow("load reply without ok")
            << "load_so.cgi" << int(B::NoOk) << 0x18 << false << "bez pola ok" << true;
        QTest::newRow("confirm refused") << "confirm_upload.cgi" << int(B::Refuse) << 0x18 << false
                                         << "Odmowa: confirm_upload.cgi" << true;
    }
    void failuresEndTheSequence()
    {
        QFETCH(QString, cgi);
        QFETCH(int, behaviour);
        QFETCH(int, priv);
        QFETCH(bool, tmz);
        QFETCH(QString, message);
        QFETCH(bool, sent);
        TControllerDouble controller;
        controller.fPriv = priv;
        if (!cgi.isEmpty())
            controller.fBehaviour.insert(cgi, TControllerDouble::TBehaviour(behaviour));
        TScriptedObserver observer;
        TUploadParameters p = parameters(controller);
        p.fSynchronizeTMZ = tmz;
        fPackagePath.clear();
        QCOMPARE(run(controller, p, observer), message);
        QCOMPARE(controller.paths().contains(QStringLiteral("load_so.cgi")), sent);
        if (!fPackagePath.isEmpty())
            QVERIFY(!QFile::exists(fPackagePath));
        if (cgi != QLatin1String("confirm_upload.cgi"))
            QCOMPARE(controller.fConfirmations, 0);
    }

    void connectionProblemsGiveAMessage_data()
    {
        QTest::addColumn<int>("behaviour");
        QTest::newRow("dropped") << int(TControllerDouble::TBehaviour::Drop);
        QTest::newRow("silent") << int(TControllerDouble::TBehaviour::Silent);
    }
    void connectionProblemsGiveAMessage()
    {
        QFETCH(int, behaviour);
        TControllerDouble controller;
        controller.fBehaviour.insert(QStringLiteral("load_so.cgi"),
                                     TControllerDouble::TBehaviour(behaviour));
        TScriptedObserver observer;
        fPackagePath.clear();
        const QString message = run(controller, parameters(controller), observer, {}, nullptr, 300);
        QVERIFY(!message.isEmpty());
        if (behaviour == int(TControllerDouble::TBehaviour::Silent))
            QCOMPARE(message, QStringLiteral("Sterownik nie odpowiada (wysyłanie programu)"));
        QVERIFY(!QFile::exists(fPackagePath));
    }

    void badAddressesAreRefusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "Nie podano adresu IP urządzenia.";
        // A project without an address: the export dialog fills in the port alone.
        QTest::newRow("port alone") << ":80"
                                    << "Nie podano adresu IP urządzenia.";
        QTest::newRow("colon alone") << ":"
                                     << "Nie podano adresu IP urządzenia.";
        QTest::newRow("other port alone, spaces") << "  :8080 "
                                                  << "Nie podano adresu IP urządzenia.";
        QTest::newRow("path") << "127.0.0.1/evil"
                              << "Nieprawidłowy adres urządzenia: 127.0.0.1/evil";
        QTest::newRow("port then path") << "127.0.0.1:80/x"
                                        << "Nieprawidłowy adres urządzenia: 127.0.0.1:80/x";
        QTest::newRow("port that is not a number") << "127.0.0.1:http"
                                                   << "Nieprawidłowy adres urządzenia: "
                                                      "127.0.0.1:http";
        QTest::newRow("user info") << "me@127.0.0.1"
                                   << "Nieprawidłowy adres urządzenia: me@127.0.0.1";
    }
    void badAddressesAreRefusedBeforeAnyRequest()
    {
        QFETCH(QString, address);
        QFETCH(QString, message);
        TControllerDouble controller;
        TScriptedObserver observer;
        TUploadParameters p = parameters(controller);
        p.fIp = address;
        QCOMPARE(run(controller, p, observer), message);
        QVERIFY(controller.fRequests.isEmpty());
    }

    // The login's URL carries the credentials; no message may repeat it.
    void httpErrorsNeverShowThePassword_data()
    {
        QTest::addColumn<QString>("cgi");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("login 404")
            << "login.cgi" << 404 << "Sterownik odpowiedział błędem HTTP 404 (logowanie)";
        QTest::newRow("login 500")
            << "login.cgi" << 500 << "Sterownik odpowiedział błędem HTTP 500 (logowanie)";
        QTest::newRow("login 503")
            << "login.cgi" << 503 << "Sterownik odpowiedział błędem HTTP 503 (logowanie)";
        QTest::newRow("rights 500")
            << "user_info.cgi" << 500 << "Sterownik odpowiedział błędem HTTP 500 (uprawnienia)";
        QTest::newRow("load 503") << "load_so.cgi" << 503
                                  << "Sterownik odpowiedział błędem HTTP 503 (wysyłanie programu)";
        QTest::newRow("confirm 404") << "confirm_upload.cgi" << 404
                                     << "Sterownik odpowiedział błędem HTTP 404 (potwierdzenie)";
    }
    void httpErrorsNeverShowThePassword()
    {
        QFETCH(QString, cgi);
        QFETCH(int, status);
        QFETCH(QString, message);
        TControllerDouble controller;
        controller.fPassword = QStringLiteral("Sekret#42");
        controller.fHttpStatus = status;
        controller.fBehaviour.insert(cgi, TControllerDouble::TBehaviour::HttpError);
        TScriptedObserver observer;
        const QString error = run(controller, parameters(controller), observer);
        QCOMPARE(error, message);
        const QString everything = error + observer.statuses.join(u'\n');
        for (const QString &secret :
             {QStringLiteral("Sekret"), QString::fromLatin1(QUrl::toPercentEncoding("Sekret#42")),
              QStringLiteral("login.cgi"), QStringLiteral("p1=")})
            QVERIFY2(!everything.contains(secret), qPrintable(everything));
    }

    void oversizedReplyIsRefused()
    {
        TControllerDouble controller;
        controller.fHugeBytes = TUploadSequence::MaxReplyBytes + 1;
        controller.fBehaviour.insert(QStringLiteral("login.cgi"),
                                     TControllerDouble::TBehaviour::Huge);
        TScriptedObserver observer;
        QCOMPARE(run(controller, parameters(controller), observer),
                 QStringLiteral("Odpowiedź sterownika (logowanie) przekracza 16 MB"));
        QCOMPARE(controller.fConfirmations, 0);
    }

    void abortStopsAPendingRequest()
    {
        TControllerDouble controller;
        controller.fBehaviour.insert(QStringLiteral("load_so.cgi"),
                                     TControllerDouble::TBehaviour::Silent);
        TScriptedObserver observer;
        TUploadSequence sequence(
            parameters(controller), [] { return QString(); },
            [this](QIODevice &out) { TVLMPackage::WriteToStream(out, fSource); }, observer);
        QTimer::singleShot(200, [&sequence] { sequence.abort(); });
        QVERIFY_THROWS_EXCEPTION(TError, sequence.run());
        QVERIFY(sequence.aborted());
        QCOMPARE(controller.fConfirmations, 0);
    }
};

QTEST_GUILESS_MAIN(UploadTest)
#include "UploadTest.moc"
