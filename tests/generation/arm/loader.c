/*
 * Runs on the controller's architecture (under qemu-arm in the tests): loads a compiled
 * controller program the way the runtime does, calls InitSO and compares what ZmienneSO holds
 * with the expectations the test wrote, one per line:
 *
 *   count NAME VALUE            a count member of TZmienneSO (IloscGrup, IloscProg, ...)
 *   number NAME VALUE           NrPWE, NrPAW, NrPSOTU
 *   wersja A B C D
 *   grupa I NAME                Grupy[I].Nazwa (NAME is the rest of the line, may be empty)
 *   detektor I NAME             Detektory[I].Nazwa
 *   tmz E S VALUE               TMZ[E][S]
 *   program I NUMER TYP ILEFAZ NAME
 *                               Programy[I]; also checks that a FG/GR program has its structure
 *   eksport K VALUE             _w->ZmienneEksportowe[K] after InitSO
 *   miasto TEXT                 ZmienneSO.Miasto
 *
 * Prints one line per mismatch and exits 1 when there was any, 2 on a usage or load error.
 */
#include "TypyAPP.h"
#include "TypySO.h"

#include <dlfcn.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef TZmienneSO *(*TInitSO)(struct TZmienneAPP *);

static int failures = 0;

#define MEMBER(name)                                                                               \
    {                                                                                              \
#name, offsetof(TZmienneSO, name)                                                          \
    }
static const struct
{
    const char *name;
    size_t offset;
} byteMembers[] = {
    MEMBER(IloscGrup),      MEMBER(IloscDet),        MEMBER(IloscModulow),
    MEMBER(IloscDetObcych), MEMBER(IloscProgF),      MEMBER(IloscProg),
    MEMBER(IloscTerminow),  MEMBER(IloscGrupObcych), MEMBER(IloscSter),
    MEMBER(IloscZmObcych),  MEMBER(IloscZmEksport),  MEMBER(IloscZmUzytkownika),
    MEMBER(IloscKolejek),   MEMBER(IloscWy24V),      MEMBER(IloscPunktowMeld),
    MEMBER(IloscStatystyk), MEMBER(IloscProgowStat), MEMBER(NrPWE),
    MEMBER(NrPAW),          MEMBER(NrPSOTU),
};

static void fail(const char *line, const char *what, const char *got)
{
    ++failures;
    printf("NIEZGODNOSC: %s -> %s \"%s\"\n", line, what, got ? got : "(null)");
}

static void checkNumber(const char *line, long expected, long got)
{
    if (expected != got) {
        char text[32];
        snprintf(text, sizeof text, "%ld", got);
        fail(line, "jest", text);
    }
}

static void checkText(const char *line, const char *expected, const char *got)
{
    if (got == NULL || strcmp(expected, got) != 0)
        fail(line, "jest", got);
}

/* The rest of the line after n space-separated fields, without its line end. */
static const char *rest(const char *line, int fields)
{
    const char *p = line;
    for (int i = 0; i < fields && p; ++i) {
        p = strchr(p, ' ');
        if (p)
            ++p;
    }
    return p ? p : "";
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "uzycie: %s PLIK.so OCZEKIWANE.txt\n", argv[0]);
        return 2;
    }
    /* Lazy: helpers of the compiler's run-time library that the object calls are resolved
       only when called; the tables are data and need nothing. */
    void *so = dlopen(argv[1], RTLD_LAZY | RTLD_LOCAL);
    if (!so) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    TInitSO initSO = (TInitSO)dlsym(so, "InitSO");
    if (!initSO) {
        fprintf(stderr, "brak InitSO: %s\n", dlerror());
        return 2;
    }
    static struct TZmienneAPP app;
    TZmienneSO *z = initSO(&app);
    if (!z) {
        fprintf(stderr, "InitSO zwrocilo 0\n");
        return 2;
    }
    FILE *in = fopen(argv[2], "r");
    if (!in) {
        perror(argv[2]);
        return 2;
    }

    char line[4096];
    int checks = 0;
    while (fgets(line, sizeof line, in)) {
        line[strcspn(line, "\r\n")] = 0;
        if (!line[0])
            continue;
        char kind[32] = "", name[64] = "";
        long a = 0, b = 0, c = 0, d = 0;
        sscanf(line, "%31s", kind);
        ++checks;
        if (strcmp(kind, "count") == 0 || strcmp(kind, "number") == 0) {
            if (sscanf(line, "%*s %63s %ld", name, &a) != 2) {
                fail(line, "zly wiersz", "");
                continue;
            }
            size_t i;
            for (i = 0; i < sizeof byteMembers / sizeof byteMembers[0]; ++i)
                if (strcmp(byteMembers[i].name, name) == 0)
                    break;
            if (i == sizeof byteMembers / sizeof byteMembers[0]) {
                fail(line, "nieznane pole", name);
                continue;
            }
            checkNumber(line, a, *((const unsigned char *)z + byteMembers[i].offset));
        } else if (strcmp(kind, "wersja") == 0) {
            sscanf(line, "%*s %ld %ld %ld %ld", &a, &b, &c, &d);
            checkNumber(line, a, z->Wersja[0]);
            checkNumber(line, b, z->Wersja[1]);
            checkNumber(line, c, z->Wersja[2]);
            checkNumber(line, d, z->Wersja[3]);
        } else if (strcmp(kind, "grupa") == 0) {
            sscanf(line, "%*s %ld", &a);
            checkText(line, rest(line, 2), z->Grupy[a].Nazwa);
        } else if (strcmp(kind, "detektor") == 0) {
            sscanf(line, "%*s %ld", &a);
            checkText(line, rest(line, 2), z->Detektory[a].Nazwa);
        } else if (strcmp(kind, "tmz") == 0) {
            sscanf(line, "%*s %ld %ld %ld", &a, &b, &c);
            checkNumber(line, c, z->TMZ[a][b]);
        } else if (strcmp(kind, "program") == 0) {
            long numer = 0, typ = 0, ileFaz = 0;
            sscanf(line, "%*s %ld %ld %ld %ld", &a, &numer, &typ, &ileFaz);
            const TProgram *p = &z->Programy[a];
            checkNumber(line, numer, p->Numer);
            checkNumber(line, typ, p->Typ);
            checkNumber(line, ileFaz, p->IleFaz);
            checkText(line, rest(line, 5), p->Nazwa);
            if ((typ == tpFG || typ == tpGR) && (p->Program == NULL || p->CzasyDetektora == NULL))
                fail(line, "brak struktury programu", "");
            if (typ == tpZM && p->Program != NULL)
                fail(line, "program ZM ze struktura", "");
        } else if (strcmp(kind, "eksport") == 0) {
            sscanf(line, "%*s %ld %ld", &a, &b);
            checkNumber(line, b, app.ZmienneEksportowe[a]);
        } else if (strcmp(kind, "miasto") == 0) {
            checkText(line, rest(line, 1), z->Miasto);
        } else {
            fail(line, "nieznany wiersz", kind);
        }
    }
    fclose(in);
    printf("sprawdzono %d, niezgodnosci %d\n", checks, failures);
    return failures ? 1 : 0;
}
