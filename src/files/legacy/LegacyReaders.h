// The readers of the binary project files of releases 1.1 to 1.10: one class per release, each
// the previous release's reader with the sections that release changed or added. They fill the
// controller tables, the program list and the given project directly.
#pragma once

#include "files/legacy/LegacyStream.h"

#include <memory>

class TProgram;
class TProgramFazowoGrupowy;
class TProgramGrupowy;
struct TCoordination;
struct TDetektor;

// The coordination of a project derived from the old work-mode, coordination and time-source
// codes of the settings block.
TCoordination CoordinationFromOldCodes(quint8 trybPracy, quint8 koordynacja, quint8 zrodloCzasu);

// The reader for a version key (major * 100 + minor, 101..110); nullptr for any other key.
std::unique_ptr<TRWStream> CreateLegacyReader(int versionKey, QByteArray data, qsizetype offset,
                                              TProject &project);

class TRW1_1 : public TRWStream
{
public:
    using TRWStream::TRWStream;

    void Read() override;

protected:
    virtual void ReadRC();
    virtual void ReadModuly();
    virtual void ReadGrupy();
    virtual void ReadSterowniki();
    virtual void ReadTerminy();
    virtual void ReadGrupyObce();
    virtual void ReadRegJasnosci();
    virtual void ReadTMZ();
    virtual void ReadDetektory();
    virtual void ReadDetektoryObce();
    virtual void ReadFunkcje();
    virtual void ReadZmienneGlobalne();
    virtual void ReadProgramy();

    // Parts of records that later releases extend in the middle.
    virtual QString ReadModuleSerial() { return {}; }
    virtual TAnsiString ReadZmiennaKomentarz() { return {}; }
    virtual void ReadDetektor(TDetektor &d);
    // The program for a kind text; nullptr when the release does not know the kind.
    virtual std::unique_ptr<TProgram> CreateProgram(const TAnsiString &kind);
    virtual void ReadProgramExtra(TProgram &program);
    // What follows the last program (the phase descriptions of releases 1.5 to 1.7).
    virtual void ReadProgramyTrailer() {}

    void ReadProgram(TProgram &program);
    void ReadFazyFG(TProgramFazowoGrupowy &program);
    void ReadFazyPG(TProgramGrupowy &program);
    // IleFaz strings into the descriptions of the phases of every phase-group or entry program.
    void ReadOpisyFaz();

    // The module count of the settings block, used by the modules section.
    int fModuleCount = 0;
};

class TRW1_2 : public TRW1_1
{
public:
    using TRW1_1::TRW1_1;

protected:
    TAnsiString ReadZmiennaKomentarz() override { return ReadString(); }
};

class TRW1_3 : public TRW1_2
{
public:
    using TRW1_2::TRW1_2;
    void Read() override;

protected:
    void ReadTrends();
};

class TRW1_4 : public TRW1_3
{
public:
    using TRW1_3::TRW1_3;

protected:
    void ReadRC() override;
};

class TRW1_5 : public TRW1_4
{
public:
    using TRW1_4::TRW1_4;

protected:
    void ReadProgramyTrailer() override { ReadOpisyFaz(); }
};

class TRW1_6 : public TRW1_5
{
public:
    using TRW1_5::TRW1_5;

protected:
    void ReadModuly() override;
    QString ReadModuleSerial() override { return ReadText(); }
    void ReadDetektor(TDetektor &d) override;
};

class TRW1_7 : public TRW1_6
{
public:
    using TRW1_6::TRW1_6;
    void Read() override;

protected:
    void ReadGrupy() override;
    void ReadDetektor(TDetektor &d) override;
    virtual void ReadOut24V();
};

class TRW1_8 : public TRW1_7
{
public:
    using TRW1_7::TRW1_7;
    void Read() override;

protected:
    void ReadFunkcje() override;
    std::unique_ptr<TProgram> CreateProgram(const TAnsiString &kind) override;
    void ReadProgramExtra(TProgram &program) override;
    void ReadProgramyTrailer() override {}
    void ReadDetektor(TDetektor &d) override;
    virtual void ReadGrupyTrends();
};

class TRW1_9 : public TRW1_8
{
public:
    using TRW1_8::TRW1_8;
    void Read() override;

protected:
    virtual void ReadZmienneExport();
    virtual void ReadZmienneImport();
    // Settings that 1.9 does not store, derived from the ones it does.
    void DeriveSettings();
};

class TRW1_10 : public TRW1_9
{
public:
    using TRW1_9::TRW1_9;
    void Read() override;

protected:
    void ReadTrailer();
};
