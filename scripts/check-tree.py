#!/usr/bin/env python3
"""Checks that the tracked tree is in order: no merge-conflict markers, every C++ file as
clang-format (the repository's .clang-format) leaves it, and every link in the Markdown files
pointing at a file or folder that exists. Prints each fault with its file and line; exit 1 on any.

Usage: check-tree.py [REPOSITORY]   (default: the repository this script is in)
"""

import os
import re
import subprocess
import sys
from pathlib import Path

# Git writes these at the start of a line; the middle "=======" alone is too common in text.
CONFLICT_MARKER = re.compile(rb"^(<{7}|>{7}|\|{7})( |$)", re.M)
# [words](target) and ![words](target), the target up to a space or the closing parenthesis.
MARKDOWN_LINK = re.compile(r"!?\[[^\]]*\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
CPP_SUFFIXES = (".cpp", ".h")


def tracked_files(repository):
    listing = subprocess.run(["git", "-C", str(repository), "ls-files", "-z"], check=True,
                             capture_output=True).stdout
    return [Path(name.decode()) for name in listing.split(b"\0") if name]


def conflict_markers(repository, files):
    faults = []
    for name in files:
        path = repository / name
        if path.is_symlink() or not path.is_file():
            continue
        content = path.read_bytes()
        for match in CONFLICT_MARKER.finditer(content):
            line = content.count(b"\n", 0, match.start()) + 1
            faults.append(f"{name}:{line}: merge-conflict marker")
    return faults


def unformatted(repository, files):
    sources = [str(name) for name in files if name.suffix in CPP_SUFFIXES]
    if not sources:
        return []
    faults = []
    # In batches, so that a large tree never exceeds the command line's length.
    for start in range(0, len(sources), 200):
        batch = sources[start:start + 200]
        result = subprocess.run(["clang-format", "--dry-run", "--Werror", *batch],
                                cwd=repository, capture_output=True, text=True)
        if result.returncode != 0:
            changed = sorted({line.split(":", 1)[0] for line in result.stderr.splitlines()
                              if ": error: " in line})
            faults += [f"{name}: clang-format would change it" for name in changed]
            if not changed:
                faults.append(f"clang-format failed: {result.stderr.strip()}")
    return faults


def broken_links(repository, files):
    faults = []
    for name in files:
        if name.suffix != ".md":
            continue
        in_code = False
        lines = (repository / name).read_text(encoding="utf-8").splitlines()
        for number, text in enumerate(lines, start=1):
            if text.lstrip().startswith("```"):
                in_code = not in_code
                continue
            if in_code:
                continue
            # Inline code holds examples, not links.
            text = re.sub(r"`[^`]*`", "", text)
            for target in MARKDOWN_LINK.findall(text):
                if re.match(r"^[a-z][a-z0-9+.-]*:", target) or target.startswith("#"):
                    continue
                local = target.split("#", 1)[0]
                if not (repository / name.parent / local).exists():
                    faults.append(f"{name}:{number}: link to a missing file: {target}")
    return faults


def main():
    repository = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent / "..").resolve()
    files = tracked_files(repository)
    faults = (conflict_markers(repository, files) + unformatted(repository, files) +
              broken_links(repository, files))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
