#!/usr/bin/python3
"""Checks a language's text table against its key set and emits it as C++.

Key list (keys.txt): every key of the English table, one a line, optionally followed by a tab
and its marks: "#", "$" and "~" (each once) for the values the English text carries, "\\n"
when the text is two lines, "W" when a table checked with --lacks W lacks the key and "L" when
the text's "#" is part of a label ("Left #1"), so a translation may drop it.

Language key list (--set): a key set of its own, each key with the marks of the tables that give
it no text of their own: "C", "R", "S", "T", "J" for the tables checked with that mark in
--lacks, "r" and "p" for those that hold it with an empty text (--empty). The built-in tables use
the kept list instead.

Kept list (--kept, english-kept.tsv, with --language): the keys whose text stays English on
purpose (units, axis letters, codes), each with its reason after a tab and, after a further tab,
the languages it is kept in when not all of them (a word those languages write as English does);
"#" starts a comment line. With it a translation must hold every key of the key list but those kept
for its language, which it may hold or leave out (the English text shows); a key missing that is
not kept is refused as a gap, and so is one whose text is its English text.

Without --kept, a table's key set is the keys of --set (the key list when not given) without those
carrying a mark of --lacks; the keys carrying a mark of --empty must be held with an empty text, every
other key with a text. Every key a translation (--english given) holds has an English text; it
carries each "#", "$" and "~" as often
as the English text and, for a two-line key, its line break, or none with --one-line.

Text table (<lang>.tsv, UTF-8): key, a tab, the text. Inside a text "\\n" is a line
break, "\\t" a tab and "\\\\" a backslash; any other backslash sequence is refused.
A line break is stored as the byte 11, which the text drawing ends a line at.

The emitted .cpp defines the table in the code page of the language, one byte
string per text, so the program needs no conversion table beyond the code page's. The code page
"utf16-hex" writes each text as its UTF-16 code units instead, four upper-case hex digits and a
blank each ("0033 0044 " is "3D"), a line break as 000A; such a text holds characters of the Basic
Multilingual Plane only and no character 0. With --own-names a code-page table's text of a key the
kept list keeps as "the language's own name", where its code page cannot hold it, is written so
too, behind the byte 1.
With --widths FONT the generator lists the translations that, drawn in that font at 12 pt,
are wider than their English text by more than a third, and the texts equal to English.
"""
import argparse
import collections
import os
import struct
import sys

PLACEHOLDERS = "#$~"
KEY_MARKS = "WL"
LANGUAGE_MARKS = "CRSTJrp"
LINE_BREAK = "\x0b"
# Full-width marks carry their own gap: a blank after one doubles it ("设置： 语言").
FULL_WIDTH_MARKS = "、。，：；？！）」』】"


class TableError(Exception):
    pass
def unescape(text, where):
    out = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == "\\":
            nxt = text[i + 1] if i + 1 < len(text) else ""
            if nxt == "n":
                out.append("\n")
            elif nxt == "t":
                out.append("\t")
            elif nxt == "\\":
                out.append("\\")
            else:
                raise TableError("%s: unknown escape '\\%s'" % (where, nxt))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_lines(path):
    try:
        with open(path, encoding="utf-8", newline="") as f:
            data = f.read()
    except UnicodeDecodeError as e:
        raise TableError("%s: not UTF-8 (%s)" % (path, e))
    except OSError as e:
        raise TableError("%s: %s" % (path, e.strerror))
    if data.startswith("\ufeff"):
        data = data[1:]
    lines = data.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    return [l[:-1] if l.endswith("\r") else l for l in lines]


def read_key_list(path, letters):
    """Key -> (placeholder marks, two lines, letter marks)."""
    keys = collections.OrderedDict()
    for n, line in enumerate(read_lines(path), 1):
        where = "%s:%d" % (path, n)
        if line == "":
            continue
        key, _, marks = line.partition("\t")
        if key == "" or not key.isascii() or not key.isprintable():
            raise TableError("%s: bad key %r" % (where, key))
        if key in keys:
            raise TableError("%s: key '%s' listed twice" % (where, key))
        breaks = "\\n" in marks
        marks = marks.replace("\\n", "")
        held = "".join(c for c in marks if c in PLACEHOLDERS)
        flags = "".join(c for c in marks if c not in PLACEHOLDERS)
        if any(c not in letters for c in flags) or len(set(marks)) != len(marks):
            raise TableError("%s: bad marks %r for key '%s'" % (where, marks, key))
        keys[key] = (held, breaks, flags)
    if not keys:
        raise TableError("%s: no keys" % path)
    return keys


def read_keys(path):
    return read_key_list(path, KEY_MARKS)


