// diff: what changed between two projects (project files of any release or program packages),
// compared section by section as the engineer reads them, not as text.
#include "Command.h"

#include "files/ProjectDiff.h"
#include "generation/PackageProject.h"
#include "model/Error.h"
#include "model/ErrorMessage.h"

namespace {

int diff(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {QStringLiteral("--json")});
    args.expectPositional(2);
    QByteArray documents[2];
    for (int i = 0; i < 2; ++i) {
        try {
            documents[i] = ProjectDocumentOfFile(args.positional().at(i));
        } catch (const std::exception &e) {
            // As diff does: trouble (here an input that cannot be read) is 2, not a difference.
            Cli::Err(ErrorMessage(e) + QLatin1Char('\n'));
            return Cli::ExitUsage;
        }
    }
    const std::vector<TProjectDifference> differences =
        CompareProjectDocuments(documents[0], documents[1]);
    if (args.has(QStringLiteral("--json")))
        Cli::OutBytes(DifferencesToJson(differences));
    else
        Cli::Out(DifferencesToText(differences));
    return differences.empty() ? Cli::ExitOk : Cli::ExitFailure;
}

const Cli::TCommandRegistration diffCommand{
    {QStringLiteral("diff"), QStringLiteral("A B [--json]"),
     QStringLiteral("Porównuje dwa projekty (pliki projektu dowolnej wersji lub paczki programu): "
                    "jedna linia na różnicę; kod 0 gdy takie same, 1 gdy różne, 2 przy błędzie."),
     diff}};

} // namespace
