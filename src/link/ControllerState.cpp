/*
 * Turns the controller console's JSON messages into TControllerState and TNamesInfo records, and
 * back into the tool's own JSON. The live state sends its bulk fields as hexadecimal texts under
 * short keys. FromJson decodes them through ReadHex, using DecodeHex, DecodeHexPerBit or
 * DecodeHexPer4bits. The names table arrives as arrays of small objects, read through
 * ForEachElement. Each FromJson resets the record first, so a member the message lacks keeps its
 * default. ToJson writes long, readable keys and emits the optional blocks only when FromJson set
 * the matching fHas flag.
 */
#include "link/ControllerState.h"

#include <QJsonArray>
#include <QJsonValue>

namespace {

// -1 for a character that is not a hexadecimal digit.
inline int HexDigit(char16_t c)
{
    // Compares UTF-16 code units directly, so only ASCII digits and letters count: 'b' gives 11,
    // while 'G' or a full-width digit gives -1.
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// Lets every decoder take a null ok pointer; the flag is written only when the caller asked for
// it.
inline void SetOk(bool *ok, bool value)
{
    if (ok)
        *ok = value;
}

QString ReadString(const QJsonObject &json, QLatin1StringView key)
{
    return json.value(key).toString();
}

qint32 ReadInt(const QJsonObject &json, QLatin1StringView key)
{
    // Wider numbers are cut to the field's width, as the controller's own fields are.
    return qint32(json.value(key).toInteger());
}

// Decodes member `key` of the state with `decode` when it is present; false (with the reason
// in *error) when it is present but not a valid hexadecimal text.
template <typename T, typename D>
bool ReadHex(const QJsonObject &json, QLatin1StringView key, T &field, D decode, QString *error)
{
    // An absent member is not an error: ReadHex returns true and leaves field as it was, which
    // after the reset in FromJson means empty.
    const auto it = json.constFind(key);
    if (it == json.constEnd())
        return true;
    // A member that is present but holds a number, object or null is refused rather than read as
    // an empty text.
    if (!it->isString()) {
        *error = QStringLiteral("Pole \"%1\" stanu sterownika nie jest tekstem").arg(key);
        return false;
    }
    bool ok = false;
    // On failure the decoders return an empty value, so field ends up empty; the caller then
    // resets the whole record anyway.
    field = decode(it->toString(), &ok);
    if (!ok) {
        *error =
            QStringLiteral("Błędny zapis szesnastkowy w polu \"%1\" stanu sterownika").arg(key);
        return false;
    }
    return true;
}

QJsonArray BytesToJson(const QByteArray &bytes)
{
    QJsonArray array;
    // Casting through quint8 keeps bytes 0x80..0xFF positive, so a byte 0xF0 is written as 240,
    // not -16.
    for (const char b : bytes)
        array.append(int(quint8(b)));
    return array;
}

QJsonArray BoolsToJson(const QList<bool> &bits)
{
    QJsonArray array;
    for (const bool b : bits)
        array.append(b);
    return array;
}

// Each element of an array member, as an object (an element of another type reads as empty).
template <typename F>
void ForEachElement(const QJsonObject &json, QLatin1StringView key, F &&read)
{
    // A missing member, or one that is not an array, gives an empty array, so read is never
    // called.
    const QJsonArray array = json.value(key).toArray();
    for (const QJsonValue &element : array)
        read(element.toObject());
}

} // namespace

QByteArray DecodeHex(QStringView text, bool *ok)
{
    // An odd length can't form whole pairs, so it fails before any output is built. An empty text
    // passes and gives an empty array with *ok = true.
    if (text.size() % 2 != 0) {
        SetOk(ok, false);
        return {};
    }
    QByteArray result(text.size() / 2, Qt::Uninitialized);
    char *out = result.data();
    const QChar *in = text.data();
    for (qsizetype i = 0; i < result.size(); ++i) {
        const int high = HexDigit(in[2 * i].unicode());
        const int low = HexDigit(in[2 * i + 1].unicode());
        // HexDigit returns -1 for a bad digit, and OR-ing with a negative value keeps the sign
        // bit, so one test catches either digit being bad.
        if ((high | low) < 0) {
            SetOk(ok, false);
            return {};
        }
        // Example: "1a" gives high 1 and low 10, so the byte is 0x1A (26).
        out[i] = char(high << 4 | low);
    }
    SetOk(ok, true);
    return result;
}

QList<bool> DecodeHexPerBit(QStringView text, bool *ok)
{
    bool decoded = false;
    const QByteArray bytes = DecodeHex(text, &decoded);
    // *ok mirrors DecodeHex's result; on failure the list is returned empty, not as eight entries
    // per pair.
    SetOk(ok, decoded);
    QList<bool> result;
    if (!decoded)
        return result;
    result.resize(bytes.size() * 8);
    bool *out = result.data();
    for (qsizetype k = 0; k < bytes.size(); ++k) {
        const quint8 b = quint8(bytes.at(k));
        // Entries count from the top bit down: "A5" (0xA5, binary 10100101) gives true, false,
        // true, false, false, true, false, true.
        for (int j = 0; j < 8; ++j)
            out[8 * k + j] = (b & (0x80 >> j)) != 0;
    }
    return result;
}

QByteArray DecodeHexPer4bits(QStringView text, bool *ok)
{
    // Unlike DecodeHex, any length is accepted because each digit stands alone: "0F3" gives the
    // three bytes 0, 15 and 3.
    QByteArray result(text.size(), Qt::Uninitialized);
    char *out = result.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int digit = HexDigit(text[i].unicode());
        if (digit < 0) {
            SetOk(ok, false);
            return {};
        }
        out[i] = char(digit);
    }
    SetOk(ok, true);
    return result;
}

