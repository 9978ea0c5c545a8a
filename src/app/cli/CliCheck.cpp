// The signal-safety check of a project: conflicting groups green together, transitions shorter
// than the intergreen matrix and next-phase conditions whose target phase the program does not
// have. Reads the file, never writes it.
#include "CliSupport.h"
#include "Command.h"

#include "model/Programs.h"
#include "model/Project.h"
#include "transitions/GeometrySafety.h"
#include "transitions/SafetyCheck.h"

#include <optional>

namespace {

int check(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {QStringLiteral("--json")});
    args.expectPositional(1);
    // A project that cannot be read throws: exit 1 with the reason and nothing on stdout, so
    // that only a project read and found clean gives 0.
    const TProject &project = Cli::OpenProjectFile(args.positional().at(0));
    const bool json = args.has(QStringLiteral("--json"));
    // A large project has millions of findings: they are written program by program, in
    // pieces, instead of being held all at once.
    constexpr qsizetype Piece = 1 << 20;
    QByteArray out;
    out.reserve(Piece + 4096);
    TViolationLines lines(Programy);
    TViolationJson document(Programy);
    if (json)
        document.Begin(out);
    size_t count = 0;
    // With the intersection's geometry every pair needs the larger of its matrix and its
    // computed time, and the lines the computed time decides say so.
    std::optional<TRequiredIntergreen> required;
    const TIntergreenMatrix none;
    if (!project.IntergreenGeometry().IsEmpty())
        required.emplace(project.IntergreenMatrix(), project.IntergreenCorMatrix(),
                         ComputeIntergreen(project.IntergreenGeometry()));
    const TSafetyChecker checker(
        required ? TSafetyInput{required->Matrix(), none}
                 : TSafetyInput{project.IntergreenMatrix(), project.IntergreenCorMatrix()});
    std::vector<TSafetyViolation> marked;
    checker.CheckEach(Programy, [&](const std::vector<TSafetyViolation> &found) {
        count += found.size();
        const std::vector<TSafetyViolation> *piece = &found;
        if (required) {
            marked = found;
            MarkGeometryViolations(marked, *required);
            piece = &marked;
        }
        for (const TSafetyViolation &v : *piece) {
            if (json)
                document.Append(out, v);
            else
                lines.Append(out, v);
            if (out.size() >= Piece) {
                Cli::OutBytes(out);
                out.truncate(0);
            }
        }
    });
    if (json)
        document.End(out);
    Cli::OutBytes(out);
    Cli::Err(QStringLiteral("Naruszeń: %1\n").arg(count));
    return count == 0 ? Cli::ExitOk : Cli::ExitFailure;
}

const Cli::TCommandRegistration checkCommand{
    {QStringLiteral("check"), QStringLiteral("PROJECT.prg [--json]"),
     QStringLiteral(
         "Sprawdza bezpieczeństwo sygnalizacji: grupy kolizyjne zielone jednocześnie "
         "w fazie, przejścia krótsze niż czasy międzyzielone oraz warunki wyboru fazy "
         "następnej z fazą docelową poza zakresem faz programu (każde naruszenie w "
         "osobnym wierszu). Z --json naruszenia jako dokument JSON {\"findings\": [...]}."),
     check, false,
     QStringLiteral("0 brak naruszeń, 1 naruszenia lub projekt nieczytelny (komunikat na stderr), "
                    "2 błędne wywołanie")}};

} // namespace
