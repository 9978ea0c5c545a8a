#include "files/legacy/LegacyReaders.h"

#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

// Releases 1.8 to 1.10: TRENDS programs and colours, the network text, the fourth user function,
// exported and imported variables, the settings 1.9 derives and the 1.10 trailer.

void TRW1_8::Read()
{
    TRW1_7::Read();
    // The network configuration is kept in its network.conf text form.
    fProject.NetworkConfiguration().FromString(AnsiToText(ReadString()));
    ReadGrupyTrends();
}

void TRW1_8::ReadFunkcje()
{
    TRW1_7::ReadFunkcje();
    FRazNaSek = ReadString();
}

std::unique_ptr<TProgram> TRW1_8::CreateProgram(const TAnsiString &kind)
{
    if (kind == TypTrends)
        return std::make_unique<TProgramTrends>();
    return TRW1_7::CreateProgram(kind);
}

void TRW1_8::ReadProgramExtra(TProgram &program)
{
    if (auto *trends = dynamic_cast<TProgramTrends *>(&program)) {
        trends->TypProgTrens = ReadString();
        trends->NrProgTrends = ReadByte();
    }
}

void TRW1_8::ReadDetektor(TDetektor &d)
{
    TRW1_7::ReadDetektor(d);
    // From 1.8 modules are counted from 1 again, as for the groups.
    d.Modul = quint8(d.Modul - 1);
    d.NrExt = ReadByte();
}

void TRW1_8::ReadGrupyTrends()
{
    const int count = CheckCount(ReadByte(), MaxGrup, QStringLiteral("grup z kolorami TRENDS"));
    for (int i = 1; i <= count; ++i) {
        TRGrup &g = Grupy[i];
        ReadBuf(g.okr_g.data(), qsizetype(g.okr_g.size()));
        ReadBuf(g.okr_f.data(), qsizetype(g.okr_f.size()));
        ReadBuf(g.okr_a.data(), qsizetype(g.okr_a.size()));
        ReadBuf(g.okr_u.data(), qsizetype(g.okr_u.size()));
    }
}

namespace {

void ReadVariables(TRWStream &stream, TZmGlobalne &list)
{
    const qint32 count = stream.ReadInteger();
    list.Clear();
    for (qint32 i = 0; i < count; ++i) {
        const TAnsiString name = stream.ReadString();
        const TAnsiString type = stream.ReadString();
        const TAnsiString initial = stream.ReadString();
        const TAnsiString comment = stream.ReadString();
        list.Add(name, type, comment, initial);
    }
}

} // namespace

void TRW1_9::Read()
{
    TRW1_8::Read();
    ReadZmienneExport();
    ReadZmienneImport();
    DeriveSettings();
}

void TRW1_9::ReadZmienneExport()
{
    ReadVariables(*this, ZmExport);
}

void TRW1_9::ReadZmienneImport()
{
    ReadVariables(*this, ZmImport);
}

void TRW1_9::DeriveSettings()
{
    rc.TRYKolowa2 = rc.TRYKolowa;
    rc.TYKolowa2 = rc.TYKolowa;
    rc.TGBKolowa2 = rc.TGBTramwaj;
    rc.TGBRower = rc.TGBPiesza;
    rc.TYZoltaMig = 0;
    // The exit sequence was the entry program's start sequence in these releases.
    auto *we = dynamic_cast<TProgramWE *>(Programy.GetProg(rc.NrPWE));
    if (!we)
        throw TError(QStringLiteral("Plik projektu jest uszkodzony: program na pozycji %1 "
                                    "(NrPWE) nie jest programem wejściowym.")
                         .arg(rc.NrPWE));
    rc.TExitSeqR = we->SR;
    rc.TExitSeqYB = we->SYB;
}

void TRW1_10::Read()
{
    TRW1_9::Read();
    ReadTrailer();
}

void TRW1_10::ReadTrailer()
{
    rc.TGBRower = ReadByte();
    rc.TGBPiesza = ReadByte();
    rc.TYZoltaMig = ReadByte();
    rc.TRYKolowa2 = ReadByte();
    rc.TGBKolowa2 = ReadByte();
    rc.TYKolowa2 = ReadByte();
    ReadOpisyFaz();
    rc.TExitSeqR = ReadByte();
    rc.TExitSeqYB = ReadByte();
    UserVars.clear();
    if (BytesLeft() <= 0)
        return;
    const qint32 count = ReadInteger();
    for (qint32 i = 0; i < count; ++i) {
        TUserVar v;
        v.Name = ReadText();
        v.InitialValue = ReadInteger();
        v.Description = ReadText();
        v.ReadOnly = ReadBoolean();
        UserVars.append(v);
    }
}
