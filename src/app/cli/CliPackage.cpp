// Program package commands: writing a ".vlp" file beside the project, inspecting one, and
// loading the program into a controller.
#include "CliSupport.h"
#include "Command.h"

#include "generation/Compiler.h"
#include "generation/Package.h"
#include "generation/PackageCommand.h"
#include "generation/SentPackage.h"
#include "generation/Upload.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <cstdio>
#include <termios.h>
#include <unistd.h>

namespace {

// "Do pliku": compile into a temporary folder, then the file writer's package beside the project.
int package(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {QStringLiteral("-o"), QStringLiteral("--compiler-dir")},
                          {QStringLiteral("--allow-unsafe")});
    args.expectPositional(1);
    const QString input = args.positional().at(0);
    const QString target = args.value(QStringLiteral("-o"));

    TProject &project = Cli::OpenProjectFile(input);
    Cli::RefuseUnsafeProject(project, args.has(QStringLiteral("--allow-unsafe")));
    const Cli::TCliWorkFolder work(args.value(QStringLiteral("--compiler-dir")));
    // Refused before compiling: the package must not take the project file's place.
    if (!target.isEmpty())
        RefuseProjectAsCompanion(project, target);
    const TCompilation compilation = Kompilacja(QString(), work.setup(), project);
    const QString output = AnsiToText(compilation.output);
    switch (JudgeCompilation(compilation)) {
    case TCompilerVerdict::Clean:
        break;
    case TCompilerVerdict::Errors:
        throw TError(KomunikatKompilatora(output) + QStringLiteral("\nPlik nie został utworzony"));
    case TCompilerVerdict::Warnings:
        // A script cannot be asked; warnings are shown and the package is written.
        Cli::Err(KomunikatKompilatora(output) + QLatin1Char('\n'));
        break;
    }
    const QString written = WritePackageBesideProject(work.path(), project, target);
    Cli::Out(QStringLiteral("Plik: %1 został utworzony pomyślnie\n")
                 .arg(QDir::toNativeSeparators(written)));
    return Cli::ExitOk;
}

int packageInfo(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(1);
    const QString path = args.positional().at(0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(
            QStringLiteral("Nie można otworzyć pliku %1: %2").arg(path, file.errorString()));
    const TPackageContents contents = ReadPackage(file.readAll());

    QJsonObject info = contents.fDescriptor;
    info.remove(QStringLiteral("files"));
    QJsonArray members;
    QStringList mismatched;
    for (const TPackageMember &m : contents.fMembers) {
        members.append(QJsonObject{{QStringLiteral("name"), m.fName},
                                   {QStringLiteral("md5"), m.fMd5},
                                   {QStringLiteral("compr"), m.fCompr},
                                   {QStringLiteral("len"), m.fLen},
                                   {QStringLiteral("md5_ok"), m.fMd5Matches}});
        if (!m.fMd5Matches)
            mismatched << m.fName;
    }
    info.insert(QStringLiteral("files"), members);
    info.insert(QStringLiteral("encoding"), contents.fDescriptorEncoding);
    Cli::OutBytes(QJsonDocument(info).toJson(QJsonDocument::Indented));
    if (!mismatched.isEmpty()) {
        throw TError(QStringLiteral("Suma MD5 nie zgadza się z zawartością: %1")
                         .arg(mismatched.join(QStringLiteral(", "))));
    }
    return Cli::ExitOk;
}

// A line typed on the terminal; echo off for passwords.
QString readTerminalLine(const QString &prompt, bool secret)
{
    if (!isatty(STDIN_FILENO))
        return {};
    Cli::Err(prompt);
    termios saved{};
    const bool hide = secret && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    char buffer[1024] = {};
    const bool got = std::fgets(buffer, sizeof buffer, stdin) != nullptr;
    if (hide) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        Cli::Err(QStringLiteral("\n"));
    }
    return got ? QString::fromLocal8Bit(buffer).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'))
               : QString();
}

