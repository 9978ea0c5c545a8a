// The framing of the console protocol: each message is one JSON text in UTF-8 followed by a
// single zero byte, both ways. The reader reassembles messages from whatever pieces the socket
// hands over; the writer produces the compact, pure-ASCII text the controller expects.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>

#include <cstring>

// Compact JSON with every character outside 7-bit ASCII and every control character written as
// a \uXXXX escape, and backspace, tab, line feed, form feed, carriage return, quotation mark,
// backslash and slash as their two-character escapes.
QByteArray WriteJsonCompact(const QJsonValue &value);

// Escaped JSON string literal (with the quotes) of a text.
QByteArray WriteJsonString(QStringView text);

class TJsonFrameReader
{
public:
    // Generous compared with any real message (the map, the largest, is a few hundred KiB), but
    // a peer that never sends the terminator cannot make the buffer grow without bound.
    static constexpr qsizetype DefaultMaxFrame = 16 * 1024 * 1024;

    explicit TJsonFrameReader(qsizetype maxFrame = DefaultMaxFrame) : fMaxFrame(maxFrame) {}

    // Calls onFrame(QByteArrayView) for every message completed by these bytes, in order.
    // onFrame returns false to stop (the rest of this read is then dropped). Returns false when
    // a message grows beyond the limit; the unfinished message is then discarded.
    template <typename F>
    bool Feed(const char *data, qsizetype size, F &&onFrame)
    {
        qsizetype start = 0;
        while (start < size) {
            const void *zero = std::memchr(data + start, 0, size_t(size - start));
            if (!zero) {
                if (fPending.size() + (size - start) > fMaxFrame) {
                    fPending.clear();
                    return false;
                }
                fPending.append(data + start, size - start);
                return true;
            }
            const qsizetype end = static_cast<const char *>(zero) - data;
            if (fPending.size() + (end - start) > fMaxFrame) {
                fPending.clear();
                return false;
            }
            bool goOn;
            if (fPending.isEmpty()) {
                goOn = onFrame(QByteArrayView(data + start, end - start));
            } else {
                fPending.append(data + start, end - start);
                // Moved out first: the handler may reset the reader.
                const QByteArray frame = std::move(fPending);
                fPending = QByteArray();
                goOn = onFrame(QByteArrayView(frame));
            }
            if (!goOn)
                return true;
            start = end + 1;
        }
        return true;
    }

    // Drops the bytes of an unfinished message (a new connection starts clean).
    void Clear() { fPending.clear(); }

    qsizetype PendingSize() const { return fPending.size(); }
    qsizetype MaxFrame() const { return fMaxFrame; }

private:
    QByteArray fPending;
    qsizetype fMaxFrame;
};
