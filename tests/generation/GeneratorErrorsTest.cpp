// A project from which no sound program can be written is refused with a message, and the
// output file is neither created nor replaced.
#include "GeneratorTestSupport.h"

#include "model/Error.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one look
// alike here; the tests check existence separately with QFile::exists where that difference
// matters.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from this helper on failure, so the calling test
// goes on running even when the file could not be created.
void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// The file is filled with other bytes first, so matching generate() afterwards shows that EksportC
// replaces the whole old content instead of keeping or appending to it.
TEST_F(GeneratorTest, EksportCWritesTheGeneratedText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plik.c"));
    write(path, "stary program");
    EksportC(path, project());
    EXPECT_EQ(readAll(path), generate());
}

TEST_F(GeneratorTest, EksportCReportsAFolderItCannotWriteInto)
{
    QTemporaryDir dir;
    // The subfolder "brak" is never created inside the temporary directory, so the target's parent
    // folder does not exist and the write has to fail.
    const QString path = dir.filePath(QStringLiteral("brak/plik.c"));
    // Only TError is caught; any other exception type escapes and fails the test as an uncaught
    // exception rather than as a wrong message.
    try {
        EksportC(path, project());
        FAIL() << "no error";
    } catch (const TError &e) {
        // Only a fragment of the message is required, so wording around it may change; e.what() is
        // streamed so a failure shows the full text that did arrive.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nie można zapisać pliku"))) << e.what();
    }
}