QString uploadPassword(const Cli::TArgs &args)
{
    if (args.has(QStringLiteral("--password-file"))) {
        const QString path = args.value(QStringLiteral("--password-file"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw TError(QStringLiteral("Nie można odczytać pliku hasła %1: %2")
                             .arg(path, file.errorString()));
        // The first line; a trailing line end is not part of the password.
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return QString::fromUtf8(line);
    }
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (env.contains(QStringLiteral("VELMORA_PASSWORD")))
        return env.value(QStringLiteral("VELMORA_PASSWORD"));
    if (!isatty(STDIN_FILENO))
        throw TError(
            QStringLiteral("Brak hasła: podaj --password-file lub zmienną VELMORA_PASSWORD"));
    return readTerminalLine(QStringLiteral("Hasło: "), true);
}

class TCliUploadObserver : public TUploadObserver
{
public:
    enum class TAnswerMode { Ask, Yes, No };
    // changes: how much changed since the last upload, asked when the loaded program is shown.
    TCliUploadObserver(TAnswerMode mode, std::function<TSentChanges()> changes)
        : fMode(mode), fChanges(std::move(changes))
    {}

    void status(const QString &text) override { Cli::Err(text + QLatin1Char('\n')); }
    void progress(qint64, qint64) override {}
    bool continueAfterCompilerOutput(const QString &output) override
    {
        Cli::Err(output);
        return answer(QStringLiteral("Wystąpił błąd kompilacji projektu. Wysłana paczka nie będzie "
                                     "zawierała programu.\nCzy chcesz kontynuować?"));
    }
    bool confirm(const QJsonObject &desc, const QJsonObject &remoteDesc) override
    {
        const QJsonObject both{{QStringLiteral("Ładowany program"), desc},
                               {QStringLiteral("Program w sterowniku"), remoteDesc}};
        Cli::OutBytes(QJsonDocument(both).toJson(QJsonDocument::Indented));
        const QString changes = fChanges().Summary();
        if (!changes.isEmpty())
            Cli::Err(changes + QLatin1Char('\n'));
        return answer(QStringLiteral("Potwierdź ładowanie programu"));
    }

private:
    bool answer(const QString &question)
    {
        switch (fMode) {
        case TAnswerMode::Yes:
            return true;
        case TAnswerMode::No:
            return false;
        case TAnswerMode::Ask:
            break;
        }
        const QString reply = readTerminalLine(question + QStringLiteral(" [t/N] "), false);
        return reply.trimmed().toLower() == QLatin1String("t");
    }

    TAnswerMode fMode;
    std::function<TSentChanges()> fChanges;
};

int option012(const Cli::TArgs &args, const QString &name, int fallback)
{
    if (!args.has(name))
        return fallback;
    bool ok = false;
    const int v = args.value(name).toInt(&ok);
    if (!ok || v < 0 || v > 2)
        throw Cli::TUsageError{QStringLiteral("%1 przyjmuje 0, 1 lub 2").arg(name)};
    return v;
}

int upload(const QStringList &arguments)
{
    const Cli::TArgs args(
        arguments,
        {QStringLiteral("--address"), QStringLiteral("--login"), QStringLiteral("--password-file"),
         QStringLiteral("--start"), QStringLiteral("--reset"), QStringLiteral("--compiler-dir")},
        {QStringLiteral("--tmz"), QStringLiteral("--debug"), QStringLiteral("--yes"),
         QStringLiteral("--no"), QStringLiteral("--allow-unsafe")});
    args.expectPositional(1);
    if (!args.has(QStringLiteral("--address")) || !args.has(QStringLiteral("--login")))
        throw Cli::TUsageError{QStringLiteral("wymagane są --address i --login")};
    if (args.has(QStringLiteral("--yes")) && args.has(QStringLiteral("--no")))
        throw Cli::TUsageError{QStringLiteral("--yes i --no wykluczają się")};

    TUploadParameters p;
    p.fIp = args.value(QStringLiteral("--address"));
    if (!p.fIp.contains(QLatin1Char(':')))
        p.fIp += QStringLiteral(":80");
    p.fUserName = args.value(QStringLiteral("--login"));
    p.fStartType = option012(args, QStringLiteral("--start"), 1);
    p.fResetType = option012(args, QStringLiteral("--reset"), 0);
    p.fSynchronizeTMZ = args.has(QStringLiteral("--tmz"));

    TProject &project = Cli::OpenProjectFile(args.positional().at(0));
    // Before the password is asked for: nothing is sent.
    Cli::RefuseUnsafeProject(project, args.has(QStringLiteral("--allow-unsafe")));
    rc.Debug = args.has(QStringLiteral("--debug")) ? 1 : 0;
    p.fPassword = uploadPassword(args);
    const Cli::TCliWorkFolder work(args.value(QStringLiteral("--compiler-dir")));

    const TCliUploadObserver::TAnswerMode mode =
        args.has(QStringLiteral("--yes"))  ? TCliUploadObserver::TAnswerMode::Yes
        : args.has(QStringLiteral("--no")) ? TCliUploadObserver::TAnswerMode::No
                                           : TCliUploadObserver::TAnswerMode::Ask;
    const auto sent = std::make_shared<QByteArray>();
    TCliUploadObserver observer(mode, [&] { return ChangesSinceSent(project.FilePath(), *sent); });
    TUploadSequence sequence(
        p, [&] { return KompilacjaDoPaczki(work.setup(), project); },
        CopyingPackageWriter(
            [&](QIODevice &out) {
                TVLMPackage::WriteToStream(out, PackageSourceFromProject(work.path()));
            },
            sent),
        observer);
    TUploadSequence::TResult result;
    try {
        result = sequence.run();
    } catch (const TError &e) {
        throw TError(QStringLiteral("Wystąpił błąd:\n") + e.message());
    }
    if (result != TUploadSequence::TResult::Loaded)
        return Cli::ExitFailure;
    try {
        KeepSentPackage(project.FilePath(), *sent);
    } catch (const TError &e) {
        // The program is in the controller; only the next comparison lacks its package.
        Cli::Err(e.message() + QLatin1Char('\n'));
    }
    return Cli::ExitOk;
}

const Cli::TCommandRegistration packageCommand{
    {QStringLiteral("package"),
     QStringLiteral("PROJECT.prg [-o OUT.vlp] [--compiler-dir DIR] [--allow-unsafe]"),
     QStringLiteral("Kompiluje projekt i zapisuje paczkę programu (domyślnie obok projektu, .vlp). "
                    "Projektu z naruszeniami bezpieczeństwa (jak w check) nie pakuje, chyba że "
                    "podano --allow-unsafe."),
     package}};

const Cli::TCommandRegistration uploadCommand{
    {QStringLiteral("upload"),
     QStringLiteral("PROJECT.prg --address HOST[:PORT] --login USER [--password-file FILE] "
                    "[--start 0|1|2] [--reset 0|1|2] [--tmz] [--debug] [--yes|--no] "
                    "[--allow-unsafe]"),
     QStringLiteral("Kompiluje projekt i ładuje program do sterownika (hasło z pliku, ze zmiennej "
                    "VELMORA_PASSWORD lub z terminala). Projektu z naruszeniami bezpieczeństwa "
                    "(jak w check) nie wysyła, chyba że podano --allow-unsafe."),
     upload}};

const Cli::TCommandRegistration info{
    {QStringLiteral("package-info"), QStringLiteral("FILE.vlp"),
     QStringLiteral("Pokazuje opis paczki programu i sprawdza sumy MD5 jej składników (JSON)."),
     packageInfo}};

} // namespace
