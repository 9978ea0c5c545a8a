// The printed section "Geometria i czasy międzyzielone": the intersection's streams and conflict
// points and, per pair of groups with a computed time, the point that decides it with every term
// of the formula, so that an approving authority can check the calculation by hand. Printed only
// when the project holds a geometry.
#pragma once

#include "printing/Canvas.h"

class TProject;

class TrGeometria
{
public:
    TrGeometria(TCanvas &canvas, const TProject &project) : fCanvas(canvas), fProject(project) {}
    void Execute();

private:
    void streams();
    void points();
    void times();
    TCanvas &fCanvas;
    const TProject &fProject;
};
