// Small helpers of the generator tests: a reset project with a valid entry program, and the
// lines and table rows of the generated text.
#pragma once

#include "generation/Generator.h"
#include "model/AnsiText.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

inline TAnsiString A(const char *utf8)
{
    return TextToAnsi(QString::fromUtf8(utf8));
}

class GeneratorTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        CzyscZmienne();
        SetProject(std::make_unique<TProject>());
        // The reset leaves the entry program at position 1; the program list window is what
        // normally points rc at it.
        rc.NrPWE = 1;
    }
    void TearDown() override { CzyscZmienne(); }

    static TProject &project() { return GetCurrentProject(); }

    template <typename T>
    static T &addProgram(const char *name)
    {
        auto program = std::make_shared<T>();
        program->Nazwa = A(name);
        Programy.Add(program);
        rc.IloscProg = quint8(Programy.Ilosc());
        return *program;
    }

    // Groups and detectors sit on a module of the list (index 0 unless set otherwise).
    static void placeOneModule()
    {
        project().Modules().append(TModule{TModuleDescription::GetFromId(ModuleId_LD8), 1, {}});
    }

    static QByteArray generate() { return GenerateCProgram(project()); }

    // The lines of the text without their CR LF.
    static QList<QByteArray> lines(const QByteArray &text)
    {
        QList<QByteArray> out = text.split('\n');
        for (QByteArray &l : out) {
            if (l.endsWith('\r'))
                l.chop(1);
        }
        return out;
    }

    // The lines after the line that equals declaration, up to the closing "};".
    static QList<QByteArray> table(const QByteArray &text, const QByteArray &declaration)
    {
        const QList<QByteArray> all = lines(text);
        const qsizetype start = all.indexOf(declaration);
        if (start < 0) {
            ADD_FAILURE() << "no line " << declaration.constData();
            return {};
        }
        QList<QByteArray> rows;
        for (qsizetype i = start + 1; i < all.size() && all.at(i) != "};"; ++i)
            rows.append(all.at(i));
        return rows;
    }

    static bool hasLine(const QByteArray &text, const QByteArray &line)
    {
        return lines(text).contains(line);
    }
};
