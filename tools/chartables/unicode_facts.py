"""Writes what Unicode says about each character of the maps, for tools/langtables/repertoire.cc.

Usage: unicode_facts.py OUTPUT
"""

import pathlib
import sys
import unicodedata

import charmaps


def single(text, otherwise):
    return ord(text) if len(text) == 1 else otherwise


def width_twin(character):
    """The ordinary form of a full-width or half-width variant, else 0."""
    tag, _, twin = unicodedata.decomposition(character).partition(" ")
    return int(twin, 16) if tag in ("<wide>", "<narrow>") else 0


def row(point):
    """The fields of UnicodeFacts, in order."""
    character = chr(point)
    decomposed = "".join(f"\\x{ord(part):X}" for part in unicodedata.normalize("NFD", character))
    is_ideograph = unicodedata.name(character, "").startswith("CJK")
    fields = [
        hex(point),
        f'"{unicodedata.category(character)}"',
        hex(single(character.upper(), point)),
        hex(single(character.lower(), point)),
        f'U"{decomposed}"',
        hex(width_twin(character)),
        str(is_ideograph).lower(),
    ]
    return "{" + ",".join(fields) + "},\n"


def main():
    points = sorted({*range(charmaps.ASCII_END), *charmaps.unicode_to_lmbcs()})
    output = pathlib.Path(sys.argv[1])
    output.parent.mkdir(parents=True, exist_ok=True)
    heading = "// Written by tools/chartables/unicode_facts.py.\n"
    output.write_text(heading + "".join(map(row, points)))


if __name__ == "__main__":
    main()
