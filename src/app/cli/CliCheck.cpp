// The signal-safety check of a project: conflicting groups green together, transitions shorter
// than the intergreen matrix and next-phase conditions whose target phase the program does not
// have. Reads the file, never writes it.
#include "CliSupport.h"
#include "Command.h"

#include "model/Programs.h"
#include "model/Project.h"
#include "transitions/GeometrySafety.h"
#include "transitions/SafetyCheck.h"

namespace {

int check(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(1);
    // A project that cannot be read throws: exit 1 with the reason and nothing on stdout, so
    // that only a project read and found clean gives 0.
    const TProject &project = Cli::OpenProjectFile(args.positional().at(0));
    const std::vector<TSafetyViolation> violations = CheckProjectSafety(Programy, project);
    Cli::OutBytes(FormatViolations(violations, Programy));
    Cli::Err(QStringLiteral("Naruszeń: %1\n").arg(violations.size()));
    return violations.empty() ? Cli::ExitOk : Cli::ExitFailure;
}

const Cli::TCommandRegistration checkCommand{
    {QStringLiteral("check"), QStringLiteral("PROJECT.prg"),
     QStringLiteral("Sprawdza bezpieczeństwo sygnalizacji: grupy kolizyjne zielone jednocześnie "
                    "w fazie, przejścia krótsze niż czasy międzyzielone oraz warunki wyboru fazy "
                    "następnej z fazą docelową poza zakresem faz programu (każde naruszenie w "
                    "osobnym wierszu)."),
     check, false,
     QStringLiteral("0 brak naruszeń, 1 naruszenia lub projekt nieczytelny (komunikat na stderr), "
                    "2 błędne wywołanie")}};

} // namespace
