// A SCATS "XML201" export read into its own small model: signal groups, phases, phase-to-phase
// transitions and the intergreen matrix. The whole file is parsed and checked here before the
// import touches the project, so a bad file leaves the project as it was.
#pragma once

#include "model/IntergreenMatrix.h"
#include "model/Tables.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace pugi {
class xml_document;
}

// The controller has room for this many phases in a phase-group program and groups in a project.
inline constexpr int SCATSMaxPhases = 32;
inline constexpr int SCATSMaxGroups = 64;
// Times (minimum red and green, switching moments) become one-byte seconds of the programs.
inline constexpr int SCATSMaxTime = 255;

struct TSCATSGroup
{
    QString fShortName;
    qint32 fMinStoppedTime = 0; // minimum red
    qint32 fMinRunTime = 0;     // minimum green
    TTypGrupy fGroupType = tgrK;
    int fIdx = 0; // 0-based position among the file's groups
};

struct TSCATSPhase
{
    QList<const TSCATSGroup *> fStartingGroups; // green in the phase
    QList<const TSCATSGroup *> fEndingGroups;   // the phase's other listed groups
    QString fName;
    int fIdx = 0;

    bool IsStarting(const TSCATSGroup *group) const { return fStartingGroups.contains(group); }
};

struct TSCATSTransition
{
    const TSCATSGroup *fGroup = nullptr;
    qint32 fTime = 0; // the group's switching moment in the transition
};

struct TSCATSPhaseTransitions
{
    QString fName;
    std::vector<TSCATSTransition> fTransitions;
    const TSCATSPhase *fFromPhase = nullptr;
    const TSCATSPhase *fToPhase = nullptr;
};

class TSCATSFile
{
public:
    // Parses the document (UTF-8 unless a byte-order mark says otherwise). Throws TError with
    // the message the user sees; a file that fails leaves this object in an unspecified state.
    void Load(const QByteArray &bytes);

    const std::vector<std::unique_ptr<TSCATSGroup>> &Groups() const { return fGroups; }
    const std::vector<std::unique_ptr<TSCATSPhase>> &Phases() const { return fPhases; }
    const std::vector<std::unique_ptr<TSCATSPhaseTransitions>> &PhasesTransitions() const
    {
        return fPhasesTransitions;
    }
    const TIntergreenMatrix &IntergreenMatrix() const { return fIntergreenMatrix; }

    // Maps the kind text of AbstrSGTyp (compared without regard to case) to a group type.
    static TTypGrupy GroupTypeFromText(const QString &text);

private:
    void LoadSignalGroups(const pugi::xml_document &xml);
    void LoadPhases(const pugi::xml_document &xml);
    void LoadPhasesTransitions(const pugi::xml_document &xml);
    void LoadIntergreenMatrix(const pugi::xml_document &xml);

    const TSCATSGroup *GetGroupFromName(const QString &name) const;
    int GetGroupIdxFromName(const QString &name) const;

    std::vector<std::unique_ptr<TSCATSGroup>> fGroups;
    std::vector<std::unique_ptr<TSCATSPhase>> fPhases;
    TIntergreenMatrix fIntergreenMatrix;
    std::vector<std::unique_ptr<TSCATSPhaseTransitions>> fPhasesTransitions;
    QHash<QString, const TSCATSPhase *> fPhasesMap;
    QHash<QString, const TSCATSGroup *> fGroupsMap;
};
