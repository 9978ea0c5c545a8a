// What a stripe of the transition diagram shows in one second: a signal code and whether the
// second lies inside the transition. Shared by the stripes and their renderer.
#pragma once

#include <QtGlobal>

// Signal codes of a second: the low three bits are the colour, bit 3 makes it flash.
inline constexpr quint8 SignalDark = 0;
inline constexpr quint8 SignalRed = 1;
inline constexpr quint8 SignalAmber = 2;
inline constexpr quint8 SignalRedAmber = 3;
inline constexpr quint8 SignalGreen = 4;
inline constexpr quint8 SignalFlashBit = 8;
inline constexpr quint8 SignalFlashingAmber = SignalAmber | SignalFlashBit;
inline constexpr quint8 SignalFlashingGreen = SignalGreen | SignalFlashBit;

// Seconds outside the transition (before 0, from the interphase time on) are drawn faded.
enum TSignalState : quint8 { ssInside = 0, ssOutside = 1 };

// What one stripe shows in one second. Travels as one 16-bit value: Color in the low byte.
struct TSignal
{
    quint8 Color = SignalDark;
    TSignalState State = ssInside;

    quint16 ToWord() const { return quint16(Color | (quint16(State) << 8)); }
    static TSignal FromWord(quint16 w) { return {quint8(w & 0xFF), TSignalState(w >> 8)}; }
    bool operator==(const TSignal &) const = default;
};
