// The guided sequence of project definition: nine steps in fixed order, each shown in the side
// bar and the pop-up menu as done, not done or failed, and made visible as the engineer gets
// there. The furthest step reached is kept in the project (rc.Menu) and so saved with it.
#pragma once

#include <QObject>
#include <QString>

#include <array>

enum class TStepImage { NotDone, Done, Error };

struct TKreatorStep
{
    bool Visible = false;
    TStepImage Image = TStepImage::NotDone;

    bool operator==(const TKreatorStep &) const = default;
};

class TKreator : public QObject
{
    Q_OBJECT

public:
    static constexpr int StepCount = 9;
    // The steps' captions, as the commands that run them show them.
    static QString StepCaption(int step);

    using TSteps = std::array<TKreatorStep, StepCount>;

    explicit TKreator(QObject *parent = nullptr);

    // Lays the steps out from rc.Menu (set to -1 first for a new project).
    void MenuStart(bool nowyProjekt);
    // Marks the step being worked on done (or failed), shows the next one on success and raises
    // rc.Menu to it.
    void SetMenu(bool success);

    int FAktywneMenu() const { return fAktywneMenu; }
    void SetAktywneMenu(int step) { fAktywneMenu = step; }
    const TSteps &Steps() const { return fSteps; }

Q_SIGNALS:
    void stepsChanged();

private:
    TSteps fSteps{};
    int fAktywneMenu = -1;
};
