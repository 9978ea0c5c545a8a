#!/usr/bin/env bash
# The manual pages and the guide PDF the build made: velmora-cli(1) names every command
# velmora-cli --help lists (and its usage line), velmora(1) every option of velmora --help,
# both render without a warning from man; the PDF holds every chapter of the guide.
# Usage: manuals_test.sh VELMORA VELMORA_CLI MAN_DIR GUIDE_PDF GUIDE_TEXT_DIR
set -euo pipefail
gui="$1" cli="$2" man_dir="$3" pdf="$4" text="$5"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
export LC_ALL=C.UTF-8

render() {
    # -Tutf8 as a terminal shows it; warnings (bad requests, unknown escapes) go to stderr.
    local warnings
    warnings=$(MANWIDTH=100 man --warnings -E UTF-8 -l -Tutf8 "$1" 2>&1 > "$2") \
        || fail "man $1: $warnings"
    [ -z "$warnings" ] || fail "man warns on $1: $warnings"
}

page=$(mktemp)
trap 'rm -f "$page"' EXIT
render "$man_dir/velmora-cli.1.gz" "$page"
# Rendered text: hyphens and bold are plain characters once overstriking is removed.
text_of() { sed -e "s/.\x08//g" -e "s/\x1b\[[0-9;]*m//g" "$1"; }
commands=$("$cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*\)\( .*\)\{0,1\}$/\1/p')
[ -n "$commands" ] || fail "no commands in velmora-cli --help"
for c in $commands; do
    usage=$("$cli" help "$c" | sed -n '1s/^Użycie: velmora-cli //p')
    text_of "$page" | tr -s ' \n' ' ' | grep -qF -- "$usage" \
        || fail "velmora-cli(1) lacks the command: $usage"
done
for code in "0 powodzenie" "2 błędne wywołanie" VELMORA_PASSWORD; do
    text_of "$page" | tr -s ' \n' ' ' | grep -qF -- "$code" || fail "velmora-cli(1) lacks $code"
done

render "$man_dir/velmora.1.gz" "$page"
for option in $("$gui" --help | sed -n 's/^  \(-[-a-z, ]*\)$/\1/p' | tr -d ','); do
    text_of "$page" | grep -qF -- "$option" || fail "velmora(1) lacks $option"
done

# Every chapter's title is in the PDF.
pdftext=$(pdftotext -layout "$pdf" - | tr -s ' \n' ' ')
for chapter in "$text"/*.md; do
    title=$(sed -n '1s/^# //p' "$chapter")
    grep -qF -- "$title" <<< "$pdftext" || fail "the guide PDF lacks the chapter \"$title\""
done
echo "manuals test passed"
