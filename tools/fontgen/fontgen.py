"""Builds the interface fonts that the program embeds, from Debian's free font packages.

  subset  the main interface font: a CJK-capable sans face cut down to Latin, Cyrillic, kana,
          a few fixed CJK texts and every character of the text tables
  symbol  the symbol font: DejaVu Sans with letters remapped to technical signs, under a new
          family name as the Bitstream Vera and Arev licences require for a modified font
  check   only the coverage test of 'subset', for a font and some text tables

Run it with Debian's /usr/bin/python3, which has fontTools (package python3-fonttools).
"""

import argparse
import os
import sys

from fontTools import subset as ftsubset
from fontTools.ttLib import TTFont

# Latin with Latin-1 and Latin Extended-A, Greek, Cyrillic, general punctuation, letter-like and
# arithmetic signs, CJK punctuation, kana and the full-width forms.
FIXED_RANGES = [
    (0x0020, 0x007E), (0x00A0, 0x017F), (0x0370, 0x03FF), (0x0400, 0x04FF),
    (0x2000, 0x206F), (0x2100, 0x214F), (0x2190, 0x21FF), (0x2200, 0x22FF),
    (0x3000, 0x303F), (0x3040, 0x30FF), (0xFF00, 0xFFEF),
]

# Language names are shown in their own script on the language page, whichever tables exist.
FIXED_TEXT = "中文简体繁體日本語한국어"

# Symbol font: character -> the DejaVu Sans character whose glyph it shows.
SYMBOL_MAP = {
    ord("c"): 0x2713,   # check mark
    ord("t"): 0x03B8,   # theta, polar angle
    ord("p"): 0x03C6,   # phi, polar angle
    ord("S"): 0x2221,   # skew mark: measured angle
    0xF001: 0x2300,     # diameter
    0xF002: 0x22A5,     # perpendicular
    0xF004: 0x2225,     # parallel
    0xF005: 0x25CE,     # concentric circles
}
SYMBOL_FAMILY = "Tarvo Tix"
# Words that a renamed Bitstream Vera / Arev derivative must not carry in its names.
RESERVED_WORDS = ("Bitstream", "Vera", "Arev", "Tavmjong Bah", "DejaVu")


def fail(message):
    sys.stderr.write("fontgen: error: " + message + "\n")
    sys.exit(1)


def table_characters(paths):
    """Every drawable character of the UTF-8 text tables, with the first place it occurs."""
    found = {}
    for path in paths:
        try:
            with open(path, encoding="utf-8") as stream:
                for number, line in enumerate(stream, 1):
                    for ch in line:
                        code = ord(ch)
                        if code < 0x20 or code == 0x7F or code == 0xFEFF:
                            continue
                        found.setdefault(code, (path, number))
        except UnicodeDecodeError as error:
            fail("%s is not valid UTF-8: %s" % (path, error))
        except OSError as error:
            fail("cannot read text table %s: %s" % (path, error))
    return found


def open_font(path):
    try:
        if path.lower().endswith(".ttc"):
            return TTFont(path, fontNumber=0)
        return TTFont(path)
    except Exception as error:  # fontTools raises many kinds for a damaged file
        fail("cannot read font %s: %s" % (path, error))


def check_coverage(font, font_path, tables):
    cmap = font.getBestCmap() or {}
    missing = [(code, where) for code, where in sorted(table_characters(tables).items())
               if code not in cmap]
    for code, (path, number) in missing:
        sys.stderr.write("fontgen: error: %s:%d: character U+%04X '%s' cannot be drawn by the "
                         "interface font %s\n"
                         % (path, number, code, chr(code), os.path.basename(font_path)))
    if missing:
        fail("%d character(s) of the text tables are missing from font 0; change the text or "
             "choose a font that covers them" % len(missing))
    return cmap


def write_font(font, out):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    temporary = out + ".tmp"
    font.save(temporary)
    os.replace(temporary, out)


def command_check(args):
    check_coverage(open_font(args.source), args.source, args.tables)


def command_subset(args):
    font = open_font(args.source)
    cmap = check_coverage(font, args.source, args.tables)
    wanted = set(table_characters(args.tables))
    for first, last in FIXED_RANGES:
        wanted.update(range(first, last + 1))
    wanted.update(ord(ch) for ch in FIXED_TEXT)
    wanted &= set(cmap)

    options = ftsubset.Options()
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recommended_glyphs = True
    options.layout_features = ["*"]
    options.drop_tables += ["FFTM"]
    subsetter = ftsubset.Subsetter(options=options)
    subsetter.populate(unicodes=sorted(wanted))
    subsetter.subset(font)
    write_font(font, args.out)
    # A second look at the written file, so that a subsetter fault cannot slip through.
    check_coverage(TTFont(args.out), args.out, args.tables)


def command_symbol(args):
    font = open_font(args.source)
    for table in font["cmap"].tables:
        if not table.isUnicode():
            continue
        for target, source in SYMBOL_MAP.items():
            glyph = table.cmap.get(source)
            if glyph is None:
                fail("%s has no glyph for U+%04X" % (args.source, source))
            table.cmap[target] = glyph
    for record in font["name"].names:
        if record.nameID in (1, 16):
            record.string = SYMBOL_FAMILY
        elif record.nameID in (3, 4):
            record.string = SYMBOL_FAMILY
        elif record.nameID == 6:
            record.string = SYMBOL_FAMILY.replace(" ", "")
        elif record.nameID == 17:
            record.string = "Book"
    for record in font["name"].names:
        if record.nameID in (1, 3, 4, 6, 16, 17):
            text = record.toUnicode()
            if any(word in text for word in RESERVED_WORDS):
                fail("renamed symbol font still carries '%s'" % text)
    write_font(font, args.out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    commands = parser.add_subparsers(dest="command", required=True)
    for name in ("check", "subset"):
        sub = commands.add_parser(name)
        sub.add_argument("--source", required=True)
        if name == "subset":
            sub.add_argument("--out", required=True)
        sub.add_argument("tables", nargs="*")
    sub = commands.add_parser("symbol")
    sub.add_argument("--source", required=True)
    sub.add_argument("--out", required=True)
    args = parser.parse_args()
    {"check": command_check, "subset": command_subset, "symbol": command_symbol}[args.command](args)


if __name__ == "__main__":
    main()
