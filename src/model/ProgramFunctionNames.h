// Names of the C functions that hold a program's user code. The generator writes the functions
// under these names and the printed documentation heads each code text with the same name, so
// that an engineer can find in the C file what the printout shows; both take them from here.
//
// A name is a prefix followed by numbers, each after its letter: "_War2P3F1" is the prefix
// "_War" with choice 2, program position 3 and phase 1.
#pragma once

#include <QString>

#include <string_view>

// The phase functions of one program class.
struct TPhaseFunctionNames
{
    std::string_view Podtrzymanie; // hold condition: prefix, p, "F", f
    std::string_view PrzedWyborem; // statements before the choice: prefix, p, "F", f
    std::string_view PoWyborze;    // statements after the choice: prefix, p, "F", f
    std::string_view Wybor;        // choice condition: prefix, k, "P", p, "F", f
};

inline constexpr TPhaseFunctionNames PhaseFunctionsFazowoGrupowy{"_WpP", "_PrP", "_PoP", "_War"};
inline constexpr TPhaseFunctionNames PhaseFunctionsGrupowy{"_WpP", "_PrzWP", "_PoWP", "_W"};

// The group functions of a group program: prefix, p, "G", g.
namespace GroupFunctionNames {
inline constexpr std::string_view Detektory = "_FDGP";     // FDetGlobalne
inline constexpr std::string_view Przedluzenie = "_WPGP";  // WarPrzedlGlobalny
inline constexpr std::string_view Zatrzymanie = "_WZGP";   // WarZatrzymaniaGrupy
inline constexpr std::string_view BlokadaStartu = "_BSGP"; // BlokadaStartu
// The period functions: prefix, period, "P", p, "G", g.
inline constexpr std::string_view OkresWarunek = "_FD";     // FDet
inline constexpr std::string_view OkresZakonczenie = "_FK"; // FZak
} // namespace GroupFunctionNames

// "_WpP3F1" and the like, as text.
QString PhaseFunctionName(std::string_view prefix, int program, int phase);
QString ChoiceFunctionName(std::string_view prefix, int choice, int program, int phase);
QString GroupFunctionName(std::string_view prefix, int program, int group);
QString PeriodFunctionName(std::string_view prefix, int period, int program, int group);
