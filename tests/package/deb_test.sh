#!/usr/bin/env bash
# Checks a Debian package of Velmora without installing it: unpacks it into a temporary root
# with dpkg -x, checks where its files lie and what it depends on, then runs velmora-cli from
# that root: a new project, its C source and an ARM compile with the compiler folder the
# program finds by itself in the package (no --compiler-dir).
# Debian's checker (lintian), AppStream's (appstreamcli validate) and the desktop entry's
# (desktop-file-validate) must pass without an error or a warning.
# Usage: deb_test.sh PACKAGE.deb
set -euo pipefail
deb="${1:?usage: deb_test.sh PACKAGE.deb}"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

dpkg -x "$deb" "$root"
for f in usr/bin/velmora usr/bin/velmora-cli usr/lib/velmora/compiler/bin/gcc; do
    [ -x "$root/$f" ] || fail "$f missing or not executable"
done
for f in usr/share/applications/velmora.desktop \
    usr/share/icons/hicolor/scalable/apps/velmora.svg \
    usr/share/mime/packages/velmora.xml \
    usr/share/metainfo/pl.velmora.velmora.metainfo.xml \
    usr/share/man/man1/velmora.1.gz usr/share/man/man1/velmora-cli.1.gz \
    usr/share/doc/velmora/copyright usr/share/doc/velmora/changelog.gz \
    usr/share/doc/velmora/podrecznik-velmora.pdf \
    usr/share/doc/velmora/examples/skrzyzowanie.prg; do
    [ -f "$root/$f" ] || fail "$f missing"
done
for glob in '*.prg' '*.vlp'; do
    grep -qF "pattern=\"$glob\"" "$root/usr/share/mime/packages/velmora.xml" \
        || fail "no MIME type for $glob"
done

# Debian's checker: any error or warning fails (informational tags do not).
lintian_out=$(lintian --tag-display-limit 0 "$deb" 2>&1 || true)
if grep -E '^[EW]: ' <<< "$lintian_out"; then
    fail "lintian reports errors or warnings"
fi
appstreamcli validate --no-net "$root/usr/share/metainfo/pl.velmora.velmora.metainfo.xml" \
    || fail "appstreamcli validate"
grep -q '<screenshot' "$root/usr/share/metainfo/pl.velmora.velmora.metainfo.xml" \
    || fail "AppStream metadata without a screenshot"
desktop_out=$(desktop-file-validate "$root/usr/share/applications/velmora.desktop" 2>&1) \
    || fail "desktop-file-validate: $desktop_out"
[ -z "$desktop_out" ] || fail "desktop-file-validate: $desktop_out"
# The driver belongs beside the libraries, not among the commands.
[ ! -e "$root/usr/bin/compiler" ] || fail "usr/bin/compiler should not exist"

depends=$(dpkg-deb -f "$deb" Depends)
for p in gcc-arm-linux-gnueabi libc6-dev-armel-cross libqt6core6 libqt6widgets6 libwmf-bin; do
    grep -qE "(^|, )$p( |,|$)" <<< "$depends" || fail "Depends lacks $p: $depends"
done

cli="$root/usr/bin/velmora-cli"
# The installed manual names every command the installed program has.
for c in $("$cli" --help | sed -n 's/^  \([a-z][a-z0-9-]*\)\( .*\)\{0,1\}$/\1/p'); do
    zcat "$root/usr/share/man/man1/velmora-cli.1.gz" | grep -q "^\.B $(sed 's/-/\\\\-/g' <<< "$c")\b" \
        || fail "velmora-cli(1) lacks the command $c"
done
work="$root/praca z odstępem"
mkdir -p "$work"
"$cli" new "$work/nowy.prg" || fail "velmora-cli new"
"$cli" generate "$work/nowy.prg" -o "$work/nowy.c" || fail "velmora-cli generate"
[ -s "$work/nowy.c" ] || fail "no C source written"
"$cli" compile "$work/nowy.prg" || fail "velmora-cli compile"
so=$(find "$work" -maxdepth 1 -name '*.so' | head -n 1)
[ -n "$so" ] || fail "compile wrote no .so: $(ls "$work")"
file "$so" | grep -q 'ELF 32-bit LSB shared object, ARM' || fail "not an ARM object: $(file "$so")"
echo "package test passed: $deb"
