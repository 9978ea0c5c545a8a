/*
 * Adapts a QByteArray to the sink that AppendJsonEscaped needs and picks its DEL mode at run time,
 * since the template takes the mode at compile time.
 */
#include "model/JsonString.h"

namespace {

struct TByteArraySink
{
    QByteArray &out;
    void append(char c) { out.append(c); }
    void append(const char *p, qsizetype n) { out.append(p, n); }
};

} // namespace

void AppendJsonString(QByteArray &out, QStringView s, TJsonDel del)
{
    const char16_t *p = s.utf16();
    if (del == TJsonDel::Raw)
        AppendJsonEscaped<TJsonDel::Raw>(TByteArraySink{out}, p, p + s.size());
    else
        AppendJsonEscaped<TJsonDel::Escaped>(TByteArraySink{out}, p, p + s.size());
}
