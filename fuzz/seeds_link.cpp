// Seeds for the live link's fuzz targets: realistic state and names messages, framed for the
// frame target and bare for the decoder target.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray Hex(int bytes, int seed)
{
    QByteArray raw;
    for (int i = 0; i < bytes; ++i)
        raw.append(char((i * 37 + seed) & 0xff));
    return raw.toHex();
}

// A seed that cannot be written ends the program with a failure, so the fuzz run never goes on
// with fewer seeds than meant.
void Write(const QString &folder, const QString &name, const QByteArray &content)
{
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        std::exit(1);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QJsonObject state{
        {"g", QString::fromLatin1(Hex(64, 1))},
        {"ds", QString::fromLatin1(Hex(128, 3).left(255))},
        {"w", QString::fromLatin1(Hex(8, 5))},
        {"l", QString::fromLatin1(Hex(9, 7))},
        {"o", QString::fromLatin1(Hex(64, 9))},
        {"k", QString::fromLatin1(Hex(4, 11))},
        {"s", QJsonObject{{"tb", 1234}, {"tf", 3}, {"f", 1}, {"p", 0}, {"tr", 4}}}};
    const QJsonObject names{
        {"g", QJsonArray{QJsonObject{{"n", "K1"}, {"p", 1}, {"a", 2}, {"syg", "CZ"}, {"typ", 1}}}},
        {"d", QJsonArray{QJsonObject{{"n", "D1"}, {"l", 1}, {"neg", 0}}}},
        {"p", QJsonArray{QJsonObject{{"n", "P1"}, {"id", 1}, {"c", 90}}}},
        {"st", QJsonObject{{"miasto", QStringLiteral("Łódź")}, {"obiekt", "A"}}},
        {"v", QJsonObject{{"sw", "1"}, {"so", "2"}}},
        {"wy", QJsonArray{QJsonObject{{"n", "W1"}, {"tw", 1}}}}};
    const auto compact = [](const QJsonObject &o) {
        return QJsonDocument(o).toJson(QJsonDocument::Compact);
    };
    const QByteArray zero(1, '\0');

    const QString frames = root + QStringLiteral("/fuzz_link_frames");
    Write(frames, "state", QByteArray(1, 7) + compact({{"s", state}}) + zero);
    Write(frames, "names_and_ack",
          QByteArray(1, 3) + compact({{"names", names}}) + zero +
              compact({{"ok", QJsonArray{"rs"}}}) + zero);
    Write(frames, "unfinished", QByteArray(1, 1) + compact({{"s", state}}).left(40));

    const QString decoders = root + QStringLiteral("/fuzz_link_state");
    Write(decoders, "state", compact(state));
    Write(decoders, "names", compact(names));
    Write(decoders, "hex", "0A1f");
    return 0;
}
