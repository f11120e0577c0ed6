#!/usr/bin/env python3
"""Prints every character the game can show in its CJK font: all non-ASCII characters in the
string literals of src/ (the catalogue, the labels, the texts), read at build time so that new
texts are covered, plus the digits, signs and punctuation numbers and markup use."""
import pathlib
import re
import sys

LITERAL = re.compile(r'(?:u8|u|U|L)?"((?:[^"\\\n]|\\.)*)"')

def characters(source_root):
    found = set(chr(c) for c in range(0x20, 0x7F))
    for path in sorted(source_root.rglob("*")):
        if path.suffix not in (".cpp", ".hpp", ".h", ".inc"):
            continue
        text = path.read_text(encoding="utf-8", errors="strict")
        for literal in LITERAL.findall(text):
            found.update(ch for ch in literal if ord(ch) > 0x7F)
    found.update("…・「」『』（）！？、。〜ー－％×÷")
    return "".join(sorted(found))

if __name__ == "__main__":
    sys.stdout.write(characters(pathlib.Path(sys.argv[1])))
