#!/bin/bash
# Projects in version control: the two ways the README offers to make "git diff" readable for
# .prg files, tried on a real git repository.
#   git_diff_test.sh VELMORA_CLI EXAMPLE.prg
set -euo pipefail

cli=$1
example=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cd "$work"
git init -q repo
cd repo
git config user.name test
git config user.email test@example.invalid
cp "$example" skrzyzowanie.prg
echo '*.prg diff=velmora' > .gitattributes
git add .gitattributes skrzyzowanie.prg
git commit -q -m "projekt"

# The first group renamed, through the project's document.
"$cli" dump skrzyzowanie.prg | sed '0,/"Name": "K1"/s//"Name": "K1a"/' > ../zmieniony.json
"$cli" pack ../zmieniony.json skrzyzowanie.prg

# Without a driver git sees only that a binary file changed.
git diff | grep -q '^Binary files' || fail "without a driver the file is not binary"

# textconv: the JSON documents of both versions, compared line by line.
git config diff.velmora.textconv "$cli dump"
out=$(git diff)
grep -qx -- '-			"Name": "K1",' <<<"$out" || fail "textconv: no removed line: $out"
grep -qx -- '+			"Name": "K1a",' <<<"$out" || fail "textconv: no added line: $out"
[ "$(grep -c '^[-+]	' <<<"$out")" = 2 ] || fail "textconv: other lines changed: $out"
git config --unset diff.velmora.textconv

# An external diff driver: the comparison by section, one line per difference.
git config diff.velmora.command "f() { \"$cli\" diff \"\$2\" \"\$5\"; [ \$? -le 1 ]; }; f"
out=$(git diff)
[ "$out" = 'Grupy: K1 [1]: Nazwa: "K1" -> "K1a"' ] || fail "driver: $out"
# The same for a commit against the working tree and between commits.
git commit -q -am "zmiana nazwy"
out=$(git diff HEAD~1 HEAD -- skrzyzowanie.prg)
[ "$out" = 'Grupy: K1 [1]: Nazwa: "K1" -> "K1a"' ] || fail "driver between commits: $out"
[ -z "$(git diff)" ] || fail "driver: a clean tree shows a difference"
echo "OK"
