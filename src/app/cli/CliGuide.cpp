// The user guide as PDF, the same text the help window of the desktop program shows.
#include "Command.h"

#include "guide/GuidePdf.h"
#include "printing/PrintFonts.h"

namespace {

int guide(const QStringList &arguments)
{
    const Cli::TArgs args(arguments, {}, {});
    args.expectPositional(1);
    // The guide is set in the faces the program carries, so it looks alike on every machine.
    RegisterPrintFonts();
    WriteGuidePdf(args.positional().at(0));
    return Cli::ExitOk;
}

const Cli::TCommandRegistration guideCommand{
    {QStringLiteral("guide"), QStringLiteral("OUT.pdf"),
     QStringLiteral("Zapisuje podręcznik użytkownika (ten sam, który pokazuje okno pomocy "
                    "programu velmora) jako PDF."),
     guide, true}};

} // namespace
