#!/usr/bin/env bash
# Compares what two builds of velmora-cli write for the same projects: the help, a new project,
# and for each project the dump, the generated C program, the safety check, the printout as
# text (pdftotext) and the program package (its description and every member's MD5). Used to
# show that a change of the code's layout changed no output.
#
#   tools/compare-outputs.sh OLD_CLI NEW_CLI PROJECT.prg...
#
# Prints one line per output compared and exits 1 when any differs (exit codes included).
set -uo pipefail
old_cli=$(realpath "$1")
new_cli=$(realpath "$2")
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Runs one command of one build in its own folder; stdout, stderr and the exit code go to files.
run() {
    local side=$1 cli=$2 name=$3
    shift 3
    local dir="$work/$side"
    (cd "$dir" && "$cli" "$@" >"$name.out" 2>"$name.err"; echo $? >"$name.rc")
}

both() {
    run old "$old_cli" "$@"
    run new "$new_cli" "$@"
}

status=0
compare() {
    local name=$1
    shift
    local f differ=""
    for f in "$name".out "$name".err "$name".rc "$@"; do
        if ! cmp -s "$work/old/$f" "$work/new/$f"; then
            differ="$differ $f"
        fi
    done
    if [ -n "$differ" ]; then
        echo "DIFFERS  $name:$differ"
        status=1
    else
        echo "same     $name"
    fi
}

mkdir -p "$work/old" "$work/new"
both help --help
compare help
both new new new.prg
compare new new.prg

i=0
for project in "$@"; do
    i=$((i + 1))
    base="p$i"
    for side in old new; do
        cp "$project" "$work/$side/$base.prg"
        svg="${project%.prg}.svg"
        [ -f "$svg" ] && cp "$svg" "$work/$side/$base.svg"
    done
    label="$project"
    both "$base-dump" dump "$base.prg"
    echo "project  $base: $label"
    compare "$base-dump"
    both "$base-generate" generate "$base.prg" -o "$base.cpp"
    compare "$base-generate" "$base.cpp"
    both "$base-check" check "$base.prg"
    compare "$base-check"
    both "$base-print" print "$base.prg" -o "$base.pdf"
    for side in old new; do
        pdftotext -layout "$work/$side/$base.pdf" "$work/$side/$base.txt" 2>/dev/null || true
    done
    compare "$base-print" "$base.txt"
    both "$base-package" package "$base.prg" -o "$base.vlp"
    both "$base-package-info" package-info "$base.vlp"
    compare "$base-package" "$base-package-info.out" "$base-package-info.rc"
done
exit $status