QString TControllerState::FromJson(const QJsonObject &json)
{
    *this = TControllerState();
    // All ReadHex calls share one error text. The && chain stops at the first failing member, so
    // the text holds that member's reason.
    QString error;
    const bool ok =
        ReadHex(json, QLatin1StringView("g"), Groups, DecodeHex, &error) &&
        ReadHex(json, QLatin1StringView("ds"), Detectors, DecodeHexPer4bits, &error) &&
        ReadHex(json, QLatin1StringView("w"), GroupInductions, DecodeHexPerBit, &error) &&
        ReadHex(json, QLatin1StringView("l"), Out24, DecodeHexPerBit, &error) &&
        ReadHex(json, QLatin1StringView("k"), Queues, DecodeHex, &error);
    // Any failure discards what was decoded before it, so a refused message never leaves a
    // half-filled record.
    if (!ok) {
        *this = TControllerState();
        return error;
    }
    // The status block is optional; when it is absent, fHasState stays false and GetState returns
    // null.
    const auto s = json.constFind(QLatin1StringView("s"));
    if (s != json.constEnd()) {
        // A present "s" that is not an object refuses the whole message, unlike the names table,
        // which reads such a member as empty.
        if (!s->isObject()) {
            *this = TControllerState();
            return QStringLiteral("Pole \"s\" stanu sterownika nie jest obiektem");
        }
        const QJsonObject block = s->toObject();
        fState.TB = ReadInt(block, QLatin1StringView("tb"));
        // TF and Phase keep only the low eight bits of the number, so 300 is stored as 44.
        fState.TF = quint8(block.value(QLatin1StringView("tf")).toInteger());
        fState.Phase = quint8(block.value(QLatin1StringView("f")).toInteger());
        fState.ProgramNo = ReadInt(block, QLatin1StringView("p"));
        // Only bit 2 of "tr" is read: a value of 6 sets ManualDetectors, while 3 leaves it false.
        fState.ManualDetectors = (block.value(QLatin1StringView("tr")).toInteger() & 4) == 4;
        fHasState = true;
    }
    // "o" is decoded after the status block, so a failure here also clears the status already
    // read.
    if (!ReadHex(json, QLatin1StringView("o"), Periods, DecodeHex, &error)) {
        *this = TControllerState();
        return error;
    }
    return {};
}

