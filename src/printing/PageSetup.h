// Margins and frame of the printed pages (the "Wydruk" settings), in millimetres: what the
// settings file stores and every print run lays its pages out with.
#pragma once

struct TPageSetup
{
    int L_MarginTop = 20;
    int L_MarginLeft = 15;
    int L_MarginRight = 15;
    int L_MarginBottom = 15;
    int P_MarginTop = 15;
    int P_MarginLeft = 20;
    int P_MarginRight = 15;
    int P_MarginBottom = 15;
    int Logo_pos = 3; // 0 left, 1 right, 2 centred, 3 full page width
    bool Frame = false;
    int FrameWidth = 2; // points

    bool operator==(const TPageSetup &) const = default;
};
