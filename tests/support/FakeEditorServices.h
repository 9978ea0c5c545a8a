// Editor services answered by the test: each service the test sets runs instead of the real
// editor; one left unset behaves as when nothing is installed. TFakeEditorServicesScope installs
// a fake for its lifetime and then puts back what was installed before.
#pragma once

#include "widgets/EditorServices.h"

#include <functional>
#include <memory>

class TFakeEditorServices final : public TEditorServices
{
public:
    std::function<bool(QWidget *parent, TUserCodeKind kind, QString &text)> editUserCode;
    std::function<bool(QWidget *parent, const QStringList &available, QStringList &chosen)>
        chooseDetectors;
    std::function<void(QWidget *parent, const QString &caption, const TAnsiString &output,
                       const QString &message)>
        showCompilerErrors;

    bool CanEditUserCode() const override { return bool(editUserCode); }
    bool EditUserCode(QWidget *parent, TUserCodeKind kind, QString &text) override
    {
        return editUserCode ? editUserCode(parent, kind, text)
                            : TEditorServices::EditUserCode(parent, kind, text);
    }
    bool ChooseDetectors(QWidget *parent, const QStringList &available,
                         QStringList &chosen) override
    {
        return chooseDetectors ? chooseDetectors(parent, available, chosen)
                               : TEditorServices::ChooseDetectors(parent, available, chosen);
    }
    void ShowCompilerErrors(QWidget *parent, const QString &caption, const TAnsiString &output,
                            const QString &message) override
    {
        if (showCompilerErrors)
            showCompilerErrors(parent, caption, output, message);
        else
            TEditorServices::ShowCompilerErrors(parent, caption, output, message);
    }
};

class TFakeEditorServicesScope
{
public:
    TFakeEditorServicesScope()
    {
        auto fake = std::make_unique<TFakeEditorServices>();
        fFake = fake.get();
        fPrevious = SetEditorServices(std::move(fake));
    }
    ~TFakeEditorServicesScope() { SetEditorServices(std::move(fPrevious)); }
    TFakeEditorServicesScope(const TFakeEditorServicesScope &) = delete;
    TFakeEditorServicesScope &operator=(const TFakeEditorServicesScope &) = delete;

    TFakeEditorServices &Fake() const { return *fFake; }

private:
    TFakeEditorServices *fFake;
    std::unique_ptr<TEditorServices> fPrevious;
};
