// The printed documentation of a project as a PDF file, with the desktop program's page setup.
#include "CliSupport.h"
#include "Command.h"

#include "model/Error.h"
#include "printing/Documentation.h"
#include "printing/PdfExport.h"
#include "settings/PrintSettings.h"

#include <QDir>

namespace {

int print(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {QStringLiteral("-o"), QStringLiteral("--sections")}, {});
    args.expectPositional(1);
    if (!args.has(QStringLiteral("-o")))
        throw Cli::TUsageError{QStringLiteral("brak opcji -o")};
    const QString output = args.value(QStringLiteral("-o"));
    int sections = AllSections;
    if (args.has(QStringLiteral("--sections"))) {
        QString unknown;
        if (!ParseSectionKeys(args.value(QStringLiteral("--sections")), sections, &unknown))
            throw Cli::TUsageError{QStringLiteral("nieznana sekcja \"%1\"; dostępne sekcje: %2")
                                       .arg(unknown, SectionKeys().join(QLatin1Char(',')))};
    }

    const TPrintOptions options = PrintOptionsFrom(ReadSettingsFileOnly());
    const TProject &project = Cli::OpenProjectFile(args.positional().at(0));
    const TPrintDocument document = BuildDocumentation(project, options, sections);
    for (const QString &warning : document.Warnings)
        Cli::Err(QStringLiteral("Ostrzeżenie: %1\n").arg(warning));
    WritePdf(document, output);
    Cli::Out(QStringLiteral("Zapisano: %1\n").arg(QDir::toNativeSeparators(output)));
    return Cli::ExitOk;
}

const Cli::TCommandRegistration printing{
    {QStringLiteral("print"), QStringLiteral("PROJECT.prg -o OUT.pdf [--sections LIST]"),
     QStringLiteral("Zapisuje dokumentację projektu jako PDF (LIST: sekcje po przecinku: "
                    "wyposazenie,wyjscia24v,detektory,grupy,ustawienia,tmz,harmonogram,"
                    "programy,podlaczenie-grup,podlaczenie-detektorow)."),
     print, true}};

} // namespace
