// Frame reassembly, the escaped JSON writer, the hexadecimal decoders, the state and names
// records and the multicast event, without any socket.
#include "link/ControllerState.h"
#include "link/Delegate.h"
#include "link/JsonFrames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QJsonObject Parse(const char *json)
{
    // Invalid JSON or a top-level array yields an empty object.
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

// Feeds the pieces one read at a time; returns the frames delivered after each read.
std::vector<std::vector<std::string>> FeedPieces(TJsonFrameReader &reader,
                                                 const std::vector<std::string> &pieces)
{
    // One entry per piece, so a test can see that a frame arrives with the read that completes it
    // and not before.
    std::vector<std::vector<std::string>> perRead;
    for (const std::string &piece : pieces) {
        std::vector<std::string> delivered;
        reader.Feed(piece.data(), qsizetype(piece.size()), [&](QByteArrayView frame) {
            delivered.emplace_back(frame.data(), size_t(frame.size()));
            // Returning true lets the reader go on to further frames in the same read.
            return true;
        });
        perRead.push_back(delivered);
    }
    return perRead;
}

} // namespace

struct FrameCase
{
    const char *name;
    std::vector<std::string> reads;
    std::vector<std::vector<std::string>> expected; // frames delivered after each read
    // Bytes of an unfinished frame still held after the last read.
    qsizetype pendingAfter;
};

TEST(JsonFrameReader, ReassemblesFramesAcrossReads)
{
    using namespace std::string_literals;
    const std::string zolw = "{\"n\":\"\xC5\xBC\xC3\xB3\xC5\x82w\"}"; // "żółw"
    // The s suffix keeps embedded NULs in the strings; a plain literal would stop at the first
    // one.
    const std::vector<FrameCase> cases = {
        {"two frames in one read", {"{\"a\":1}\0{\"b\":2}\0"s}, {{"{\"a\":1}", "{\"b\":2}"}}, 0},
        {"one frame in three reads", {"{\"a\"", ":12", "3}\0"s}, {{}, {}, {"{\"a\":123}"}}, 0},
        {"split two-byte character", {zolw.substr(0, 8), zolw.substr(8) + "\0"s}, {{}, {zolw}}, 0},
        {"complete frame then half of the next",
         {"{\"a\":1}\0{\"b\""s, ":2}\0"s},
         {{"{\"a\":1}"}, {"{\"b\":2}"}},
         0},
        {"read ends with a half frame", {"{\"a\":1}\0{\"b\""s}, {{"{\"a\":1}"}}, 4},
        {"empty frames are passed on as empty", {"\0\0"s}, {{"", ""}}, 0},
        {"terminator alone completes the pending frame", {"{}", "\0"s}, {{}, {"{}"}}, 0},
    };
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh reader per case, so pending bytes cannot leak from one case into the next.
        TJsonFrameReader reader;
        EXPECT_EQ(FeedPieces(reader, c.reads), c.expected);
        EXPECT_EQ(reader.PendingSize(), c.pendingAfter);
    }
}

TEST(JsonFrameReader, SplitCharacterDecodesIntact)
{
    const QByteArray frame = QStringLiteral("{\"n\":\"Łódź\"}").toUtf8();
    // Every cut from 1 to size-1 is tried. The first feed has no terminator and delivers nothing,
    // and the second completes the frame. The text must come out whole, so the reader must join
    // bytes before any decoding.
    for (qsizetype cut = 1; cut < frame.size(); ++cut) {
        TJsonFrameReader reader;
        QString text;
        const QByteArray second = frame.mid(cut) + QByteArray(1, '\0');
        reader.Feed(frame.constData(), cut, [&](QByteArrayView) { return true; });
        reader.Feed(second.constData(), second.size(), [&](QByteArrayView f) {
            text = QString::fromUtf8(f);
            return true;
        });
        EXPECT_EQ(text, QStringLiteral("{\"n\":\"Łódź\"}")) << "cut at " << cut;
    }
}

TEST(JsonFrameReader, RefusesAnEndlessFrameAndStopsOnRequest)
{
    // With a limit of 16 the first 10 bytes are held; 10 more make 20, so Feed returns false and
    // the held bytes are discarded, leaving PendingSize 0.
    TJsonFrameReader reader(16);
    const QByteArray part(10, 'x');
    EXPECT_TRUE(reader.Feed(part.constData(), part.size(), [](QByteArrayView) { return true; }));
    EXPECT_FALSE(reader.Feed(part.constData(), part.size(), [](QByteArrayView) { return true; }));
    EXPECT_EQ(reader.PendingSize(), 0);
    // A 21-byte read with a 20-byte frame and its terminator is refused too, and its frame is
    // never delivered.
    const QByteArray tooLong = QByteArray(20, 'y') + QByteArray(1, '\0');
    EXPECT_FALSE(reader.Feed(tooLong.constData(), tooLong.size(), [](QByteArrayView) {
        ADD_FAILURE() << "an over-long frame must not be delivered";
        return true;
    }));

    // A handler that returns false stops the read; the rest is dropped.
    const QByteArray two("{}\0{}\0", 6);
    int delivered = 0;
    // Stopping at the handler's request is not a failure: Feed still returns true, and only the
    // first of the two frames is delivered.
    EXPECT_TRUE(reader.Feed(two.constData(), two.size(), [&](QByteArrayView) {
        ++delivered;
        return false;
    }));
    EXPECT_EQ(delivered, 1);
}

