// Schedule times are kept as a fraction of a day (Terminy[day][slot].czas). The generated
// controller tables and the printed schedule must show the same hour and minute, so both decode
// them here.
#pragma once

#include <QString>

struct TScheduleTime
{
    int Hour = 0;
    int Minute = 0;
};

// Hours and minutes of the fraction's time of day, rounded to the millisecond as the stored
// times were; the whole days and the sign are ignored, a value that is not a number reads 00:00.
TScheduleTime DecodeScheduleTime(double dayFraction);

// "hh:mm".
QString ScheduleTimeText(double dayFraction);
