#include "shell/Kreator.h"

#include "model/Tables.h"

#include <algorithm>

QString TKreator::StepCaption(int step)
{
    static const char *const captions[StepCount] = {"Identyfikacja projektu",
                                                    "Wyposażenie",
                                                    "Programy",
                                                    "Komunikacja",
                                                    "Detektory",
                                                    "Grupy",
                                                    "Wyjścia 24V",
                                                    "Czasy międzyzielone",
                                                    "Programowanie"};
    return step >= 0 && step < StepCount ? QString::fromUtf8(captions[step]) : QString();
}

TKreator::TKreator(QObject *parent) : QObject(parent) {}

void TKreator::MenuStart(bool nowyProjekt)
{
    if (nowyProjekt)
        rc.Menu = -1;
    fAktywneMenu = rc.Menu;
    fSteps[0].Visible = true;
    for (int i = 0; i < StepCount; ++i) {
        const bool last = i + 1 >= StepCount;
        if (fAktywneMenu < i) {
            fSteps[i].Image = TStepImage::NotDone;
            if (!last)
                fSteps[i + 1].Visible = false;
        } else {
            fSteps[i].Image = TStepImage::Done;
            if (!last)
                fSteps[i + 1].Visible = true;
        }
        if (i == fAktywneMenu && !last)
            fSteps[i + 1].Image = TStepImage::NotDone;
    }
    Q_EMIT stepsChanged();
}

void TKreator::SetMenu(bool success)
{
    // Only a step command sets the active step; outside one there is nothing to mark.
    if (fAktywneMenu < 0 || fAktywneMenu >= StepCount)
        return;
    fSteps[fAktywneMenu].Image = success ? TStepImage::Done : TStepImage::Error;
    if (success && fAktywneMenu + 1 < StepCount)
        fSteps[fAktywneMenu + 1].Visible = true;
    rc.Menu = qint8(std::max<int>(rc.Menu, fAktywneMenu));
    Q_EMIT stepsChanged();
}
