// Decoded console messages: one live state of the controller (TControllerState) and the
// controller's names table (TNamesInfo), with the hexadecimal decoders the state's bulk needs.
// Plain values: the console client fills a fresh one per message and subscribers may keep copies.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringView>

// Pairs of hexadecimal digits, high digit first, one byte per pair. A text of odd length or
// with a character that is not a hexadecimal digit gives an empty result and *ok = false.
QByteArray DecodeHex(QStringView text, bool *ok = nullptr);
// Eight entries per pair of digits, most significant bit first.
QList<bool> DecodeHexPerBit(QStringView text, bool *ok = nullptr);
// One entry 0..15 per digit.
QByteArray DecodeHexPer4bits(QStringView text, bool *ok = nullptr);

struct TControllerStateState
{
    qint32 ProgramNo = 0; // 0-based index into the names table's programs
    qint32 TB = 0;        // the controller's time counter
    quint8 TF = 0;
    quint8 Phase = 0; // shown plus one
    bool ManualDetectors = false;
};

class TControllerState
{
public:
    TControllerStateState fState;
    bool fHasState = false;
    QByteArray Groups;           // per group: aspect in bits 0-2, flags in bits 3 and 4-6
    QByteArray Detectors;        // per detector, 0..15
    QList<bool> GroupInductions; // per group; a multiple of 8 long
    QList<bool> Out24;           // per 24 V output; a multiple of 8 long
    QByteArray Periods;          // per group; p shows as the letter 'A' + p
    QByteArray Queues;           // per queue channel, in the project's order

    // Fills the record from the value of member "s" of a message. Returns an empty text on
    // success; otherwise the reason the message was refused, and the record is left empty.
    QString FromJson(const QJsonObject &json);

    // The arrays are never changed after decoding, so a copy shares them.
    TControllerState Copy() const { return *this; }

    // The status block, or none when the message had none.
    const TControllerStateState *GetState() const { return fHasState ? &fState : nullptr; }
    const TControllerStateState *State() const { return GetState(); }

    // The decoded fields as JSON (for the command line and traces).
    QJsonObject ToJson() const;
};

struct TNamesDescription
{
    QString City;
    QString ObjectName;
    QString ControllerType;
    QString Id;
    QString Investor;
};

struct TNamesVersion
{
    QString Firmware;
    QString SO;
};

struct TNamesGroup
{
    QString Name;
    qint32 Position = 0;
    qint32 Address = 0;
    QString Signals;
    qint32 GroupType = 0;
};

struct TNamesDetector
{
    QString Name;
    qint32 Position = 0;
    qint32 Address = 0;
    bool IsCounting = false;
    bool IsNegated = false;
    qint32 DetectorType = 0;
};

struct TNamesProgram
{
    QString Name;
    qint32 Id = 0;
    qint32 Cycle = 0;
    qint32 Offset = 0;
    qint32 CoordMode = 0;
    qint32 PhaseCount = 0;
    qint32 ProgramType = 0;
};

struct TNamesOut24
{
    QString Name;
    qint32 Position = 0;
    qint32 Address = 0;
    qint32 OutputType = 0;
    qint32 LampType = 0;
};

class TNamesInfo
{
public:
    TNamesDescription fDescription;
    TNamesVersion fVersion;
    bool fHasDescription = false;
    bool fHasVersion = false;
    QList<TNamesGroup> Groups;
    QList<TNamesDetector> Detectors;
    QList<TNamesProgram> Programs;
    QList<TNamesOut24> Out24;

    // Fills the record from the value of member "names" of the reply. Missing members, and
    // members of the wrong type, read as empty texts, zeros and empty lists.
    void FromJson(const QJsonObject &json);

    const TNamesDescription &Description() const { return fDescription; }
    const TNamesVersion &Version() const { return fVersion; }

    QJsonObject ToJson() const;
};
