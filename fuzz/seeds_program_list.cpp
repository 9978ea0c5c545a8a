// Seeds for fuzz_program_list: a small project with programs of every kind, a schedule and
// detectors whose failure reactions name programs, once without edits and once with a run of
// edits that adds, clones, moves and removes programs and edits the schedule.
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

bool writeSeed(const QDir &dir, const QString &name, const QByteArray &edits,
               const QByteArray &document)
{
    QFile f(dir.filePath(name));
    const char count = char(edits.size() / 2);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(&count, 1) != 1 ||
        f.write(edits) != edits.size() || f.write(document) != document.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
        return false;
    }
    return true;
}

QByteArray smallProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    Programy.GetProg(0)->Nazwa = "PZM";
    Programy.GetProg(1)->Nazwa = "PWE";
    auto grupowy = std::make_shared<TProgramGrupowy>();
    grupowy->Nazwa = "Rano";
    grupowy->Cykl = 255;
    Programy.Add(grupowy);
    auto fazowy = std::make_shared<TProgramFazowoGrupowy>();
    fazowy->Nazwa = "Dzien";
    fazowy->Koordynacja = 4;
    Programy.Add(fazowy);
    auto trends = std::make_shared<TProgramTrends>();
    trends->Nazwa = "Noc09";
    Programy.Add(trends);
    rc.IloscProg = quint8(Programy.Ilosc());
    rc.NumerProgAw = 3;
    rc.NumerProgSOTU = 2;
    rc.IloscDet = 3;
    for (int d = 1; d <= 3; ++d) {
        Detektory[d].Nazwa = "D" + QByteArray::number(d);
        Detektory[d].Awaria = quint8(d + 2);
        for (int p = 1; p <= 5; ++p)
            DetektoryCzasy[p][d].TO1 = quint8(p * 10 + d);
    }
    rc.IloscTerminow = 3;
    for (int day = 1; day <= MaxDni; ++day) {
        Terminy[day][1] = {0, 2};
        Terminy[day][2] = {0.25, 3};
        Terminy[day][3] = {0.75, 4};
    }
    FSetProgram = "return 2;";
    return SerializeProject(GetCurrentProject());
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s SEEDS_DIR\n", argv[0]);
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("fuzz_program_list")) ||
        !dir.cd(QStringLiteral("fuzz_program_list"))) {
        std::fprintf(stderr, "cannot make the seeds folder in %s\n", argv[1]);
        return 1;
    }
    try {
        const QByteArray document = smallProject();
        // Add, clone PR2, move PR4 up, remove PR3, add a schedule row, set its programs, copy
        // Monday onto Friday, mark PR2.
        const QByteArray edits("\x00\x01\x01\x02\x03\x24\x02\x03\x04\x00\x06\x15\x08\x1c\x09\x02",
                               16);
        const bool ok = writeSeed(dir, QStringLiteral("no_edits"), {}, document) &&
                        writeSeed(dir, QStringLiteral("edits"), edits, document);
        return ok ? 0 : 1;
    } catch (const TError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