TEST_F(GeneratorTest, BadProjectsAreRefusedAndNoFileIsTouched)
{
    // Each case has a name for SCOPED_TRACE, a function that damages the freshly reset project in
    // exactly one way, and a fragment the refusal message must contain.
    struct
    {
        const char *name;
        std::function<void()> spoil;
        const char *message;
    } cases[] = {
        {"entry program position on the flashing-yellow program", [] { rc.NrPWE = 0; },
         "nie jest programem wejściowym"},
        {"entry program position beyond the list", [] { rc.NrPWE = 9; },
         "nie jest programem wejściowym"},
        {"imported variable number not a number",
         [] { ZmImport.Add(A("im"), A("0"), A(""), A("abc")); }, "numer zmiennej \"abc\""},
        {"imported variable controller not a number",
         [] { ZmImport.Add(A("im"), A("uchar"), A(""), A("1")); }, "numer sterownika \"uchar\""},
        {"detector module index out of range",
         [] {
             // Counting one detector makes detector 1 part of the checked set; its module index 2
             // is then expected to be reported as out of range.
             rc.IloscDet = 1;
             Detektory[1].Modul = 2;
         },
         "Detektor 1 odwołuje się do modułu o indeksie 2"},
        {"group module index out of range",
         [] {
             // Even index 1 is refused for a group here, as the expected message shows, because no
             // module has been added in this case.
             rc.IloscGrup = 1;
             Grupy[1].Modul = 1;
         },
         "Grupa 1 odwołuje się do modułu o indeksie 1"},
        {"card position beyond the map",
         [] {
             // A module is added first so that the group's module reference is valid, which leaves
             // card position 64 as the only fault; the map has 64 rows, 0..63, as the Przejscia
             // table in the tables test shows.
             GetCurrentProject().Modules().append(
                 TModule{TModuleDescription::GetFromId(128), 0, {}});
             rc.IloscGrup = 1;
             Grupy[1].Adr = 64;
         },
         "pozycji karty 64"},
        {"module address beyond the map",
         [] {
             // Base address 70 lies past the last of the 64 map rows.
             GetCurrentProject().Modules().append(
                 TModule{TModuleDescription::GetFromId(64), 70, {}});
         },
         "adres bazowy 70"},
        {"name the program uses for itself",
         [] {
             // "Programy" is the name of the program table the generator writes itself (TProgram
             // Programy[...]), so a group with that name would clash with it.
             rc.IloscGrup = 1;
             Grupy[1].Nazwa = A("Programy");
         },
         "\"Programy\" jest nieprawidłowa"},
        {"C keyword",
         [] {
             // A user variable named with a C keyword is refused by name, just like a badly formed
             // identifier.
             UserVars.append({QStringLiteral("while"), 0, {}, false});
         },
         "\"while\" jest nieprawidłowa"},
        {"name that is not a C identifier",
         [] {
             // The space makes "D 1" fail as a C identifier; the message also names the kind of
             // object, detector.
             rc.IloscDet = 1;
             Detektory[1].Nazwa = A("D 1");
         },
         "\"D 1\" (detektor) jest nieprawidłowa"},
        {"name that would rewrite the program",
         [] { ZmGlobalne.Add(A("x = 1; void evil(void) {}\r\nint y"), A("int"), A(""), A("0")); },
         "jest nieprawidłowa"},
        // A file packed from JSON gets around the editors' name checks.
        {"exported and user variable of one name",
         [] {
             // The message lists both holders of the clashing name, each with its kind, its number
             // and its name.
             ZmExport.Add(A("uv0"), A("sint"), A(""), A("0"));
             UserVars.append({QStringLiteral("uv0"), 0, {}, false});
         },
         "\"uv0\": zmienna eksportowana nr 1 \"uv0\" i zmienna użytkownika nr 1 \"uv0\""},
        {"group and detector of one name",
         [] {
             // Two objects of different kinds share "K1"; the expected text names group 1 and
             // detector 2.
             rc.IloscGrup = 1;
             Grupy[1].Nazwa = A("K1");
             rc.IloscDet = 2;
             Detektory[2].Nazwa = A("K1");
         },
         "\"K1\": grupa nr 1 \"K1\" i detektor nr 2 \"K1\""},
        {"detector named like a name a group brings",
         [] {
             // The detector's name "K1_S" clashes with a name that group "K1" brings with it, and
             // the message charges the clash to group 1.
             rc.IloscGrup = 1;
             Grupy[1].Nazwa = A("K1");
             rc.IloscDet = 1;
             Detektory[1].Nazwa = A("K1_S");
         },
         "\"K1_S\": grupa nr 1 \"K1\" i detektor nr 1 \"K1_S\""},
        {"global variable named like a queue channel",
         [] {
             // In the same way a queue channel named "Kolejka" brings the name "Kolejka_ZERO",
             // which the global variable then collides with.
             TQueueChannel q;
             q.Name = QStringLiteral("Kolejka");
             GetCurrentProject().QueueChannels().append(q);
             ZmGlobalne.Add(A("Kolejka_ZERO"), A("int"), A(""), A("0"));
         },
         "zmienna globalna nr 1 \"Kolejka_ZERO\" i kanał kolejki nr 1 \"Kolejka\""},
        {"more exported variables than the interface holds",
         [] {
             // This adds e0..e16, seventeen exported variables, and the message reports that
             // count.
             for (int i = 0; i < 17; ++i)
                 ZmExport.Add("e" + QByteArray::number(i), "sint", "", "0");
         },
         "17 zmiennych eksportowanych"},
        {"queue channel with more detectors than a channel holds",
         [] {
             // The channel gets detectors 1..17, one more than the limit of 16 that the expected
             // text names.
             TQueueChannel q;
             q.Name = QStringLiteral("K1");
             for (int i = 1; i <= 17; ++i)
                 q.InDetectors.append(i);
             GetCurrentProject().QueueChannels().append(q);
         },
         "najwyżej 16"},
        {"more phases than a program holds", [] { Programy.GetProg(1)->IleFaz = 33; },
         "najwyżej 32"},
        {"program count out of step with the list", [] { rc.IloscProg = 3; }, "nie zgadza się"},
        {"statistics channel on a detector that does not exist",
         [] {
             // Detector 0 is named in the message, and detectors are numbered from 1, as
             // Detektory[1] shows elsewhere.
             GetCurrentProject().StatisticsChannels().append({QStringLiteral("S"), 0, 1, 10});
         },
         "detektor 0"},
        // The editors reset such targets; a file from elsewhere can still hold one.
        {"condition leading past the phases",
         [] {
             // Position 1 holds the entry program "PrWE", a phase-group program in a fresh
             // project, which is why the static_cast below is made.
             TProgram &we = *Programy.GetProg(1);
             we.IleFaz = 3;
             // The target is phase 9 while only 3 phases are in use, so the range the message
             // reports is 1..3.
             static_cast<TProgramFazowoGrupowy &>(we).Fazy[2].Wybor[1] = {9, A("return 1;")};
         },
         "\"PrWE\": faza 2: warunek 1: faza docelowa 9 poza zakresem 1..3."},
        {"condition without a target",
         [] {
             // Target 0 counts as out of range too, so a condition that has a text but no target
             // is refused rather than skipped.
             TProgram &we = *Programy.GetProg(1);
             we.IleFaz = 2;
             static_cast<TProgramFazowoGrupowy &>(we).Fazy[1].Wybor[2] = {0, A("return 1;")};
         },
         "\"PrWE\": faza 1: warunek 2: faza docelowa 0 poza zakresem 1..2."},
        {"group program condition leading past the phases",
         [] {
             // A group program is checked phase by phase as well: with 2 phases in use, target 3
             // of phase 2, condition 2 is reported with the program's name.
             TProgramGrupowy &g = addProgram<TProgramGrupowy>("Dzienny");
             g.IleFaz = 2;
             g.Fazy[2].Wybor[2] = {3, A("return 1;")};
         },
         "\"Dzienny\": faza 2: warunek 2: faza docelowa 3 poza zakresem 1..2."},
        {"intergreen matrices of different sizes",
         [] { GetCurrentProject().IntergreenMatrix().Resize(2); }, "Macierze są różnych rozmiarów"},
    };
    // Every case is checked against its own fresh project with the entry program at position 1, a
    // valid position, so the spoil is the only fault present.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The spoil functions write globals such as rc, Grupy, Detektory and ZmImport, which
        // outlive one loop pass; this reset runs before each spoil so no case sees the previous
        // case's damage.
        CzyscZmienne();
        SetProject(std::make_unique<TProject>());
        rc.NrPWE = 1;
        c.spoil();

        // A new temporary directory for each case keeps the entry-list check below limited to this
        // case's files.
        QTemporaryDir dir;
        const QString existing = dir.filePath(QStringLiteral("plik.c"));
        const QString fresh = dir.filePath(QStringLiteral("nowy.cpp"));
        write(existing, "dobry program");
        // Both targets are tried: the existing file shows that nothing is overwritten or
        // truncated, and the fresh path shows that no file is created.
        for (const QString &path : {existing, fresh}) {
            try {
                EksportC(path, project());
                // ADD_FAILURE rather than FAIL, so the loop still tries the other path and the
                // file checks still run.
                ADD_FAILURE() << "no error";
            } catch (const TError &e) {
                EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
            }
        }
        EXPECT_EQ(readAll(existing), "dobry program");
        EXPECT_FALSE(QFile::exists(fresh));
        // The directory must hold exactly plik.c, so no temporary or half-written file may be left
        // beside the target after the refusal.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"plik.c"});
    }
}
