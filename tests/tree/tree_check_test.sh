#!/usr/bin/env bash
# The tree check passes a tree in order and names the file of each fault it must refuse.
set -euo pipefail
source_dir=$1
check="python3 -B $source_dir/scripts/check-tree.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A small tree in order: a formatted source, a page whose links all resolve.
good=$work/good
mkdir -p "$good/docs"
cp "$source_dir/.clang-format" "$good/"
printf 'int Answer() {\n    return 42;\n}\n' > "$good/answer.cpp"
printf '# Page\n\n[other](other.md), [up](../README.md#use), [web](https://example.org/x.md), [here](#page)\n\n```\n[not a link](missing.md)\n```\n`[code](missing.md)`\n' > "$good/docs/page.md"
printf 'x\n' > "$good/docs/other.md"
printf '# Readme\n![picture](docs/other.md)\n' > "$good/README.md"
git -C "$good" init -q
git -C "$good" add -A
$check "$good" || { echo "a tree in order was refused"; exit 1; }

# Each fault in a copy of the good tree: the file it must name in the message.
expect_refused() {
    local name=$1 file=$2 content=$3
    local tree=$work/$name
    cp -a "$good" "$tree"
    mkdir -p "$(dirname "$tree/$file")"
    printf '%b' "$content" > "$tree/$file"
    git -C "$tree" add -A
    local out
    if out=$($check "$tree" 2>&1); then
        echo "$name: accepted"
        exit 1
    fi
    grep -q "^$file" <<<"$out" || { echo "$name: the message does not name $file: $out"; exit 1; }
}
expect_refused conflict notes.txt 'a\n<<<<<<< HEAD\nb\n=======\nc\n>>>>>>> branch\n'
expect_refused unformatted src/bad.cpp 'int  Answer( ){return 42;}\n'
expect_refused missing_link docs/page.md '[gone](gone.md)\n'
expect_refused missing_image README.md '![picture](docs/picture.png)\n'
echo "tree check: all cases as expected"
