/*
 * Tests the package writers and reader. TVLMPackage::WriteToStream writes the upload form and
 * PlikDanych writes the file form, and ReadPackage parses either back into a JSON descriptor plus
 * members, each with a stored length, compression, MD5 and whether that MD5 matches. The tests
 * rely on this layout: the magic "VLMP", a little-endian 32-bit descriptor length n, then n
 * descriptor bytes, then the members' data back to back. A package is therefore exactly 8 + n +
 * the sum of the stored lengths long. PackageTest's SetUp writes a project file and an object file
 * into a temporary directory; the later tests build their source from the global project or from
 * hand-made descriptors.
 */
#include "generation/Package.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/NetworkConfig.h"
#include "model/NetworkFields.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QBuffer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// Runs the upload writer into an in-memory buffer and returns the bytes it wrote.
QByteArray writeUpload(const TPackageSource &source)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    TVLMPackage::WriteToStream(buffer, source);
    return buffer.data();
}

// A failed open records a fatal failure and returns from this helper only, so the calling test
// goes on without the file.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Member names in ReadPackage's order; the tests compare this list with each writer's order of
// members.
QStringList memberNames(const TPackageContents &c)
{
    QStringList names;
    for (const TPackageMember &m : c.fMembers)
        names << m.fName;
    return names;
}

class PackageTest : public ::testing::Test
{
protected:
    // The map and TRENDS paths are set, but their files are not created here, so each test decides
    // whether those members exist by writing the files itself.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        source.fDescription = {QStringLiteral("Łódź"), QStringLiteral("Skrzyżowanie Piotrkowska"),
                               QStringLiteral("1.2"), QStringLiteral("2026-12-01"),
                               QStringLiteral("STR_01")};
        source.fObjectFile = dir.filePath(QStringLiteral("plik.so"));
        source.fProjectFile = dir.filePath(QStringLiteral("projekt.prg"));
        source.fMapFile = dir.filePath(QStringLiteral("projekt.svg"));
        source.fTrendsFile = dir.filePath(QStringLiteral("projekt.vxb"));
        // The network.conf text, one setting per line; the file writer's MD5 for that member is
        // later checked against this text after TextToAnsi.
        source.fNetworkConf = QStringLiteral("STR_01\n192.168.1.10\n255.255.255.0\n\n\n0");
        // The same bytes are compressed directly in ProjectFileIsStoredRawWithTheFilesMd5 to check
        // the zlib header.
        writeFile(source.fObjectFile, QByteArray(5000, 'x') + "ELF");
        // The explicit length 11 keeps the embedded zero bytes, where QByteArray's C-string
        // constructor would stop.
        writeFile(source.fProjectFile, QByteArray("\x01\x0b\x00\x00projekt", 11));
    }

    QTemporaryDir dir;
    TPackageSource source;
};

} // namespace

TEST_F(PackageTest, UploadWithoutMapOrTrendsHasThreeMembersAndExactDataArea)
{
    const QByteArray bytes = writeUpload(source);
    ASSERT_TRUE(bytes.startsWith("VLMP"));
    // n is the descriptor length read little-endian from bytes 4 to 7.
    const quint32 n = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const TPackageContents c = ReadPackage(bytes);
    EXPECT_EQ(memberNames(c),
              (QStringList{QStringLiteral("program.so"), QStringLiteral("program.prg"),
                           QStringLiteral("network.conf")}));
    qint64 sum = 0;
    for (const TPackageMember &m : c.fMembers) {
        sum += m.fLen;
        EXPECT_TRUE(m.fMd5Matches) << m.fName.toStdString();
    }
    // The 8 header bytes, the descriptor and every member's stored length must cover the package
    // with nothing left over.
    EXPECT_EQ(8 + qint64(n) + sum, bytes.size());
    EXPECT_EQ(c.fDescriptor.value(QStringLiteral("vso")).toArray(), (QJsonArray{1, 11, 0, 0}));
}