def language_code(code):
    """A code as the tables are named: "cs", "zh-hans"."""
    parts = code.split("-")
    return len(parts) <= 2 and len(parts[0]) == 2 and all(p.isascii() and p.isalpha() and p.islower() for p in parts)


def read_kept(path, keys, language):
    """The keys of the kept list kept in English for the language, each of the list's keys a key
    of the key list and given a reason."""
    listed = set()
    kept = set()
    for n, line in enumerate(read_lines(path), 1):
        where = "%s:%d" % (path, n)
        if line == "" or line.startswith("#"):
            continue
        key, _, rest = line.partition("\t")
        reason, tab, languages = rest.partition("\t")
        if key not in keys:
            raise TableError("%s: '%s' is not a key of the key list" % (where, key))
        if reason.strip() == "":
            raise TableError("%s: key '%s' is kept in English without a reason" % (where, key))
        if key in listed:
            raise TableError("%s: key '%s' listed twice" % (where, key))
        listed.add(key)
        codes = languages.split(" ")
        if tab and not all(language_code(c) for c in codes):
            raise TableError("%s: key '%s' is kept for %r, not language codes separated by blanks"
                             % (where, key, languages))
        if not tab or language in codes:
            kept.add(key)
    return kept


def table_set(keys, set_keys, lacks, empty):
    """Key -> must be empty, in the order of the set."""
    result = collections.OrderedDict()
    for key, (_, _, flags) in set_keys.items():
        if any(c in flags for c in lacks):
            continue
        result[key] = any(c in flags for c in empty)
    return result


def placeholder_counts(text):
    return [text.count(c) for c in PLACEHOLDERS]


def read_table(path, keys, wanted=None, english=None, one_line=False, optional=None):
    """wanted: key -> must be empty (every key of the key list, none empty, when not given);
    english: key -> English text, against which a translation is checked; optional: the keys of
    wanted kept in English, which the table may leave out; given, every other key needs a text
    of its own."""
    if wanted is None:
        wanted = collections.OrderedDict((k, False) for k in keys)
    table = collections.OrderedDict()
    errors = []
    for n, line in enumerate(read_lines(path), 1):
        where = "%s:%d" % (path, n)
        if line == "":
            continue
        if "\t" not in line:
            errors.append("%s: no tab between key and text" % where)
            continue
        key, _, raw = line.partition("\t")
        if english is not None and key not in english:
            # A text without an English one falls back to nothing when the language is English.
            errors.append("%s: key '%s' has no English text" % (where, key))
            continue
        if key not in wanted:
            kind = "a key this table does not hold" if key in keys else "unknown key"
            errors.append("%s: %s '%s'" % (where, kind, key))
            continue
        if key in table:
            errors.append("%s: duplicated key '%s'" % (where, key))
            continue
        try:
            text = unescape(raw, where)
        except TableError as e:
            errors.append(str(e))
            continue
        table[key] = text
        if wanted[key]:
            if text != "":
                errors.append("%s: key '%s' is held with an empty text in this table" % (where, key))
            continue
        if text == "":
            errors.append("%s: empty text for key '%s'" % (where, key))
            continue
        if optional is not None and key not in optional and text == english.get(key):
            # A text copied from English is a gap the operator reads as English.
            errors.append("%s: key '%s' has its English text %r and is not kept in English"
                          % (where, key, text))
            continue
        marks, breaks, flags = keys.get(key, ("", False, ""))
        held = "".join(c for c in text if c in PLACEHOLDERS)
        if english is None:
            if sorted(held) != sorted(marks):
                errors.append("%s: key '%s' needs the marks '%s' once each, its text holds '%s'"
                              % (where, key, marks, held))
        elif "L" not in flags:
            source = english.get(key, "")
            if placeholder_counts(text) != placeholder_counts(source):
                errors.append("%s: key '%s' needs the marks of its English text %r, its text holds '%s'"
                              % (where, key, "".join(c for c in source if c in PLACEHOLDERS), held))
        if "\n" in text and (not breaks or one_line):
            errors.append("%s: key '%s' takes no line break" % (where, key))
        elif breaks and english is not None and not one_line:
            if text.count("\n") != english.get(key, "").count("\n"):
                errors.append("%s: key '%s' needs the line break of its English text" % (where, key))
        gap = next((m for m in FULL_WIDTH_MARKS if m + " " in text), None)
        if gap is not None:
            errors.append("%s: key '%s' has a blank after the full-width '%s'" % (where, key, gap))
        if "\r" in text or LINE_BREAK in text:
            errors.append("%s: key '%s' holds a raw control character" % (where, key))
    for key in wanted:
        if key not in table and key not in (optional or ()) and not any("'%s'" % key in e for e in errors):
            errors.append("%s: missing key '%s'%s" % (path, key, " (not on the kept list)" if optional is not None else ""))
    if errors:
        raise TableError("\n".join(errors))
    return table


