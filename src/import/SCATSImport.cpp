#include "import/SCATSImport.h"

#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QFile>

#include <algorithm>

namespace {

// rc.IloscProg is a byte.
constexpr int MaxProgramow = 255;

QString GroupName(const TSCATSGroup &group)
{
    return QStringLiteral("GS_") + group.fShortName;
}

} // namespace

std::unique_ptr<TSCATSFile> OpenSCATS(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(
            QStringLiteral("Nie można otworzyć pliku %1: %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw TError(
            QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, file.errorString()));
    auto scats = std::make_unique<TSCATSFile>();
    scats->Load(bytes);
    return scats;
}

void CheckSCATSGroupCount(const TSCATSFile &file, int maxGroups)
{
    if (int(file.Groups().size()) > maxGroups)
        throw TError(QStringLiteral("Za mało modułów aby zaimportować wszystkie grupy."));
}

int TSCATSImport::GetAdditionalTimeForGroupType(quint8 type)
{
    switch (type) {
    case tgrK:
        return rc.TRYKolowa;
    case tgrK2:
        return rc.TRYKolowa2;
    default:
        return 0;
    }
}

// The moment a group switches in a transition, in seconds: a group that does not start in the
// phase the transition leaves also waits for its red-yellow. Wide enough never to overflow.
qint64 TSCATSImport::transitionTime(const TSCATSPhase &from, const TSCATSTransition &t)
{
    qint64 time = t.fTime;
    if (!from.IsStarting(t.fGroup))
        time += GetAdditionalTimeForGroupType(t.fGroup->fGroupType);
    return time;
}

void TSCATSImport::ImportSCATS(const TSCATSFile &file, const TSCATSImportOptions &options)
{
    // Checked before anything changes: a half-done import would be worse than none.
    if (options.ImportPhasesTransitions && options.CreatePhaseProgram) {
        for (const auto &transitions : file.PhasesTransitions()) {
            for (const TSCATSTransition &t : transitions->fTransitions) {
                const qint64 time = transitionTime(*transitions->fFromPhase, t);
                if (time > 255)
                    throw TError(QStringLiteral("Czas przełączenia grupy %1 w przejściu %2 "
                                                "(%3 s) przekracza 255 s")
                                     .arg(t.fGroup->fShortName, transitions->fName)
                                     .arg(time));
            }
        }
    }
    const int newPrograms = int(options.CreatePhaseProgram) + int(options.CreateGroupProgram);
    if (Programy.Ilosc() + newPrograms > MaxProgramow)
        throw TError(QStringLiteral("Projekt ma już %1 programów, nie można dodać kolejnych.")
                         .arg(Programy.Ilosc()));

    TProgramFazowoGrupowy *phaseProgram = nullptr;
    if (options.CreatePhaseProgram)
        phaseProgram = &CreatePhaseProgram(options.PhaseProgramName);
    if (options.ImportGroups)
        ImportGroups(file);
    if (options.CreateGroupProgram)
        CreateGroupProgram(file, options.GroupProgramName);
    if (options.ImportIntergreenMatrix)
        ImportIntergreenMatrix(file);
    if (options.ImportPhases && phaseProgram)
        ImportPhases(file, *phaseProgram);
    if (options.ImportPhasesTransitions && phaseProgram)
        ImportPhasesTransitions(file, *phaseProgram);
    // The import's result must not be lost on closing without a question.
    SetZmiana(true);
}

TProgramFazowoGrupowy &TSCATSImport::CreatePhaseProgram(const QString &name)
{
    auto program = std::make_shared<TProgramFazowoGrupowy>();
    program->Nazwa = TextToAnsi(name);
    Programy.Add(program);
    rc.IloscProg = quint8(rc.IloscProg + 1);
    return *program;
}

void TSCATSImport::ImportGroups(const TSCATSFile &file)
{
    for (const auto &group : file.Groups()) {
        TRGrup &g = Grupy[group->fIdx + 1];
        g.Nazwa = TextToAnsi(GroupName(*group));
        g.Typ = group->fGroupType;
    }
}

void TSCATSImport::CreateGroupProgram(const TSCATSFile &file, const QString &name)
{
    auto program = std::make_shared<TProgramGrupowy>();
    program->Nazwa = TextToAnsi(name);
    for (const auto &group : file.Groups()) {
        const TAnsiString wanted = TextToAnsi(GroupName(*group));
        int n = 0;
        for (int i = 1; i <= MaxGrup && n == 0; ++i) {
            if (Grupy[i].Nazwa == wanted)
                n = i;
        }
        if (n == 0)
            continue;
        qint64 minGreen = group->fMinRunTime;
        if (group->fGroupType == tgrP)
            minGreen -= rc.TGBPiesza;
        else if (group->fGroupType == tgrR)
            minGreen -= rc.TGBRower;
        TGrupaPG &entry = program->Grupy[n];
        entry.Okres[4].T = quint8(std::clamp<qint64>(minGreen, 0, 255));
        entry.Okres[12].T = quint8(group->fMinStoppedTime);
    }
    Programy.Add(program);
    rc.IloscProg = quint8(rc.IloscProg + 1);
}

void TSCATSImport::ImportIntergreenMatrix(const TSCATSFile &file)
{
    TIntergreenMatrix &matrix = fProject.IntergreenMatrix();
    matrix.Clear();
    matrix.CopyFrom(file.IntergreenMatrix());
    fProject.IntergreenCorMatrix().Clear();
}

void TSCATSImport::ImportPhases(const TSCATSFile &file, TProgramFazowoGrupowy &program)
{
    program.IleFaz = quint8(file.Phases().size());
    for (const auto &phase : file.Phases()) {
        TFazyFaza &faza = program.Fazy[phase->fIdx + 1];
        faza.Opis = TextToAnsi(phase->fName);
        for (const TSCATSGroup *group : phase->fStartingGroups)
            SetBit(faza.Grupy, group->fIdx, true);
    }
}

void TSCATSImport::ImportPhasesTransitions(const TSCATSFile &file, TProgramFazowoGrupowy &program)
{
    for (const auto &transitions : file.PhasesTransitions()) {
        const TSCATSPhase &from = *transitions->fFromPhase;
        const TSCATSPhase &to = *transitions->fToPhase;
        TFazyFaza &faza = program.Fazy[from.fIdx + 1];
        for (const TSCATSTransition &t : transitions->fTransitions) {
            faza.TPG[to.fIdx + 1][t.fGroup->fIdx + 1] = quint8(transitionTime(from, t));
        }
    }
}
