// A small project for the detectors editor's tests: four detectors on two modules, three
// programs (flashing yellow, entry, one group program), two cooperating controllers listed out
// of name order, one foreign detector and one of each channel kind.
#pragma once

#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

inline void BuildProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &project = GetCurrentProject();
    TModule loops;
    loops.Description = TModuleDescription::GetFromId(ModuleId_LD8);
    loops.BaseAddress = 33;
    TModule io = loops;
    io.Description = TModuleDescription::GetFromId(ModuleId_IO16);
    io.BaseAddress = 34;
    project.Modules() = {loops, io};

    auto program = std::make_shared<TProgramGrupowy>();
    program->Nazwa = "Dzienny";
    Programy.Add(program);
    rc.IloscProg = quint8(Programy.Ilosc());

    rc.IloscGrup = 1;
    Grupy[1].Nazwa = "G1";
    rc.IloscDet = 4;
    for (int i = 1; i <= 4; ++i) {
        TDetektor &d = Detektory[i];
        d.Nazwa = "D" + QByteArray::number(i);
        d.Nr = quint8(i);
        d.Adr = i <= 2 ? 33 : 34;
        d.Modul = i <= 2 ? 0 : 1;
        d.Kanal = quint8(i - 1);
        d.Typ = 2;
        d.Lampka = quint8(40 + i);
        for (int p = 1; p <= MaxProgCzasow; ++p)
            DetektoryCzasy[p][i].TO1 = quint8(10 * p + i);
    }
    rc.IloscSter = 2;
    Sterowniki[1] = {"SB", "10.0.0.2", "drugi"};
    Sterowniki[2] = {"SA", "10.0.0.1", "pierwszy"};
    rc.IloscDetObcych = 1;
    DetObce[1] = {0, 5, "DO1"};
    project.QueueChannels() = {{{1}, {2}, QStringLiteral("K1")}};
    project.StatisticsChannels() = {{QStringLiteral("S1"), 1, 2, 300}};
    project.StatisticsThresholds() = {{QStringLiteral("osobowe"), 50},
                                      {QStringLiteral("ciezarowe"), 2550}};
    project.ReportingPoints() = {{QStringLiteral("P1"), 7, QStringLiteral("opis")}};
    SetZmiana(false);
}
