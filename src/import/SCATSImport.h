// Copies the chosen parts of a loaded SCATS file into the open project: group names and kinds,
// a new phase-group program with the phases and transition times, a new group program with the
// minimum times, and the intergreen matrix.
#pragma once

#include "import/SCATSFile.h"

#include <QString>

#include <memory>

class TProject;
class TProgramFazowoGrupowy;

struct TSCATSImportOptions
{
    bool ImportGroups = true;
    bool ImportDetectors = false; // never offered
    bool ImportPhases = true;
    bool ImportPhasesTransitions = true;
    bool ImportIntergreenMatrix = true;
    bool CreatePhaseProgram = true;
    bool CreateGroupProgram = true;
    QString GroupProgramName = QStringLiteral("S_ProgG");
    QString PhaseProgramName = QStringLiteral("S_ProgF");
};

// Reads and parses a SCATS file; throws TError with the message the user sees.
std::unique_ptr<TSCATSFile> OpenSCATS(const QString &fileName);

// Refuses a file with more groups than the project has in use (maxGroups).
void CheckSCATSGroupCount(const TSCATSFile &file, int maxGroups);

class TSCATSImport
{
public:
    explicit TSCATSImport(TProject &project) : fProject(project) {}

    // The copying stage, in this order: phase program, groups, group program, intergreen
    // matrix, phases, transitions. Marks the project changed.
    void ImportSCATS(const TSCATSFile &file, const TSCATSImportOptions &options);

    static int GetAdditionalTimeForGroupType(quint8 type);

private:
    static qint64 transitionTime(const TSCATSPhase &from, const TSCATSTransition &t);
    void ImportGroups(const TSCATSFile &file);
    void CreateGroupProgram(const TSCATSFile &file, const QString &name);
    TProgramFazowoGrupowy &CreatePhaseProgram(const QString &name);
    void ImportIntergreenMatrix(const TSCATSFile &file);
    void ImportPhases(const TSCATSFile &file, TProgramFazowoGrupowy &program);
    void ImportPhasesTransitions(const TSCATSFile &file, TProgramFazowoGrupowy &program);

    TProject &fProject;
};