TEST_F(PackageTest, ProjectFileIsStoredRawWithTheFilesMd5)
{
    QFile f(source.fProjectFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray prg = f.readAll();
    const TPackageContents c = ReadPackage(writeUpload(source));
    const TPackageMember *m = c.member(QStringLiteral("program.prg"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->fCompr, QStringLiteral("none"));
    // For an uncompressed member the stored length is the file's own size.
    EXPECT_EQ(m->fLen, prg.size());
    EXPECT_EQ(m->fMd5, QString::fromLatin1(Md5Hex(prg)));
    // Compressed members are zlib streams made at the fastest level (header 78 01).
    const QByteArray so = CompressDFL(QByteArray(5000, 'x') + "ELF");
    EXPECT_EQ(quint8(so.at(0)), 0x78);
    EXPECT_EQ(quint8(so.at(1)), 0x01);
}

TEST_F(PackageTest, DescriptorIsUtf8ForUploadAndWindows1250ForFile)
{
    const QByteArray upload = writeUpload(source);
    const quint32 n = qFromLittleEndian<quint32>(upload.constData() + 4);
    // In the upload the descriptor is UTF-8, so the city name appears as its UTF-8 bytes inside
    // the n descriptor bytes.
    EXPECT_TRUE(upload.mid(8, n).contains(QStringLiteral("Łódź").toUtf8()));
    EXPECT_EQ(ReadPackage(upload).fDescriptorEncoding, QStringLiteral("utf-8"));

    const QString out = dir.filePath(QStringLiteral("tmp.vlp"));
    // Writes the file form of the same source to out.
    PlikDanych(source, out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray file = f.readAll();
    const quint32 fn = qFromLittleEndian<quint32>(file.constData() + 4);
    const QByteArray descriptor = file.mid(8, fn);
    EXPECT_EQ(qsizetype(fn), descriptor.size()); // the length counts bytes
    // The file form encodes the descriptor with TextToAnsi, and ReadPackage still decodes the
    // field back to the original text.
    EXPECT_TRUE(descriptor.contains(TextToAnsi(QStringLiteral("Łódź"))));
    const TPackageContents c = ReadPackage(file);
    EXPECT_EQ(c.fDescriptorEncoding, QStringLiteral("windows-1250"));
    EXPECT_EQ(
        c.fDescriptor.value(QStringLiteral("desc")).toObject().value(QStringLiteral("Miasto")),
        QStringLiteral("Łódź"));
}

TEST_F(PackageTest, FileWriterOrderAndMembersPresentOnlyWhenNotEmpty)
{
    writeFile(source.fMapFile, "<svg/>");
    // The TRENDS file exists but is empty: the file writer leaves it out, while the upload writer
    // keeps it as trends.vxb.
    writeFile(source.fTrendsFile, "");
    const QString out = dir.filePath(QStringLiteral("tmp.vlp"));
    PlikDanych(source, out);
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const TPackageContents c = ReadPackage(f.readAll());
    // File writer order is project, object, map, then network.conf; the upload below puts the
    // object member first.
    EXPECT_EQ(memberNames(c),
              (QStringList{QStringLiteral("program.prg"), QStringLiteral("program.so"),
                           QStringLiteral("map.svg"), QStringLiteral("network.conf")}));
    // network.conf's MD5 is taken over its 8-bit bytes.
    EXPECT_EQ(c.member(QStringLiteral("network.conf"))->fMd5,
              QString::fromLatin1(Md5Hex(TextToAnsi(source.fNetworkConf))));

    // The upload writer also takes the map and the (empty) TRENDS file.
    const TPackageContents up = ReadPackage(writeUpload(source));
    EXPECT_EQ(memberNames(up),
              (QStringList{QStringLiteral("program.so"), QStringLiteral("program.prg"),
                           QStringLiteral("map.svg"), QStringLiteral("trends.vxb"),
                           QStringLiteral("network.conf")}));
}

TEST_F(PackageTest, DamagedPackagesAreRefusedAndTamperingIsReported)
{
    const QByteArray good = writeUpload(source);
    const quint32 n = qFromLittleEndian<quint32>(good.constData() + 4);

    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray longDescriptor = good;
    // The descriptor length is set to the whole package size, so 8 + n runs past the end of the
    // bytes.
    qToLittleEndian<quint32>(quint32(good.size()), longDescriptor.data() + 4);
    QByteArray notJson = good;
    // The descriptor's first byte becomes '[', so the text can no longer parse as a JSON object.
    notJson[8] = '[';
    QByteArray brokenDeflate = good;
    // Flips bits ten bytes into the data area, where the first member, program.so, begins.
    brokenDeflate[8 + n + 10] = char(brokenDeflate[8 + n + 10] ^ 0x55);
    const Case cases[] = {
        {"empty", QByteArray()},
        {"bad magic", QByteArray("VLMX") + good.mid(4)},
        {"descriptor past the end", longDescriptor},
        {"descriptor not an object", notJson},
        {"truncated data", good.left(good.size() - 1)},
        {"trailing bytes", good + "x"},
        {"corrupt deflate", brokenDeflate},
    };
    for (const Case &c : cases)
        EXPECT_THROW(ReadPackage(c.bytes), TError) << c.name;

    // A changed byte in the raw project member unpacks fine but no longer matches its MD5.
    QByteArray tampered = good;
    const TPackageContents ok = ReadPackage(good);
    // In the upload program.so comes first, so program.prg's data starts right after its stored
    // length. Flipping one bit there changes only that member.
    const qint64 prgStart = 8 + n + ok.fMembers.at(0).fLen;
    tampered[prgStart] = char(tampered[prgStart] ^ 1);
    const TPackageContents bad = ReadPackage(tampered);
    EXPECT_FALSE(bad.member(QStringLiteral("program.prg"))->fMd5Matches);
    EXPECT_TRUE(bad.member(QStringLiteral("program.so"))->fMd5Matches);
}

namespace {

// Builds a package by hand from raw descriptor bytes, so tests can feed descriptors the writers
// never produce; the length field is the descriptor's byte count.
QByteArray packageWithDescriptor(const QByteArray &descriptor, const QByteArray &data)
{
    QByteArray out("VLMP");
    char len[4];
    qToLittleEndian<quint32>(quint32(descriptor.size()), len);
    out.append(len, 4);
    return out + descriptor + data;
}

} // namespace

// Lengths no file can have: refused before any conversion to an integer.
TEST(PackageRead, HostileMemberLengthsAreRefused)
{
    // Huge, negative, fractional, quoted, null, and one past the largest 32-bit unsigned value;
    // the data area holds only 3 bytes.
    const char *const lengths[] = {"1e300", "-1e300", "1e19", "9.3e18",    "-1",
                                   "1.5",   "\"3\"",  "null", "4294967296"};
    for (const char *len : lengths) {
        const QByteArray descriptor =
            QByteArray(R"({"desc":{},"vso":[1,11,0,0],"files":[{"name":"a","md5":"","compr":)"
                       R"("none","len":)") +
            len + "}]}";
        EXPECT_THROW(ReadPackage(packageWithDescriptor(descriptor, "abc")), TError) << len;
    }
}

// Every member may be small and still the whole unpack into more than the cap.
TEST(PackageRead, TotalUnpackedSizeIsCapped)
{
    TPackageSource source;
    QTemporaryDir dir;
    source.fObjectFile = dir.filePath(QStringLiteral("plik.so"));
    source.fMapFile = dir.filePath(QStringLiteral("p.svg"));
    // Zero bytes compress to little, so the package stays small while each member unpacks to 600
    // KiB.
    writeFile(source.fObjectFile, QByteArray(600 * 1024, '\0'));
    writeFile(source.fMapFile, QByteArray(600 * 1024, '\0'));
    const QByteArray package = writeUpload(source);
    // A 1 MiB cap: one 600 KiB member fits, but 600 + 600 = 1200 KiB does not.
    const qint64 cap = 1024 * 1024;
    // Without a cap argument, ReadPackage accepts the same package.
    EXPECT_NO_THROW(ReadPackage(package));
    EXPECT_THROW(ReadPackage(package, cap), TError);
    // Dropping the map leaves one 600 KiB member, which is under the cap.
    source.fMapFile.clear();
    EXPECT_NO_THROW(ReadPackage(writeUpload(source), cap));
}

// A line break in a network setting would add lines of its own to network.conf.
TEST(PackageSource, NetworkSettingsWithLineBreaksAreRefused)
{
    const std::pair<const char *, QString TNetworkConfiguration::*> fields[] = {
        {"Name", &TNetworkConfiguration::Name},
        {"IpAddress", &TNetworkConfiguration::IpAddress},
        {"NetMask", &TNetworkConfiguration::NetMask},
        {"GatewayAddress", &TNetworkConfiguration::GatewayAddress},
        {"TimeServerAddress", &TNetworkConfiguration::TimeServerAddress},
    };
    for (const auto &[name, field] : fields) {
        for (const char *breakText : {"\n", "\r", "\r\n"}) {
            // Both "\r" and "\r\n" are labelled CR, because only the first character is looked at.
            SCOPED_TRACE(std::string(name) + " " + (breakText[0] == '\n' ? "LF" : "CR"));
            // Each try starts from cleared globals and a fresh project, so only one field holds a
            // break.
            CzyscZmienne();
            SetProject(std::make_unique<TProject>());
            GetCurrentProject().NetworkConfiguration().*field =
                QStringLiteral("10.0.0.1") + QLatin1String(breakText) + QStringLiteral("X=1");
            try {
                PackageSourceFromProject(QStringLiteral("/tmp"));
                ADD_FAILURE() << "accepted";
            } catch (const TError &e) {
                // The error message has to name the field that held the break.
                EXPECT_TRUE(e.message().contains(QString::fromLatin1(name)))
                    << e.message().toStdString();
            }
        }
    }
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    // A fresh project with no setting changed is accepted, which ties the refusals above to the
    // breaks.
    EXPECT_NO_THROW(PackageSourceFromProject(QStringLiteral("/tmp")));
}

// Old files may keep the network text with CR LF line ends: the CR is no part of a value.
TEST(PackageSource, NetworkTextWithCrLfReadsCleanValues)
{
    TNetworkConfiguration n;
    // The keys VELMOR_ID, IPV4_ADDR and NTP_SERV_ADDR fill Name, IpAddress and TimeServerAddress.
    n.FromString(
        QStringLiteral("VELMOR_ID=K1\r\nIPV4_ADDR=10.1.2.3\r\nNTP_SERV_ADDR=10.0.0.9\r\n"));
    EXPECT_EQ(n.Name, QStringLiteral("K1"));
    EXPECT_EQ(n.IpAddress, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(n.TimeServerAddress, QStringLiteral("10.0.0.9"));
    // An empty result means no field holds a line break, so the CR was dropped from every value
    // read.
    EXPECT_EQ(NetworkFieldWithLineBreak(n), QString());
}
