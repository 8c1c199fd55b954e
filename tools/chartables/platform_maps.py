"""Writes the character maps as the C++ tables of platform/charmap.cc and platform/lmbcs.cc.

Usage: platform_maps.py OUTPUT
"""

import pathlib
import sys

import charmaps


def table(name, mapping):
    rows = "".join(f"{{0x{key:X},0x{value:X}}},\n" for key, value in sorted(mapping.items()))
    return f"inline constexpr CodePair k{name}[] = {{\n{rows}}};\n"


def packed(code):
    group, value = code
    return group << 16 | value


def tables():
    for name, characters in charmaps.native_sets().items():
        yield table(f"{name}ToUnicode", characters)
        yield table(f"{name}FromUnicode", charmaps.from_unicode(name))
    yield table("LmbcsToUnicode", {packed(c): p for c, p in charmaps.lmbcs_to_unicode().items()})
    yield table("LmbcsFromUnicode", {p: packed(c) for p, c in charmaps.unicode_to_lmbcs().items()})


def main():
    output = pathlib.Path(sys.argv[1])
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_text("// Written by tools/chartables/platform_maps.py.\n" + "".join(tables()))


if __name__ == "__main__":
    main()