TEST(JsonWriter, CompactAndPureAscii)
{
    struct Case
    {
        const char *name;
        QJsonValue value;
        const char *expected;
    };
    // Control characters and all non-ASCII text are escaped, with a surrogate pair above the basic
    // plane. Integers carry no fraction, and object keys come out sorted, p before u, with no
    // spaces.
    const std::vector<Case> cases = {
        {"two-character escapes", QStringLiteral("\"\\/\b\t\n\f\r"), R"("\"\\\/\b\t\n\f\r")"},
        {"other control characters", QString(QChar(1)) + QChar(0x1f), R"("\u0001\u001f")"},
        {"Polish letters", QStringLiteral("żó"), R"("\u017c\u00f3")"},
        {"outside the basic plane", QString::fromUcs4(U"\U0001F600"), R"("\ud83d\ude00")"},
        {"integers stay integers", QJsonObject{{"k", -1}, {"v", 4573}}, R"({"k":-1,"v":4573})"},
        {"fractions", 0.5, "0.5"},
        {"nested, no spaces", QJsonObject{{"slogin", QJsonObject{{"u", "a b"}, {"p", "x"}}}},
         R"({"slogin":{"p":"x","u":"a b"}})"},
        {"array and literals", QJsonArray{true, false, QJsonValue()}, "[true,false,null]"},
        {"empty object", QJsonObject{}, "{}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray written = WriteJsonCompact(c.value);
        EXPECT_EQ(written, QByteArray(c.expected));
        // Each written byte must be printable ASCII, 0x20 through 0x7e.
        for (const char ch : written)
            EXPECT_TRUE(quint8(ch) >= 0x20 && quint8(ch) < 0x7f);
        // And it reads back as the same value.
        const QJsonDocument back = QJsonDocument::fromJson("[" + written + "]");
        EXPECT_EQ(back.array().at(0), c.value);
    }
}

TEST(HexDecoders, HandMadeDigits)
{
    bool ok = false;
    // Two digits per byte, in either case: "0A1f" gives 0x0a 0x1f. Empty text is valid and gives
    // no bytes.
    EXPECT_EQ(DecodeHex(u"0A1f", &ok), QByteArray("\x0a\x1f", 2));
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecodeHex(u"", &ok), QByteArray());
    EXPECT_TRUE(ok);
    EXPECT_EQ(DecodeHex(u"fF00", &ok), QByteArray("\xff\x00", 2));
    // Bits come most significant first: A0 is 1010 0000. For "0180" the low bit of 0x01 lands at
    // index 7 and the high bit of 0x80 at index 8.
    EXPECT_EQ(DecodeHexPerBit(u"A0", &ok),
              QList<bool>({true, false, true, false, false, false, false, false}));
    EXPECT_EQ(DecodeHexPerBit(u"0180", &ok).size(), 16);
    EXPECT_TRUE(DecodeHexPerBit(u"0180").at(7));
    EXPECT_TRUE(DecodeHexPerBit(u"0180").at(8));
    // One byte per digit, so odd lengths are allowed: "0F3" gives 00 0f 03.
    EXPECT_EQ(DecodeHexPer4bits(u"0F3", &ok), QByteArray("\x00\x0f\x03", 3));
    EXPECT_TRUE(ok);
}

TEST(HexDecoders, RefuseBadDigits)
{
    // Odd lengths, non-hex letters, blanks, signs, a 0x prefix and non-ASCII digits are all
    // rejected with empty output and ok false.
    const std::vector<const char16_t *> bad = {u"0",  u"ABC", u"0G", u"g0",
                                               u"0 ", u"-1",  u"0x", u"\u0660\u0661"};
    for (const char16_t *text : bad) {
        bool ok = true;
        EXPECT_TRUE(DecodeHex(text, &ok).isEmpty());
        EXPECT_FALSE(ok);
        ok = true;
        EXPECT_TRUE(DecodeHexPerBit(text, &ok).isEmpty());
        EXPECT_FALSE(ok);
    }
    // Only bad characters apply here, since a digit count is never wrong for this decoder.
    for (const char16_t *text : {u"G", u"0 1", u"\u00bd"}) {
        bool ok = true;
        EXPECT_TRUE(DecodeHexPer4bits(text, &ok).isEmpty());
        EXPECT_FALSE(ok);
    }
}

