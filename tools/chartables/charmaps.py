"""The character maps: each native character set and LMBCS against Unicode.

This is the one place that says which character a code stands for. The platform compiles the maps
in (see platform_maps.py), and every other table about characters is derived from them.
"""

import functools
import subprocess

ASCII_END = 0x80
UPPER_HALF = range(ASCII_END, 0x100)

GROUP_CP850 = 0x01
GROUP_CP851 = 0x02
GROUP_CP852 = 0x06
GROUP_OWN = 0x0E
GROUP_CONTROLS = 0x0F
GROUP_CP932 = 0x10
CONTROL_OFFSET = 0x20

# Group 1 below 0x80: the characters of Windows text that CP 850 and CP 852 lack.
LOW_GROUP1 = {
    0x07: "\N{BULLET}",
    0x26: "\N{LEFT DOUBLE QUOTATION MARK}",
    0x28: "\N{HORIZONTAL ELLIPSIS}",
    0x29: "\N{EN DASH}",
    0x2A: "\N{EM DASH}",
    0x2B: "\N{LEFT SINGLE QUOTATION MARK}",
    0x2C: "\N{RIGHT SINGLE QUOTATION MARK}",
    0x2E: "\N{SINGLE LEFT-POINTING ANGLE QUOTATION MARK}",
    0x2F: "\N{SINGLE RIGHT-POINTING ANGLE QUOTATION MARK}",
    0x36: "\N{DOUBLE LOW-9 QUOTATION MARK}",
    0x37: "\N{SINGLE LOW-9 QUOTATION MARK}",
    0x38: "\N{RIGHT DOUBLE QUOTATION MARK}",
    0x40: "\N{LATIN CAPITAL LIGATURE OE}",
    0x41: "\N{LATIN SMALL LIGATURE OE}",
    0x42: "\N{LATIN CAPITAL LETTER Y WITH DIAERESIS}",
    0x6C: "\N{SMALL TILDE}",
    0x6D: "\N{MODIFIER LETTER CIRCUMFLEX ACCENT}",
    0x70: "\N{DAGGER}",
    0x71: "\N{DOUBLE DAGGER}",
    0x76: "\N{TRADE MARK SIGN}",
}
# The one such character that is in group 2.
LOW_GROUP2 = {0x7A: "\N{PER MILLE SIGN}"}


def _decode(codec, codes):
    characters = {}
    for code in codes:
        try:
            text = code.to_bytes(1 if code < 0x100 else 2, "big").decode(codec)
        except UnicodeDecodeError:
            continue
        characters[code] = ord(text)
    return characters


def _from_python(codec, unmapped=()):
    return _decode(codec, (byte for byte in UPPER_HALF if byte not in unmapped))


def _from_iconv(name):
    # Each byte goes on a line of its own, which stays empty when iconv drops the byte.
    lines = b"".join(bytes([byte]) + b"\n" for byte in UPPER_HALF)
    result = subprocess.run(
        ["iconv", "-c", "-f", name, "-t", "UTF-8"], input=lines, capture_output=True, check=False
    )
    texts = result.stdout.decode().split("\n")[:-1]
    if len(texts) != len(UPPER_HALF):
        raise RuntimeError(f"iconv cannot read {name}: {result.stderr.decode()}")
    return {byte: ord(text) for byte, text in zip(UPPER_HALF, texts) if text}


def _cp932():
    katakana = range(0xA1, 0xE0)
    leads = [*range(0x81, 0xA0), *range(0xE0, 0xFD)]
    pairs = (lead << 8 | trail for lead in leads for trail in range(0x40, 0xFD))
    return _decode("cp932", [*katakana, *pairs])


@functools.cache
def native_sets():
    """{set name: {code from 0x80: code point}}. Below 0x80 every set is ASCII."""
    return {
        "Cp437": _from_python("cp437"),
        "Cp850": _from_python("cp850"),
        "Cp851": _from_iconv("CP851"),
        "Cp852": _from_python("cp852"),
        "Cp860": _from_python("cp860"),
        "Cp863": _from_python("cp863"),
        "Cp865": _from_python("cp865"),
        "Cp932": _cp932(),
        "Cp1252": _from_python("cp1252", unmapped=(0x80, 0x8E, 0x9E)),
        "Iso8859_1": _from_python("latin_1"),
        "DecMcs": _from_iconv("DEC-MCS"),
        "MacScript0": _from_python("mac_roman", unmapped=(0xF0,)) | {0xDB: 0xA4},
    }


def from_unicode(name):
    """{code point: code} for a native set. CP 932 has some characters twice; one code wins."""
    if name == "Cp932":
        return {
            point: int.from_bytes(chr(point).encode("cp932"), "big")
            for point in native_sets()[name].values()
        }
    return {point: code for code, point in native_sets()[name].items()}


def is_control(point):
    """Whether LMBCS writes the character in the group of controls. NUL and DEL are plain bytes."""
    return 0 < point < 0x20 or 0x80 <= point < 0xA0


@functools.cache
def own_group():
    """{byte: code point} for group 0x0E: what the 8-bit sets hold and no other 8-bit group does."""
    sets = native_sets()
    coded = {ord(character) for character in [*LOW_GROUP1.values(), *LOW_GROUP2.values()]}
    for name in ("Cp850", "Cp851", "Cp852"):
        coded.update(sets[name].values())
    wanted = {point for name in sets if name != "Cp932" for point in sets[name].values()}
    return dict(zip(UPPER_HALF, sorted(p for p in wanted - coded if not is_control(p))))


@functools.cache
def lmbcs_to_unicode():
    """{(group, value): code point} for all but ASCII, a character's preferred code first."""
    sets = native_sets()
    groups = [
        (GROUP_CONTROLS, {p + CONTROL_OFFSET: p for p in range(0x100) if is_control(p)}),
        (GROUP_CP850, sets["Cp850"]),
        (GROUP_CP850, {byte: ord(character) for byte, character in LOW_GROUP1.items()}),
        (GROUP_CP851, {byte: ord(character) for byte, character in LOW_GROUP2.items()}),
        (GROUP_CP852, sets["Cp852"]),
        (GROUP_CP851, sets["Cp851"]),
        (GROUP_OWN, own_group()),
        (GROUP_CP932, {code: point for point, code in from_unicode("Cp932").items()}),
        (GROUP_CP932, sets["Cp932"]),
    ]
    return {(group, value): point for group, codes in groups for value, point in codes.items()}


@functools.cache
def unicode_to_lmbcs():
    """{code point: (group, value)} for all but ASCII."""
    preferred = {}
    for code, point in lmbcs_to_unicode().items():
        preferred.setdefault(point, code)
    return preferred


def native_to_lmbcs(name):
    """{code: (group, value)} for the codes from 0x80 of a native set. CP 932 keeps its group."""
    if name == "Cp932":
        return {code: (GROUP_CP932, code) for code in native_sets()[name]}
    return {code: unicode_to_lmbcs()[point] for code, point in native_sets()[name].items()}
