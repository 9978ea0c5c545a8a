#include "editing/groups/GeometryData.h"

#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <algorithm>

void TGeometryData::Load(const TProject &project, const TIntergreenMatrix &base,
                         const TIntergreenMatrix &correction)
{
    fGeometry = project.IntergreenGeometry();
    fMatrices.Load(project);
    fMatrices.Base() = base;
    fMatrices.Correction() = correction;
    fGroupNames.clear();
    fGroupTypes.clear();
    for (int g = 1; g <= std::min<int>(rc.IloscGrup, MaxGrup); ++g) {
        fGroupNames.append(AnsiToText(Grupy[g].Nazwa));
        fGroupTypes.append(Grupy[g].Typ);
    }
    Recompute();
}

QString TGeometryData::GroupLabel(int group) const
{
    const QString name = group >= 1 && group <= GroupCount() ? fGroupNames[group - 1] : QString();
    return QStringLiteral("%1 [%2]").arg(name).arg(group);
}

QStringList TGeometryData::GroupLabels() const
{
    QStringList labels;
    for (int g = 1; g <= GroupCount(); ++g)
        labels.append(GroupLabel(g));
    return labels;
}

void TGeometryData::AddStream(int group)
{
    group = std::clamp(group, 1, std::max(1, GroupCount()));
    QString stem = group <= GroupCount() ? fGroupNames[group - 1] : QString();
    if (!IsStreamName(stem) || stem.size() > MaxStreamNameLength - 2)
        stem = QStringLiteral("S%1").arg(group);
    QString name;
    for (int i = 0;; ++i) {
        name = stem + (i < 26 ? QString(QChar(u'a' + i)) : QString::number(i));
        if (fGeometry.IndexOfStream(name) < 0)
            break;
    }
    const quint8 type = group <= GroupCount() ? fGroupTypes[group - 1] : quint8(tgrK);
    fGeometry.Streams.append(DefaultGeometryStream(type, name, group));
    Recompute();
}

void TGeometryData::RemoveStream(int index)
{
    if (index < 0 || index >= fGeometry.Streams.size())
        return;
    const QString name = fGeometry.Streams[index].Name;
    fGeometry.Streams.removeAt(index);
    fGeometry.Points.removeIf(
        [&](const TConflictPoint &p) { return p.First == name || p.Second == name; });
    Recompute();
}

bool TGeometryData::RenameStream(int index, const QString &name)
{
    if (index < 0 || index >= fGeometry.Streams.size() || !IsStreamName(name))
        return false;
    const int other = fGeometry.IndexOfStream(name);
    if (other >= 0 && other != index)
        return false;
    const QString old = fGeometry.Streams[index].Name;
    fGeometry.Streams[index].Name = name;
    for (TConflictPoint &p : fGeometry.Points) {
        if (p.First == old)
            p.First = name;
        if (p.Second == old)
            p.Second = name;
    }
    Recompute();
    return true;
}

bool TGeometryData::AddPoint()
{
    const QList<TGeometryStream> &streams = fGeometry.Streams;
    for (int a = 0; a < streams.size(); ++a) {
        for (int b = a + 1; b < streams.size(); ++b) {
            if (streams[a].Group != streams[b].Group) {
                fGeometry.Points.append(TConflictPoint{streams[a].Name, streams[b].Name, 0, 0});
                Recompute();
                return true;
            }
        }
    }
    return false;
}

void TGeometryData::RemovePoint(int index)
{
    if (index < 0 || index >= fGeometry.Points.size())
        return;
    fGeometry.Points.removeAt(index);
    Recompute();
}

void TGeometryData::Recompute()
{
    fComputed = ComputeIntergreen(fGeometry);
}

TNullableInt TGeometryData::ComputedTime(int ending, int starting) const
{
    const auto it =
        std::lower_bound(fComputed.begin(), fComputed.end(), std::pair(ending, starting),
                         [](const TComputedIntergreen &c, std::pair<int, int> key) {
                             return std::pair(c.Ending, c.Starting) < key;
                         });
    if (it == fComputed.end() || it->Ending != ending || it->Starting != starting)
        return {};
    return it->Seconds;
}

TNullableInt TGeometryData::MatrixTime(int ending, int starting) const
{
    return ControllerIntergreen(Base(), Correction(), ending - 1, starting - 1);
}

int TGeometryData::TransferToMatrix()
{
    return RaiseToComputed(fMatrices.Base(), fMatrices.Correction(), fComputed, GroupCount());
}

QStringList TGeometryData::Validate() const
{
    QStringList errors = ValidateGeometry(fGeometry, GroupCount());
    const QString matrix = fMatrices.Check();
    if (!matrix.isEmpty())
        errors.append(matrix);
    return errors;
}

void TGeometryData::Store(TProject &project) const
{
    const QStringList errors = Validate();
    if (!errors.isEmpty())
        throw TError(errors.join(QLatin1Char('\n')));
    fMatrices.Store(project);
    if (!(project.IntergreenGeometry() == fGeometry)) {
        project.IntergreenGeometry() = fGeometry;
        SetZmiana(true);
    }
}
