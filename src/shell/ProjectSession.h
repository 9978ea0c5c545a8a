// The life of the open project: new, open, save, save as and close, with the questions they ask,
// the main window's caption and the guided sequence's progress. It has no window of its own:
// questions go through Questions() and file names come from a TFileChooser, so the desktop
// program shows real dialogs while tests answer from a script.
#pragma once

#include "shell/Kreator.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Where the open and save dialogs come from; an empty name means the user cancelled.
class TFileChooser
{
public:
    virtual ~TFileChooser() = default;
    virtual QString openProjectFile(const QString &current) = 0;
    virtual QString saveProjectFile(const QString &current) = 0;
    // A program package to read back ("Ze sterownika"), and a project file or package to
    // compare the open project with; a chooser without them cancels.
    virtual QString openPackageFile(const QString &) { return {}; }
    virtual QString openCompareFile(const QString &) { return {}; }
};

// The current chooser (before one is installed every dialog is "cancelled").
TFileChooser &FileChooser();
std::unique_ptr<TFileChooser> SetFileChooser(std::unique_ptr<TFileChooser> chooser);

inline const QString PytanieZapisz =
    QStringLiteral("W projekcie nastąpiły zmiany!\rCzy zapisać zmiany na dysk?");
inline const QString OstrzezenieStarszaWersja =
    QStringLiteral("Odczytana wersja programu została utworzona w starszej wersji Velmora.");
inline const QString FiltrProjektow = QStringLiteral("Pliki projektów|*.prg");

class TProjectSession : public QObject
{
    Q_OBJECT

public:
    explicit TProjectSession(QObject *parent = nullptr);
    ~TProjectSession() override;

    // "Generator oprogramowania sterownika Velmor v1.11 - [file*]".
    QString Caption() const;
    // The open project's file, empty for an unsaved project.
    const QString &FileName() const { return fFileName; }

    TKreator &Kreator() { return fKreator; }

    // Each returns false when it did not happen (the user cancelled, or an error was shown).
    bool NowyProjekt();
    // Asks for the file, then opens it and shows the identification (ShowIdentification).
    bool OtworzProjekt();
    // Opens fileName after the New-project question; interactive adds the identification.
    bool OtworzPlik(const QString &fileName, bool interactive);
    // The command-line open: no question and no identification; a file that fails to load
    // leaves an unsaved new project. A program package opens as OtworzPaczke does.
    bool OtworzPrzyStarcie(const QString &fileName);
    // "Ze sterownika": asks for a program package, then opens it (OtworzPaczke).
    bool OtworzZPaczki();
    // Opens the project inside a program package: the package is checked first (a damaged one
    // is refused naming the member), its description is shown, and its project becomes an
    // unsaved, changed project whose save proposes the package's name with ".prg".
    // interactive asks the New-project question first.
    bool OtworzPaczke(const QString &packageFile, bool interactive);
    // The name Save as proposes for an unsaved project (empty: none).
    const QString &SuggestedName() const { return fSuggestedName; }
    bool ZapiszProjekt();
    bool ZapiszJako();
    // Whether the main window may close (asks about unsaved changes).
    bool MozeZamknac();

    // Replaces the project by an automatically saved copy, bound to projectFile (empty: an
    // unsaved project) and marked changed so that the user saves it deliberately.
    bool Przywroc(const QString &recoveryFile, const QString &projectFile);

    // Binds the current (already loaded) project to fileName, or unbinds it with an empty name.
    void SetFileName(const QString &fileName);

    // Called after an interactive open; the main window shows the identification dialog.
    std::function<void()> ShowIdentification;

Q_SIGNALS:
    void captionChanged(const QString &caption);
    // A different project became current (new, opened or restored).
    void projectReplaced();
    // The project was written to its file.
    void projectSaved();

private:
    void resetToNewProject();
    bool writeTo(const QString &fileName);
    void refreshCaption();

    QString fFileName;
    QString fSuggestedName;
    TKreator fKreator;
};