QJsonObject TControllerState::ToJson() const
{
    QJsonObject json;
    // The five status keys appear only when the message had a status block. The six arrays are
    // always written, empty when their member was absent.
    if (fHasState) {
        json.insert(QLatin1StringView("ProgramNo"), fState.ProgramNo);
        json.insert(QLatin1StringView("TB"), fState.TB);
        json.insert(QLatin1StringView("TF"), int(fState.TF));
        json.insert(QLatin1StringView("Phase"), int(fState.Phase));
        json.insert(QLatin1StringView("ManualDetectors"), fState.ManualDetectors);
    }
    json.insert(QLatin1StringView("Groups"), BytesToJson(Groups));
    json.insert(QLatin1StringView("Detectors"), BytesToJson(Detectors));
    json.insert(QLatin1StringView("GroupInductions"), BoolsToJson(GroupInductions));
    json.insert(QLatin1StringView("Out24"), BoolsToJson(Out24));
    json.insert(QLatin1StringView("Periods"), BytesToJson(Periods));
    json.insert(QLatin1StringView("Queues"), BytesToJson(Queues));
    return json;
}

// Unlike TControllerState::FromJson, this never fails; every read falls back to an empty text, a
// zero or an empty list.
void TNamesInfo::FromJson(const QJsonObject &json)
{
    *this = TNamesInfo();
    ForEachElement(json, QLatin1StringView("g"), [this](const QJsonObject &e) {
        Groups.append(
            TNamesGroup{ReadString(e, QLatin1StringView("n")), ReadInt(e, QLatin1StringView("p")),
                        ReadInt(e, QLatin1StringView("a")), ReadString(e, QLatin1StringView("syg")),
                        ReadInt(e, QLatin1StringView("typ"))});
    });
    ForEachElement(json, QLatin1StringView("d"), [this](const QJsonObject &e) {
        // IsCounting and IsNegated are true only when "l" and "neg" are exactly 1; 2, true or a
        // text all read as false.
        Detectors.append(TNamesDetector{
            ReadString(e, QLatin1StringView("n")), ReadInt(e, QLatin1StringView("p")),
            ReadInt(e, QLatin1StringView("a")), e.value(QLatin1StringView("l")).toInteger() == 1,
            e.value(QLatin1StringView("neg")).toInteger() == 1,
            ReadInt(e, QLatin1StringView("typ"))});
    });
    ForEachElement(json, QLatin1StringView("p"), [this](const QJsonObject &e) {
        Programs.append(TNamesProgram{
            ReadString(e, QLatin1StringView("n")), ReadInt(e, QLatin1StringView("id")),
            ReadInt(e, QLatin1StringView("c")), ReadInt(e, QLatin1StringView("o")),
            ReadInt(e, QLatin1StringView("k")), ReadInt(e, QLatin1StringView("f")),
            ReadInt(e, QLatin1StringView("typ"))});
    });
    // contains, not a type test, sets fHasDescription, so an "st" that is not an object still
    // marks the description present, with every field empty.
    if (json.contains(QLatin1StringView("st"))) {
        const QJsonObject st = json.value(QLatin1StringView("st")).toObject();
        fDescription.City = ReadString(st, QLatin1StringView("miasto"));
        fDescription.ObjectName = ReadString(st, QLatin1StringView("obiekt"));
        fDescription.ControllerType = ReadString(st, QLatin1StringView("typ"));
        fDescription.Id = ReadString(st, QLatin1StringView("id"));
        fDescription.Investor = ReadString(st, QLatin1StringView("inwestor"));
        fHasDescription = true;
    }
    // As with "st", any "v" member sets fHasVersion, even one that reads as an empty object.
    if (json.contains(QLatin1StringView("v"))) {
        const QJsonObject v = json.value(QLatin1StringView("v")).toObject();
        fVersion.Firmware = ReadString(v, QLatin1StringView("sw"));
        fVersion.SO = ReadString(v, QLatin1StringView("so"));
        fHasVersion = true;
    }
    ForEachElement(json, QLatin1StringView("wy"), [this](const QJsonObject &e) {
        Out24.append(
            TNamesOut24{ReadString(e, QLatin1StringView("n")), ReadInt(e, QLatin1StringView("p")),
                        ReadInt(e, QLatin1StringView("a")), ReadInt(e, QLatin1StringView("tw")),
                        ReadInt(e, QLatin1StringView("tl"))});
    });
}

