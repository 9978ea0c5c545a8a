// The editor services of the desktop program: "Edytor warunków", "Wybierz detektory" and the
// compiler errors window, which main() installs once at start-up.
#pragma once

#include "widgets/EditorServices.h"

class TDesktopEditorServices final : public TEditorServices
{
public:
    bool CanEditUserCode() const override { return true; }
    bool EditUserCode(QWidget *parent, TUserCodeKind kind, QString &text) override;
    bool ChooseDetectors(QWidget *parent, const QStringList &available,
                         QStringList &chosen) override;
    void ShowCompilerErrors(QWidget *parent, const QString &caption, const TAnsiString &output,
                            const QString &message) override;
};
