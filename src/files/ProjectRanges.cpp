#include "files/ProjectRanges.h"

#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/IntergreenGeometry.h"
#include "model/NetworkFields.h"
#include "model/Project.h"
#include "model/Tables.h"

void CheckProjectRanges(const TProject &project)
{
    const qsizetype modules = project.Modules().size();
    if (modules > MaxBaseModules)
        throw TError(QStringLiteral("Moduły: %1 modułów, a na magistrali mieści się najwyżej %2")
                         .arg(modules)
                         .arg(MaxBaseModules));
    for (int i = 1; i <= qMin<int>(rc.IloscDet, MaxDet); ++i) {
        const TDetektor &d = Detektory[i];
        if (d.Typ > MaxDetectorType)
            throw TError(QStringLiteral("Detektor %1 (\"%2\"): typ %3 poza zakresem 0..%4")
                             .arg(i)
                             .arg(AnsiToText(d.Nazwa))
                             .arg(d.Typ)
                             .arg(MaxDetectorType));
    }
    const QStringList geometry = ValidateGeometry(project.IntergreenGeometry(), rc.IloscGrup);
    if (!geometry.isEmpty())
        throw TError(QStringLiteral("Geometria skrzyżowania: ") + geometry.first());
    const QString broken = NetworkFieldWithLineBreak(project.NetworkConfiguration());
    if (!broken.isEmpty())
        throw TError(
            QStringLiteral("Ustawienie sieci \"%1\" zawiera znak końca wiersza").arg(broken));
}
