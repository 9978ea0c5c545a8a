#include "files/legacy/LegacyReaders.h"

#include "model/Project.h"
#include "model/Tables.h"

// Releases 1.3 to 1.7: the TRENDS link, the local IP text, the serials and the additional
// equipment, channels of groups and detectors and the 24 V outputs.

void TRW1_3::Read()
{
    TRW1_2::Read();
    ReadTrends();
}

void TRW1_3::ReadTrends()
{
    Trends = TTrends();
    Trends.Jest = ReadBoolean();
    Trends.IdSk = quint32(ReadInteger());
    Trends.StgCRC = quint32(ReadInteger());
    Trends.StgLen = quint32(ReadInteger());
}

void TRW1_4::ReadRC()
{
    TRW1_3::ReadRC();
    rc.LokalIPSter_old = ReadString();
}

void TRW1_6::ReadModuly()
{
    TRW1_5::ReadModuly();
    const qint32 count = ReadInteger();
    WypDod.clear();
    for (qint32 i = 0; i < count; ++i) {
        TWypDod w;
        w.Typ = ReadString();
        w.Nazwa = ReadString();
        w.NrFabr = ReadString();
        WypDod.append(w);
    }
}

void TRW1_6::ReadDetektor(TDetektor &d)
{
    TRW1_5::ReadDetektor(d);
    d.Lampka = ReadByte();
}

void TRW1_7::Read()
{
    TRW1_6::Read();
    ReadOut24V();
}

void TRW1_7::ReadGrupy()
{
    TRW1_6::ReadGrupy();
    for (int i = 1; i <= rc.IloscGrup; ++i)
        Grupy[i].Kanal = ReadByte();
}

void TRW1_7::ReadDetektor(TDetektor &d)
{
    d.Adr = ReadByte();
    d.Nr = ReadByte();
    // Release 1.7 alone stored detector modules counted from 0.
    d.Modul = ReadByte();
    d.Kanal = ReadByte();
    d.Nazwa = ReadString();
    d.Typ = ReadByte();
    d.Liczy = ReadBoolean();
    d.Negacja = ReadBoolean();
    d.Awaria = ReadByte();
    d.Lampka = ReadByte();
}

void TRW1_7::ReadOut24V()
{
    rc.IloscWy24V = quint8(CheckCount(ReadByte(), MaxWy24V, QStringLiteral("wyjść 24V")));
    for (int i = 1; i <= rc.IloscWy24V; ++i) {
        TWy24V &w = Wy24V[i];
        w.Adr = ReadByte();
        w.Nr = ReadByte();
        w.Modul = ReadByte();
        w.Kanal = ReadByte();
        w.TypWyjscia = ReadByte();
        w.TypLampki = ReadByte();
        w.grupa = ReadByte();
        w.Detektor = ReadByte();
        w.Nazwa = ReadString();
        w.Funkcja = ReadString();
    }
}
