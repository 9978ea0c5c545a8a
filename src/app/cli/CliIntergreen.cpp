// Intergreen times computed from the intersection's geometry, beside the times the controller
// gets; with --apply the base matrix is raised to them and the result written to another file.
#include "CliSupport.h"
#include "Command.h"

#include "files/ProjectFile.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/IntergreenCalculation.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QFileInfo>

namespace {

QString groupText(int group)
{
    const QString name =
        group >= 1 && group <= MaxGrup ? AnsiToText(Grupy[group].Nazwa) : QString();
    return QStringLiteral("%1 [%2]").arg(name).arg(group);
}

QString lines(const std::vector<TIntergreenComparison> &pairs)
{
    QString out;
    for (const TIntergreenComparison &p : pairs) {
        out += QStringLiteral("%1 -> %2: obliczony %3 s, ")
                   .arg(groupText(p.Ending), groupText(p.Starting))
                   .arg(p.Computed);
        if (p.Verdict == TIntergreenVerdict::Missing)
            out += QStringLiteral("brak w macierzy");
        else
            out += QStringLiteral("w macierzy %1 s").arg(p.Matrix.ValueOr(0));
        if (p.Verdict == TIntergreenVerdict::TooShort)
            out += QStringLiteral(": za krótki");
        out += QLatin1Char('\n');
    }
    return out;
}

QString json(const std::vector<TIntergreenComparison> &pairs)
{
    QString out = QStringLiteral("{\"pairs\": [");
    for (size_t i = 0; i < pairs.size(); ++i) {
        const TIntergreenComparison &p = pairs[i];
        if (i > 0)
            out += QStringLiteral(", ");
        out +=
            QStringLiteral("{\"ending\": %1, \"starting\": %2, \"computed\": %3, \"matrix\": %4}")
                .arg(p.Ending)
                .arg(p.Starting)
                .arg(p.Computed)
                .arg(p.Matrix.HasValue() ? QString::number(p.Matrix.ValueOr(0))
                                         : QStringLiteral("null"));
    }
    out += QStringLiteral("]}\n");
    return out;
}

int intergreen(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {QStringLiteral("-o")},
                          {QStringLiteral("--json"), QStringLiteral("--apply")});
    args.expectPositional(1);
    const bool apply = args.has(QStringLiteral("--apply"));
    if (apply != args.has(QStringLiteral("-o")))
        throw Cli::TUsageError{QStringLiteral("--apply i -o OUT.prg podaje się razem")};
    const QString input = args.positional().at(0);
    const QString output = args.value(QStringLiteral("-o"));
    if (apply && QFileInfo(output).absoluteFilePath() == QFileInfo(input).absoluteFilePath())
        throw Cli::TUsageError{QStringLiteral("plik wynikowy musi być innym plikiem niż projekt")};

    TProject &project = Cli::OpenProjectFile(input);
    if (project.IntergreenGeometry().IsEmpty())
        throw TError(QStringLiteral("Projekt nie zawiera geometrii skrzyżowania"));
    const std::vector<TComputedIntergreen> computed =
        ComputeIntergreen(project.IntergreenGeometry());
    if (apply) {
        RaiseToComputed(project.IntergreenMatrix(), project.IntergreenCorMatrix(), computed,
                        rc.IloscGrup);
        ZapisProjektu(output, project);
    }
    const std::vector<TIntergreenComparison> pairs =
        CompareWithMatrix(computed, project.IntergreenMatrix(), project.IntergreenCorMatrix());
    int tooShort = 0;
    int missing = 0;
    for (const TIntergreenComparison &p : pairs) {
        tooShort += p.Verdict == TIntergreenVerdict::TooShort;
        missing += p.Verdict == TIntergreenVerdict::Missing;
    }
    Cli::Out(args.has(QStringLiteral("--json")) ? json(pairs) : lines(pairs));
    Cli::Err(QStringLiteral("Par: %1, za krótkich: %2, brakujących: %3\n")
                 .arg(pairs.size())
                 .arg(tooShort)
                 .arg(missing));
    return tooShort == 0 && missing == 0 ? Cli::ExitOk : Cli::ExitFailure;
}

const Cli::TCommandRegistration intergreenCommand{
    {QStringLiteral("intergreen"), QStringLiteral("PROJECT.prg [--json] [--apply -o OUT.prg]"),
     QStringLiteral("Oblicza czasy międzyzielone z geometrii skrzyżowania i porównuje je z "
                    "macierzą; --apply podnosi macierz do obliczonych czasów i zapisuje OUT.prg."),
     intergreen}};

} // namespace