def c_bytes(data):
    # Octal escapes are at most three digits long, so a following digit cannot join them.
    out = []
    for b in data:
        if b == 0x22:
            out.append('\\"')
        elif b == 0x5C:
            out.append("\\\\")
        elif b == 0x3F:
            out.append("\\?")  # no trigraph can form
        elif 0x20 <= b < 0x7F:
            out.append(chr(b))
        else:
            out.append("\\%03o" % b)
    return '"' + "".join(out) + '"'


HEX_CODEPAGE = "utf16-hex"
HEX_MARKER = b"\x01"


def hex_units(key, text):
    out = []
    for c in text:
        code = ord(c)
        if code > 0xFFFF:
            raise TableError("key '%s': character U+%X is outside the Basic Multilingual Plane" % (key, code))
        if code == 0:
            raise TableError("key '%s': holds the character 0" % key)
        out.append("%04X " % code)
    return "".join(out).encode("ascii")


OWN_NAME = "the language's own name"


def read_own_names(path):
    """The keys the kept list keeps as the languages' own names: the only texts a code-page table
    may hold beyond its code page."""
    names = set()
    for line in read_lines(path):
        if line and not line.startswith("#"):
            key, _, rest = line.partition("\t")
            if rest.partition("\t")[0] == OWN_NAME:
                names.add(key)
    return names


def encode(table, codepage, own_names=frozenset()):
    encoded = []
    errors = []
    for key, text in table.items():
        if codepage == HEX_CODEPAGE:
            try:
                encoded.append((key.encode("ascii"), hex_units(key, text)))
            except TableError as e:
                errors.append(str(e))
            continue
        try:
            data = text.replace("\n", LINE_BREAK).encode(codepage)
        except UnicodeEncodeError as e:
            # A language's own name in its script is held as its hex code units behind the marker
            # byte 1, which no code-page text begins with; any other text beyond the code page is
            # refused.
            if key not in own_names:
                errors.append("key '%s': character %r is not in %s" % (key, text[e.start], codepage))
                continue
            try:
                data = HEX_MARKER + hex_units(key, text)
            except TableError as err:
                errors.append(str(err))
                continue
        encoded.append((key.encode("ascii"), data))
    if errors:
        raise TableError("\n".join(errors))
    return encoded


def emit(encoded, symbol, header):
    # Named after the table's function: the module library builds its tables in one unity unit.
    entries = "k%s%sEntries" % (symbol[0].upper(), symbol[1:])
    lines = [
        "// Generated by tools/textgen/textgen.py; edit the .tsv table instead.",
        '#include "%s"' % header,
        "",
        "namespace {",
        "const TextTableEntry %s[] = {" % entries,
    ]
    for key, data in encoded:
        lines.append("    {%s, %s}," % (c_bytes(key), c_bytes(data)))
    lines += [
        "};",
        "}",
        "",
        "const TextTable& %s()" % symbol,
        "{",
        "    static const TextTable table{%s, static_cast<int32_t>(sizeof %s / sizeof %s[0])};"
        % (entries, entries, entries),
        "    return table;",
        "}",
        "",
    ]
    return "\n".join(lines)