TEST(ControllerState, DecodesEveryField)
{
    TControllerState state;
    // An empty error string means success.
    const QString error = state.FromJson(Parse(
        R"({"g":"0104","ds":"0F8","w":"80","l":"01","k":"0A","o":"0002",
            "s":{"tb":123456,"tf":258,"f":3,"p":2,"tr":5}})"));
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    EXPECT_EQ(state.Groups, QByteArray("\x01\x04", 2));
    // ds is decoded one digit per byte, so "0F8" gives three bytes where g gives two for four
    // digits.
    EXPECT_EQ(state.Detectors, QByteArray("\x00\x0f\x08", 3));
    EXPECT_EQ(state.GroupInductions,
              QList<bool>({true, false, false, false, false, false, false, false}));
    // l "01" sets only its last bit, index 7.
    EXPECT_TRUE(state.Out24.at(7));
    EXPECT_EQ(state.Queues, QByteArray("\x0a", 1));
    EXPECT_EQ(state.Periods, QByteArray("\x00\x02", 2));
    ASSERT_NE(state.GetState(), nullptr);
    EXPECT_EQ(state.State()->TB, 123456);
    // 258 is 0x102; keeping eight bits leaves 2.
    EXPECT_EQ(state.State()->TF, 2); // cut to eight bits
    EXPECT_EQ(state.State()->Phase, 3);
    EXPECT_EQ(state.State()->ProgramNo, 2);
    // tr 5 marks manual detectors, as the next test confirms case by case.
    EXPECT_TRUE(state.State()->ManualDetectors);

    // The copy carries both the decoded members and the status block.
    const TControllerState copy = state.Copy();
    EXPECT_EQ(copy.Groups, state.Groups);
    EXPECT_EQ(copy.State()->TB, 123456);
}

