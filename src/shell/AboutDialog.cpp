#include "shell/AboutDialog.h"

#include "model/Project.h"
#include "shell/ShellIcons.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void ShowAbout(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("O programie"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *top = new QHBoxLayout;
    auto *icon = new QLabel(&dialog);
    icon->setPixmap(ApplicationIcon().pixmap(64, 64));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto *text = new QLabel(&dialog);
    text->setObjectName(QStringLiteral("wersja"));
    text->setTextFormat(Qt::RichText);
    text->setText(QStringLiteral("<h3>Velmora</h3>"
                                 "<p>Generator oprogramowania sterownika sygnalizacji świetlnej</p>"
                                 "<p>Wersja %1<br>Wersja danych %2</p>")
                      .arg(ProgramVersion.ToString(), WersjaDanych.ToString()));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    top->addWidget(text, 1);
    layout->addLayout(top);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    dialog.exec();
}
