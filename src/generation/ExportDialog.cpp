#include "generation/ExportDialog.h"

#include "generation/SendingWindow.h"
#include "model/AnsiText.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

QButtonGroup *radioColumn(const QString &title, const QStringList &captions, QWidget *parent,
                          QGroupBox **box)
{
    *box = new QGroupBox(title, parent);
    auto *layout = new QVBoxLayout(*box);
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions.at(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

QString controllerText(const QString &name, const QString &ip)
{
    return QStringLiteral("%1 [IP=%2]").arg(name, ip);
}

} // namespace

TfExpProgram::TRemembered &TfExpProgram::Remembered()
{
    static TRemembered remembered;
    return remembered;
}

TfExpProgram::TfExpProgram(std::function<QString()> compile,
                           std::function<void(QIODevice &)> writePackage, QWidget *parent)
    : QDialog(parent), fCompile(std::move(compile)), fWritePackage(std::move(writePackage))
{
    setWindowTitle(QStringLiteral("Export programu do sterownika"));
    fSend = [this](const TUploadParameters &p) {
        // While a worker lives this dialog takes no input: a second "Eksportuj" would compile
        // into the same working folder as the first.
        setEnabled(false);
        const auto enable = qScopeGuard([this] { setEnabled(true); });
        TSendingWindow window(p, fCompile, fWritePackage, this);
        window.fChanges = fChanges;
        // The sending window is a child: it stays usable while its parent is disabled.
        window.setEnabled(true);
        return window.exec();
    };

    fController = new QLabel;
    fCity = new QLabel;
    fObject = new QLabel;
    // Texts of the project file and of the address dialog, shown as they are.
    for (QLabel *label : {fController, fCity, fObject})
        label->setTextFormat(Qt::PlainText);
    fAddress = new QLineEdit;
    fLogin = new QLineEdit;
    fPassword = new QLineEdit;
    fPassword->setEchoMode(QLineEdit::Password);

    auto *which = new QGroupBox(QStringLiteral("Sterownik:"));
    auto *whichLayout = new QHBoxLayout(which);
    fLocal = new QRadioButton(QStringLiteral("Lokalny"));
    fOnSite = new QRadioButton(QStringLiteral("Na skrzyżowaniu"));
    // The central device directory is not part of this tool yet.
    fOnSite->setEnabled(false);
    fOnSite->setToolTip(QStringLiteral("Centralna baza urządzeń nie jest dostępna"));
    fLocal->setChecked(true);
    auto *chooseAddress = new QPushButton(QStringLiteral("Wybierz adres"));
    whichLayout->addWidget(fLocal);
    whichLayout->addWidget(fOnSite);
    whichLayout->addStretch();
    whichLayout->addWidget(chooseAddress);
    connect(fLocal, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            prepare();
    });
    connect(chooseAddress, &QPushButton::clicked, this, &TfExpProgram::chooseAddress);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nazwa sterownika:"), fController);
    form->addRow(QStringLiteral("Miejscowość:"), fCity);
    form->addRow(QStringLiteral("Obiekt:"), fObject);
    form->addRow(QStringLiteral("Adres ładowania:"), fAddress);
    form->addRow(QStringLiteral("Login:"), fLogin);
    form->addRow(QStringLiteral("Hasło:"), fPassword);

    QGroupBox *startBox = nullptr;
    QGroupBox *resetBox = nullptr;
    fStart = radioColumn(QStringLiteral("Start"),
                         {QStringLiteral("Start programu"), QStringLiteral("Start na ciemno"),
                          QStringLiteral("Start na ŻM")},
                         this, &startBox);
    fReset = radioColumn(QStringLiteral("Ładowanie"),
                         {QStringLiteral("Start normalny"), QStringLiteral("Tylko załaduj"),
                          QStringLiteral("Reset po załadowaniu")},
                         this, &resetBox);
    auto *options = new QHBoxLayout;
    options->addWidget(startBox);
    options->addWidget(resetBox);

    fTmz = new QCheckBox(QStringLiteral("Zmień TMZ"));
    fDebug = new QCheckBox(QStringLiteral("DEBUG"));
    connect(fDebug, &QCheckBox::toggled, this, [](bool on) { rc.Debug = on ? 1 : 0; });
    auto *boxes = new QHBoxLayout;
    boxes->addWidget(fTmz);
    boxes->addWidget(fDebug);
    boxes->addStretch();

    auto *buttons = new QDialogButtonBox;
    QPushButton *exportButton =
        buttons->addButton(QStringLiteral("Eksportuj"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    exportButton->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfExpProgram::exportProgram);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(which);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addLayout(boxes);
    layout->addWidget(buttons);
    prepare();
}

void TfExpProgram::setDefaultLogin(const QString &login)
{
    if (fLogin->text().isEmpty())
        fLogin->setText(login);
}

void TfExpProgram::prepare()
{
    const TProject &project = GetCurrentProject();
    const QString ip = project.NetworkConfiguration().IpAddress;
    fController->setText(controllerText(AnsiToText(rc.NazwaSter), ip));
    fCity->setText(project.Identification().City());
    fObject->setText(project.Identification().ObjectName());
    fAddress->setText(ip + QStringLiteral(":80"));

    const TRemembered &r = Remembered();
    fStart->button(r.fStart)->setChecked(true);
    fReset->button(r.fReset)->setChecked(true);
    fTmz->setChecked(r.fTmz);
    fDebug->setChecked(r.fDebug);
    rc.Debug = r.fDebug ? 1 : 0;
}

QString TfExpProgram::controllerLabel() const
{
    return fController->text();
}

TUploadParameters TfExpProgram::parameters() const
{
    TUploadParameters p;
    p.fIp = fAddress->text().trimmed();
    p.fUserName = fLogin->text();
    p.fPassword = fPassword->text();
    p.fStartType = fStart->checkedId();
    p.fResetType = fReset->checkedId();
    p.fSynchronizeTMZ = fTmz->isChecked();
    return p;
}

void TfExpProgram::exportProgram()
{
    TRemembered &r = Remembered();
    r.fStart = fStart->checkedId();
    r.fReset = fReset->checkedId();
    r.fTmz = fTmz->isChecked();
    r.fDebug = fDebug->isChecked();
    if (fSend(parameters()) == QDialog::Accepted)
        accept();
}

void TfExpProgram::chooseAddress()
{
    bool ok = false;
    const QString current = fAddress->text().section(QLatin1Char(':'), 0, 0);
    const QString ip =
        QInputDialog::getText(this, QStringLiteral("Zmiana adresu IP."),
                              QStringLiteral("Adres IP:"), QLineEdit::Normal, current, &ok);
    if (ok && !ip.trimmed().isEmpty())
        fController->setText(controllerText(AnsiToText(rc.NazwaSter), ip.trimmed()));
}
