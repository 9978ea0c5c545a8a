// The one exception type of the tool: a failure the user sees, carrying its Polish message.
// The command that started an operation catches it and shows the message.
#pragma once

#include <QString>

#include <exception>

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
