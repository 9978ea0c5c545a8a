// The one exception type of the tool: a failure the user sees, carrying its Polish message.
// The command that started an operation catches it and shows the message.
#pragma once

#include <QString>

#include <exception>
#include <new>

class TError : public std::exception
{
public:
    explicit TError(QString message) : fMessage(std::move(message)), fUtf8(fMessage.toUtf8()) {}

    const QString &message() const noexcept { return fMessage; }
    const char *what() const noexcept override { return fUtf8.constData(); }

private:
    QString fMessage;
    QByteArray fUtf8;
};

// The message to show for any exception a command caught: a TError's own text, a plain
// statement for exhausted memory, the library's text otherwise.
inline QString ErrorMessage(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const TError *>(&e))
        return error->message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Za mało pamięci do wykonania operacji.");
    return QString::fromLocal8Bit(e.what());
}