TEST(ControllerState, StatusBlockCases)
{
    struct Case
    {
        const char *name;
        const char *json;
        bool hasState;
        bool manual;
        qint32 tb;
    };
    // A missing block means GetState() is null; a block with missing or wrong-typed members still
    // exists, and those members read as 0. 4294967297 is 2^32+1, so 32 bits keep 1.
    const std::vector<Case> cases = {
        {"tr 5 is manual", R"({"s":{"tr":5}})", true, true, 0},
        {"tr 3 is not manual", R"({"s":{"tr":3}})", true, false, 0},
        {"missing members read as 0", R"({"s":{}})", true, false, 0},
        {"no status block", R"({"g":"01"})", false, false, 0},
        {"wrong types read as 0", R"({"s":{"tb":"12","tr":null}})", true, false, 0},
        {"wider than 32 bits is cut", R"({"s":{"tb":4294967297}})", true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TControllerState state;
        EXPECT_TRUE(state.FromJson(Parse(c.json)).isEmpty());
        EXPECT_EQ(state.GetState() != nullptr, c.hasState);
        if (state.GetState()) {
            EXPECT_EQ(state.GetState()->ManualDetectors, c.manual);
            EXPECT_EQ(state.GetState()->TB, c.tb);
        }
    }
    TControllerState withoutS;
    // Without s or l, the groups and detectors still decode and Out24 stays empty.
    withoutS.FromJson(Parse(R"({"g":"0102","ds":"12"})"));
    EXPECT_EQ(withoutS.Groups.size(), 2);
    EXPECT_EQ(withoutS.Detectors.size(), 2);
    EXPECT_TRUE(withoutS.Out24.isEmpty());
}

TEST(ControllerState, RefusesBadMembers)
{
    // Odd lengths, bad digits, non-string members, a non-object s and a null g must all fail.
    const std::vector<const char *> bad = {
        R"({"g":"012"})",
        R"({"g":"0X"})",
        R"({"ds":"0Z"})",
        R"({"w":"A"})",
        R"({"l":12})",
        R"({"k":["01"]})",
        R"({"o":"zz"})",
        R"({"s":5})",
        R"({"g":"01","o":true})",
        R"({"s":{"tb":1},"g":null})",
    };
    for (const char *json : bad) {
        SCOPED_TRACE(json);
        TControllerState state;
        EXPECT_FALSE(state.FromJson(Parse(json)).isEmpty());
        // Decoding is all or nothing: even when valid members such as s or g come first, nothing
        // is kept after an error.
        EXPECT_EQ(state.GetState(), nullptr);
        EXPECT_TRUE(state.Groups.isEmpty());
    }
}

TEST(NamesInfo, DecodesEveryMember)
{
    TNamesInfo names;
    names.FromJson(Parse(R"({
        "g":[{"n":"K1","p":1,"a":16,"syg":"CZ","typ":2},{"n":"K2"}],
        "d":[{"n":"D1","p":3,"a":4,"l":1,"neg":1,"typ":5},{"n":"D2","l":2}],
        "p":[{"n":"P1","id":7,"c":90,"o":10,"k":1,"f":4,"typ":3}],
        "st":{"miasto":"Łódź","obiekt":"Skrzyżowanie","typ":"S1","id":"X9","inwestor":"ZDM"},
        "v":{"sw":"2.1","so":"1.11.0.0"},
        "wy":[{"n":"W1","p":1,"a":2,"tw":3,"tl":4}]})"));
    ASSERT_EQ(names.Groups.size(), 2);
    EXPECT_EQ(names.Groups[0].Name, QStringLiteral("K1"));
    EXPECT_EQ(names.Groups[0].Address, 16);
    EXPECT_EQ(names.Groups[0].Signals, QStringLiteral("CZ"));
    EXPECT_EQ(names.Groups[0].GroupType, 2);
    // A member that is missing reads as 0, as Position does for K2.
    EXPECT_EQ(names.Groups[1].Position, 0);
    ASSERT_EQ(names.Detectors.size(), 2);
    EXPECT_TRUE(names.Detectors[0].IsCounting);
    EXPECT_TRUE(names.Detectors[0].IsNegated);
    EXPECT_EQ(names.Detectors[0].DetectorType, 5);
    // Only l equal to 1 counts; a missing neg reads as false.
    EXPECT_FALSE(names.Detectors[1].IsCounting); // l = 2
    EXPECT_FALSE(names.Detectors[1].IsNegated);  // neg absent
    ASSERT_EQ(names.Programs.size(), 1);
    EXPECT_EQ(names.Programs[0].Cycle, 90);
    EXPECT_EQ(names.Programs[0].PhaseCount, 4);
    // The flags are set by the presence of the st and v blocks.
    EXPECT_TRUE(names.fHasDescription);
    EXPECT_EQ(names.Description().City, QStringLiteral("Łódź"));
    EXPECT_EQ(names.Description().Investor, QStringLiteral("ZDM"));
    EXPECT_TRUE(names.fHasVersion);
    EXPECT_EQ(names.Version().SO, QStringLiteral("1.11.0.0"));
    ASSERT_EQ(names.Out24.size(), 1);
    EXPECT_EQ(names.Out24[0].LampType, 4);
}

TEST(NamesInfo, MissingAndWrongTypedMembersReadEmpty)
{
    TNamesInfo names;
    // A g that is not an array gives no groups. Entries of d that are not objects, or whose n has
    // the wrong type, still count, with empty names. v with wrong-typed members still counts as
    // present.
    names.FromJson(Parse(R"({"g":"K1","d":[5,{"n":7}],"v":{"sw":1}})"));
    EXPECT_FALSE(names.fHasDescription);
    EXPECT_TRUE(names.Description().City.isEmpty());
    EXPECT_TRUE(names.Groups.isEmpty());
    ASSERT_EQ(names.Detectors.size(), 2);
    EXPECT_TRUE(names.Detectors[0].Name.isEmpty());
    EXPECT_TRUE(names.Detectors[1].Name.isEmpty());
    EXPECT_TRUE(names.fHasVersion);
    EXPECT_TRUE(names.Version().Firmware.isEmpty());
}

TEST(Delegate, OrderRemovalDuringRaiseAndHook)
{
    TDelegate<int> event;
    std::vector<int> counts;
    // The hook is called with the new count after every effective add or remove.
    event.SetAfterChange([&](int n) { counts.push_back(n); });
    std::string calls;
    TDelegateHandle a = 0, b = 0, c = 0;
    // During Raise, a handler removed before its turn is skipped (b), and one added during the
    // raise waits for the next raise (d).
    a = event.Add([&](int) {
        calls += 'a';
        event.Remove(a); // removes itself
        event.Remove(b); // and the next one, which must then not be called
    });
    b = event.Add([&](int) { calls += 'b'; });
    c = event.Add([&](int) {
        calls += 'c';
        event.Add([&](int) { calls += 'd'; }); // added during raising: not called this time
    });
    event.Raise(1);
    EXPECT_EQ(calls, "ac");
    EXPECT_EQ(event.Count(), 2);
    event.Remove(a); // not in the list: nothing, no hook
    // Trace: adding a, b and c gives 1, 2, 3. During the raise, removing a and b gives 2 and 1,
    // and adding d gives 2. Removing a again changes nothing, so it gives no entry.
    EXPECT_EQ(counts, std::vector<int>({1, 2, 3, 2, 1, 2}));
    calls.clear();
    event.Raise(2);
    // The second raise calls c and then d in order of adding.
    EXPECT_EQ(calls, "cd");
    // A null handler is refused with handle 0.
    EXPECT_EQ(event.Add(nullptr), 0u);
    EXPECT_TRUE(event.Contains(c));
}
