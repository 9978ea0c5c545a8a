#!/usr/bin/env bash
# Writes the manual pages velmora(1) and velmora-cli(1) from the programs' own help, so that a
# command or option added to a program appears in its manual without further work. The build
# runs it after linking both programs; the pages are gzip-compressed as Debian installs them.
# Usage: manpages.sh VELMORA VELMORA_CLI VERSION OUT_DIR
set -euo pipefail
gui="${1:?usage: manpages.sh VELMORA VELMORA_CLI VERSION OUT_DIR}"
cli="${2:?}"
version="${3:?}"
out="${4:?}"
mkdir -p "$out"
# The programs print Polish texts; the pages' header needs no locale of the machine.
export LC_ALL=C.UTF-8

# Plain text as roff: backslashes and hyphens escaped, no line taken for a request, and a
# possible break after each comma of a list written without spaces.
roff() {
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/" -e 's/,\([^ ]\)/,\\:\1/g'
}

# The page's text with every character outside ASCII as a groff escape, compressed.
finish() {
    local name="$1"
    preconv -e UTF-8 "$out/$name.roff" | grep -v '^\.lf ' | gzip -9n > "$out/$name.1.gz"
    rm -f "$out/$name.roff"
}

# Lines "  NAME SYNOPSIS" of velmora-cli --help name the commands.
commands=$("$cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*\)\( .*\)\{0,1\}$/\1/p')
[ -n "$commands" ] || { echo "manpages.sh: no commands in '$cli --help'" >&2; exit 1; }

{
    echo ".TH VELMORA\\-CLI 1 \"\" \"velmora $version\" \"Velmora\""
    # Polish text: no English hyphenation, and long synopses are left ragged, not stretched.
    echo ".nh"
    echo ".ad l"
    echo ".SH NAME"
    echo "velmora\\-cli \\- operacje programu Velmora bez okna, dla skrypt\\[u00F3]w i CI"
    echo ".SH SYNOPSIS"
    echo ".B velmora\\-cli"
    echo ".I POLECENIE"
    echo ".RI [ ARGUMENTY ]"
    echo ".br"
    echo ".B velmora\\-cli help"
    echo ".I POLECENIE"
    echo ".br"
    echo ".B velmora\\-cli"
    echo ".I POLECENIE"
    echo ".B \\-\\-help"
    echo ".SH DESCRIPTION"
    echo "Operacje programu"
    echo ".BR velmora (1)"
    echo "bez okna: projekty, program C sterownika, kompilacja, paczka, \\[u0142]adowanie, podgl\\[u0105]d"
    echo "sterownika, import SCATS, dokumentacja i podr\\[u0119]cznik. Polecenia i ich opcje:"
    echo ".SH COMMANDS"
    for c in $commands; do
        help=$("$cli" help "$c")
        usage=$(sed -n '1s/^Użycie: velmora-cli //p' <<< "$help")
        echo ".TP"
        echo ".B $(roff <<< "$usage")"
        # The summary, then the exit codes as a paragraph of their own.
        sed -n '2,$p' <<< "$help" | grep -v '^Kody wyjścia: ' | roff
        exits=$(sed -n 's/^Kody wyjścia: //p' <<< "$help")
        if [ -n "$exits" ]; then
            echo ".IP"
            echo "Kody wyj\\[u015B]cia: $(roff <<< "$exits")"
        fi
    done
    echo ".SH EXIT STATUS"
    echo "Wsp\\[u00F3]lne dla polece\\[u0144] (zob. opis polecenia):"
    "$cli" help new | sed -n 's/^Kody wyjścia: //p' | roff
    echo ".SH ENVIRONMENT"
    echo ".TP"
    echo ".B VELMORA_PASSWORD"
    echo "has\\[u0142]o polece\\[u0144] upload i monitor, gdy nie podano \\-\\-password\\-file"
    echo ".SH SEE ALSO"
    echo ".BR velmora (1)"
} > "$out/velmora-cli.roff"
finish velmora-cli

{
    echo ".TH VELMORA 1 \"\" \"velmora $version\" \"Velmora\""
    echo ".nh"
    echo ".ad l"
    echo ".SH NAME"
    echo "velmora \\- generator oprogramowania sterownika sygnalizacji \\[u015B]wietlnej"
    echo ".SH SYNOPSIS"
    "$gui" --help | sed -n '1s/^Użycie: //p' | roff | sed 's/^/.B /'
    echo ".SH DESCRIPTION"
    # The paragraph after the usage line, up to the first blank line.
    "$gui" --help | sed -n '2,/^$/p' | sed '/^$/d' | roff
    echo ".SH OPTIONS"
    # "  -h, --help" lines are the options and arguments, the indented lines below them their
    # meaning.
    "$gui" --help | sed -n '/^Argumenty:/,/^Kody wyjścia:/p' | grep -v '^Kody wyjścia:' \
        | grep -v '^[A-Z]' | while IFS= read -r line; do
            case "$line" in
                "      "*) roff <<< "${line#      }" ;;
                "  "*) echo ".TP"; echo ".B $(roff <<< "${line#  }")" ;;
            esac
        done
    echo ".SH EXIT STATUS"
    "$gui" --help | sed -n 's/^Kody wyjścia: //p' | roff
    echo ".SH SEE ALSO"
    echo ".BR velmora\\-cli (1)"
} > "$out/velmora.roff"
finish velmora