class FontWidths:
    """Advance widths of a TrueType font (or the first font of a collection), enough to compare
    the lengths of texts; kerning and hinting move both sides of a comparison alike."""

    def __init__(self, path, points=12, dpi=96):
        with open(path, "rb") as f:
            self.data = data = f.read()
        base = struct.unpack_from(">I", data, 12)[0] if data[:4] == b"ttcf" else 0
        count = struct.unpack_from(">H", data, base + 4)[0]
        tables = {}
        for i in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, base + 12 + 16 * i)
            tables[tag] = offset
        units = struct.unpack_from(">H", data, tables[b"head"] + 18)[0]
        metrics = struct.unpack_from(">H", data, tables[b"hhea"] + 34)[0]
        self.advances = [struct.unpack_from(">H", data, tables[b"hmtx"] + 4 * i)[0] for i in range(metrics)]
        self.scale = points * dpi / 72.0 / units
        self.cmap = self.read_cmap(tables[b"cmap"])

    def read_cmap(self, at):
        data = self.data
        for i in range(struct.unpack_from(">H", data, at + 2)[0]):
            platform, encoding, offset = struct.unpack_from(">HHI", data, at + 4 + 8 * i)
            sub = at + offset
            if platform == 3 and encoding == 1 and struct.unpack_from(">H", data, sub)[0] == 4:
                return self.format4(sub)
        raise TableError("no Unicode character map in the font")

    def format4(self, sub):
        data = self.data
        segments = struct.unpack_from(">H", data, sub + 6)[0] // 2
        ends = sub + 14
        starts = ends + 2 * segments + 2
        deltas = starts + 2 * segments
        ranges = deltas + 2 * segments
        cmap = {}
        for s in range(segments):
            end, first = struct.unpack_from(">HH", data, ends + 2 * s)[0], struct.unpack_from(">H", data, starts + 2 * s)[0]
            delta = struct.unpack_from(">h", data, deltas + 2 * s)[0]
            offset = struct.unpack_from(">H", data, ranges + 2 * s)[0]
            for c in range(first, min(end, 0xFFFE) + 1):
                if offset == 0:
                    glyph = (c + delta) & 0xFFFF
                else:
                    glyph = struct.unpack_from(">H", data, ranges + 2 * s + offset + 2 * (c - first))[0]
                    glyph = (glyph + delta) & 0xFFFF if glyph else 0
                cmap[c] = glyph
        return cmap

    def width(self, text):
        """Pixels of the widest line."""
        best = 0
        for line in text.split("\n"):
            total = 0
            for c in line:
                glyph = self.cmap.get(ord(c), 0)
                advance = self.advances[min(glyph, len(self.advances) - 1)]
                total += int(advance * self.scale + 0.5)
            best = max(best, total)
        return best


def width_report(table, english, font_path, out):
    font = FontWidths(font_path)
    wide = []
    same = []
    for key, text in table.items():
        source = english.get(key)
        if source is None or text == "":
            continue
        if text == source:
            same.append(key)
        ours, theirs = font.width(text), font.width(source)
        if ours * 3 > theirs * 4:
            wide.append((key, ours, theirs, text))
    out.write("%d texts wider than their English text by more than a third:\n" % len(wide))
    for key, ours, theirs, text in wide:
        out.write("  %s\t%d px for %d px\t%s\n" % (key, ours, theirs, text.replace("\n", "\\n")))
    out.write("%d texts equal to their English text: %s\n" % (len(same), " ".join(same)))


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--keys", required=True, help="the key list of the English table")
    p.add_argument("--table", required=True)
    p.add_argument("--codepage", default="cp1252")
    p.add_argument("--english", help="the English table, when --table is a translation")
    p.add_argument("--set", help="the key list that gives this table's keys (default --keys)")
    p.add_argument("--lacks", default="", help="marks of the keys this table lacks")
    p.add_argument("--empty", default="", help="marks of the keys this table holds empty")
    p.add_argument("--one-line", action="store_true", help="two-line keys are one line here")
    p.add_argument("--kept", help="the keys a translation may leave in English, with the reasons")
    p.add_argument("--own-names", help="the kept list whose languages' own names may go beyond the code page")
    p.add_argument("--language", help="the translation's language code, for --kept")
    p.add_argument("--widths", metavar="FONT", help="print the width report in this font")
    p.add_argument("--symbol", default="englishTextTable")
    p.add_argument("--header", default="text/TextTable.h")
    p.add_argument("--out", help="the .cpp to write; without it the table is only checked")
    args = p.parse_args(argv)
    try:
        keys = read_keys(args.keys)
        set_keys = read_key_list(args.set, LANGUAGE_MARKS) if args.set else keys
        wanted = table_set(keys, set_keys, args.lacks, args.empty)
        optional = None
        if args.kept:
            if not args.english or not args.language or not language_code(args.language):
                raise TableError("--kept needs --english and a --language code")
            optional = frozenset(read_kept(args.kept, keys, args.language))
            wanted = collections.OrderedDict((k, False) for k in keys)
        english = read_table(args.english, keys) if args.english else None
        table = read_table(args.table, keys, wanted, english, args.one_line, optional)
        own_names = read_own_names(args.own_names) if args.own_names else frozenset()
        encoded = encode(table, args.codepage, own_names)
        if args.widths:
            width_report(table, english or {}, args.widths, sys.stdout)
    except TableError as e:
        sys.stderr.write("textgen: %s: refused\n%s\n" % (args.table, e))
        return 1
    except LookupError:
        sys.stderr.write("textgen: unknown code page '%s'\n" % args.codepage)
        return 1
    except (OSError, struct.error, KeyError) as e:
        sys.stderr.write("textgen: cannot read the font %s: %s\n" % (args.widths, e))
        return 1
    if args.out:
        tmp = args.out + ".tmp"
        with open(tmp, "w", encoding="ascii", newline="\n") as f:
            f.write(emit(encoded, args.symbol, args.header))
        os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
