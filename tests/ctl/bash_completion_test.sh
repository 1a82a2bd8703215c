#!/usr/bin/env bash
# Loads tn26ctl's bash completion as bash-completion does and checks what a few command lines
# complete to. Arguments: the tn26ctl program and the completion file.
set -u
program=$(realpath "$1")
completion=$(realpath "$2")
# shellcheck source=/dev/null
source /usr/share/bash-completion/bash_completion
# shellcheck source=/dev/null
source "$completion"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
printf 'COM17=/dev/null\nCOM18=/dev/zero\n' >table.txt
touch fleet.json site.json notes.txt "my unit" "x[ab]" xa xb
mkdir units

# The completions of the last word, sorted, on one line.
completions() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tn26ctl "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failures=0
expect() {
    local want=$1
    shift
    local got
    got=$(completions "$program" "$@")
    if [ "$got" != "$want" ]; then
        echo "FAIL: tn26ctl $* -> '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}

expect "calibrate check clear count" c
expect "--baud" --b
expect "115200 1200 19200" --baud 1
# The system's serial devices take the numbers the table leaves: only the table's are certain.
expect_among() {
    local want=$1
    shift
    local got
    got=" $(completions "$program" "$@") "
    for name in $want; do
        if [[ $got != *" $name "* ]]; then
            echo "FAIL: tn26ctl $* -> '$got', lacks '$name'"
            failures=$((failures + 1))
        fi
    done
}
expect_among "COM17 COM18" --ports-file table.txt -p COM1
expect_among "COM17,COM18" --ports-file table.txt -p COM17,COM1
# A port the list already holds is not offered again.
expect_lacks() {
    local unwanted=$1
    shift
    local got
    got=" $(completions "$program" "$@") "
    if [[ $got == *" $unwanted "* ]]; then
        echo "FAIL: tn26ctl $* -> '$got', offers '$unwanted'"
        failures=$((failures + 1))
    fi
}
expect_lacks "COM17,COM17" --ports-file table.txt -p COM17,COM1
expect_lacks "COM18,COM17,COM18" --ports-file table.txt -p COM18,COM17,COM
# File names after -p are offered whole: a space does not split one, brackets are no pattern.
expect_words() {
    local want=$1
    shift
    local got
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _tn26ctl "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' '|')
    if [ "$got" != "$want" ]; then
        echo "FAIL: tn26ctl $* -> '$got', expected '$want'"
        failures=$((failures + 1))
    fi
}
expect_words "my unit|" --ports-file table.txt -p my
expect_words "x[ab]|xa|xb|" --ports-file table.txt -p x
expect "COM18" --ports-file table.txt -p COM18
expect "fleet.json site.json units" -p COM3 write ""
expect "-" -p COM3 write -
expect "fleet.json site.json units" check fleet.json ""
expect "units" -p COM3 read --output-dir ""
expect "--profile --watch" -p COM3 count --
expect "- --count --output --time -o" preview fleet.json -
expect "fleet.json site.json units" -p COM3 count --profile ""
expect "--apply --distance --wait" -p COM3 calibrate --
expect "100m 10m" -p COM3 calibrate --distance 1
expect "fleet.json site.json units" -p COM3 calibrate --distance 10m --apply ""

[ "$(complete -p tn26ctl)" = "complete -F _tn26ctl tn26ctl" ] || {
    echo "FAIL: tn26ctl is not completed by _tn26ctl"
    failures=$((failures + 1))
}
[ "$failures" -eq 0 ] && echo "every completion as expected"
exit "$failures"