// Description and Version are written only when FromJson saw them; the four lists are always
// written, possibly empty.
QJsonObject TNamesInfo::ToJson() const
{
    QJsonObject json;
    if (fHasDescription) {
        json.insert(QLatin1StringView("Description"),
                    QJsonObject{{QLatin1StringView("City"), fDescription.City},
                                {QLatin1StringView("ObjectName"), fDescription.ObjectName},
                                {QLatin1StringView("ControllerType"), fDescription.ControllerType},
                                {QLatin1StringView("Id"), fDescription.Id},
                                {QLatin1StringView("Investor"), fDescription.Investor}});
    }
    if (fHasVersion) {
        json.insert(QLatin1StringView("Version"),
                    QJsonObject{{QLatin1StringView("Firmware"), fVersion.Firmware},
                                {QLatin1StringView("SO"), fVersion.SO}});
    }
    QJsonArray groups;
    for (const TNamesGroup &g : Groups)
        groups.append(QJsonObject{{QLatin1StringView("Name"), g.Name},
                                  {QLatin1StringView("Position"), g.Position},
                                  {QLatin1StringView("Address"), g.Address},
                                  {QLatin1StringView("Signals"), g.Signals},
                                  {QLatin1StringView("GroupType"), g.GroupType}});
    json.insert(QLatin1StringView("Groups"), groups);
    QJsonArray detectors;
    for (const TNamesDetector &d : Detectors)
        detectors.append(QJsonObject{{QLatin1StringView("Name"), d.Name},
                                     {QLatin1StringView("Position"), d.Position},
                                     {QLatin1StringView("Address"), d.Address},
                                     {QLatin1StringView("IsCounting"), d.IsCounting},
                                     {QLatin1StringView("IsNegated"), d.IsNegated},
                                     {QLatin1StringView("DetectorType"), d.DetectorType}});
    json.insert(QLatin1StringView("Detectors"), detectors);
    QJsonArray programs;
    for (const TNamesProgram &p : Programs)
        programs.append(QJsonObject{{QLatin1StringView("Name"), p.Name},
                                    {QLatin1StringView("Id"), p.Id},
                                    {QLatin1StringView("Cycle"), p.Cycle},
                                    {QLatin1StringView("Offset"), p.Offset},
                                    {QLatin1StringView("CoordMode"), p.CoordMode},
                                    {QLatin1StringView("PhaseCount"), p.PhaseCount},
                                    {QLatin1StringView("ProgramType"), p.ProgramType}});
    json.insert(QLatin1StringView("Programs"), programs);
    QJsonArray outs;
    for (const TNamesOut24 &o : Out24)
        outs.append(QJsonObject{{QLatin1StringView("Name"), o.Name},
                                {QLatin1StringView("Position"), o.Position},
                                {QLatin1StringView("Address"), o.Address},
                                {QLatin1StringView("OutputType"), o.OutputType},
                                {QLatin1StringView("LampType"), o.LampType}});
    json.insert(QLatin1StringView("Out24"), outs);
    return json;
}
