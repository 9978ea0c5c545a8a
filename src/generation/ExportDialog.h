// "Export programu do sterownika": where and how to load the program. The dialog lives for the
// whole run (the main window keeps it), so login and password keep what was last typed; the
// start and load options, "Zmień TMZ" and "DEBUG" return to the values of the last "Eksportuj".
#pragma once

#include "generation/SentPackage.h"
#include "generation/Upload.h"

#include <QDialog>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TfExpProgram : public QDialog
{
    Q_OBJECT
public:
    // compile / writePackage: as for the upload sequence (the main window builds them).
    TfExpProgram(std::function<QString()> compile, std::function<void(QIODevice &)> writePackage,
                 QWidget *parent = nullptr);

    // Prefills the login (from the settings; empty unless the user set one).
    void setDefaultLogin(const QString &login);

    // Reloads the project's texts and the remembered options; call before every exec().
    void prepare();

    // The parameters the dialog would upload with.
    TUploadParameters parameters() const;

    // Opens the sending window; how, is replaceable for tests.
    std::function<int(const TUploadParameters &)> fSend;
    // The changes since the last upload, shown with the loaded program (none when unset).
    std::function<TSentChanges()> fChanges;

    QLineEdit *addressEdit() const { return fAddress; }
    QLineEdit *loginEdit() const { return fLogin; }
    QLineEdit *passwordEdit() const { return fPassword; }
    QCheckBox *debugBox() const { return fDebug; }
    QCheckBox *tmzBox() const { return fTmz; }
    QButtonGroup *startGroup() const { return fStart; }
    QButtonGroup *resetGroup() const { return fReset; }
    QString controllerLabel() const;

    // The options remembered at the last "Eksportuj" for the rest of the run.
    struct TRemembered
    {
        int fStart = 1; // "Start na ciemno"
        int fReset = 0; // "Start normalny"
        bool fTmz = false;
        bool fDebug = false;
    };
    static TRemembered &Remembered();

private:
    void exportProgram();
    void chooseAddress();

    std::function<QString()> fCompile;
    std::function<void(QIODevice &)> fWritePackage;
    QLabel *fController = nullptr;
    QLabel *fCity = nullptr;
    QLabel *fObject = nullptr;
    QLineEdit *fAddress = nullptr;
    QLineEdit *fLogin = nullptr;
    QLineEdit *fPassword = nullptr;
    QCheckBox *fDebug = nullptr;
    QCheckBox *fTmz = nullptr;
    QButtonGroup *fStart = nullptr;
    QButtonGroup *fReset = nullptr;
    QRadioButton *fLocal = nullptr;
    QRadioButton *fOnSite = nullptr;
};
