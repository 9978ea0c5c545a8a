#include "generation/CompilerErrorsWindow.h"

#include "generation/CompilerDigest.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
const QString MoreText = QStringLiteral("Więcej >>");
const QString LessText = QStringLiteral("<< Mniej");
} // namespace

TfKompErr::TfKompErr(QWidget *parent) : QDialog(parent)
{
    fMessage = new QLabel(this);
    fMessage->setTextFormat(Qt::PlainText);
    QFont big = fMessage->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    fMessage->setFont(big);
    fMessage->setStyleSheet(QStringLiteral("color: red;"));
    fMessage->setWordWrap(true);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fOutput = new QListWidget;
    fOutput->setFont(fixed);
    fDigest = new QPlainTextEdit;
    fDigest->setReadOnly(true);
    fDigest->setFont(fixed);
    fDigest->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(fOutput);
    splitter->addWidget(fDigest);
    fDetails = splitter;
    fDetails->setVisible(false);

    fMore = new QPushButton(MoreText);
    fClose = new QPushButton(QStringLiteral("OK"));
    fClose->setDefault(true);
    connect(fMore, &QPushButton::clicked, this, &TfKompErr::ToggleDetails);
    connect(fClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fMore);
    buttons->addStretch();
    buttons->addWidget(fClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fMessage);
    layout->addWidget(fDetails, 1);
    layout->addLayout(buttons);

    resize(640, CollapsedHeight());
}

int TfKompErr::CollapsedHeight() const
{
    return fMore->sizeHint().height() + CollapsedExtra;
}

void TfKompErr::Prepare(const QString &caption, const TAnsiString &output, const QString &message)
{
    setWindowTitle(caption);
    fMessage->setText(message);
    const QString text = AnsiToText(output);
    fOutput->clear();
    fOutput->addItems(CompilerOutputLines(text));
    fDigest->setPlainText(CompilerDigest(text).join(QLatin1Char('\n')));
    fDetails->setVisible(false);
    fMore->setText(MoreText);
    resize(width(), CollapsedHeight());
}

void TfKompErr::ToggleDetails()
{
    if (IsExpanded()) {
        fDetails->setVisible(false);
        fMore->setText(MoreText);
        resize(width(), CollapsedHeight());
    } else {
        fDetails->setVisible(true);
        fMore->setText(LessText);
        resize(width(), ExpandedHeight);
    }
}

void TfKompErr::Execute(const QString &caption, const TAnsiString &output, const QString &message,
                        QWidget *parent)
{
    QApplication::beep();
    TfKompErr window(parent);
    window.Prepare(caption, output, message);
    window.exec();
}
