#!/usr/bin/python3
"""Checks a language's text table against the key list and emits it as C++.

Key list (keys.txt): one key a line, optionally followed by a tab and the marks the
key's text must carry: "#", "$" and "~" (each once) and "\\n" when the text may be
broken into lines. Every language's table must hold exactly these keys.

Text table (<lang>.tsv, UTF-8): key, a tab, the text. Inside a text "\\n" is a line
break, "\\t" a tab and "\\\\" a backslash; any other backslash sequence is refused.
A line break is stored as the byte 11, which the text drawing ends a line at.

The emitted .cpp defines the table in the code page of the language, one byte
string per text, so the program needs no conversion when it builds its lists.
"""
import argparse
import collections
import os
import sys

PLACEHOLDERS = "#$~"
LINE_BREAK = "\x0b"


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


def read_keys(path):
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
        if any(c not in PLACEHOLDERS for c in marks) or len(set(marks)) != len(marks):
            raise TableError("%s: bad marks %r for key '%s'" % (where, marks, key))
        keys[key] = (marks, breaks)
    if not keys:
        raise TableError("%s: no keys" % path)
    return keys


def read_table(path, keys):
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
        if key not in keys:
            errors.append("%s: unknown key '%s'" % (where, key))
            continue
        if key in table:
            errors.append("%s: duplicated key '%s'" % (where, key))
            continue
        try:
            text = unescape(raw, where)
        except TableError as e:
            errors.append(str(e))
            continue
        if text == "":
            errors.append("%s: empty text for key '%s'" % (where, key))
            continue
        marks, breaks = keys[key]
        held = "".join(c for c in text if c in PLACEHOLDERS)
        if sorted(held) != sorted(marks):
            errors.append("%s: key '%s' needs the marks '%s' once each, its text holds '%s'"
                          % (where, key, marks, held))
        if "\n" in text and not breaks:
            errors.append("%s: key '%s' takes no line break" % (where, key))
        if "\r" in text or LINE_BREAK in text:
            errors.append("%s: key '%s' holds a raw control character" % (where, key))
        table[key] = text
    for key in keys:
        if key not in table and not any("'%s'" % key in e for e in errors):
            errors.append("%s: missing key '%s'" % (path, key))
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


def encode(table, codepage):
    encoded = []
    errors = []
    for key, text in table.items():
        try:
            data = text.replace("\n", LINE_BREAK).encode(codepage)
        except UnicodeEncodeError as e:
            errors.append("key '%s': character %r is not in %s" % (key, text[e.start], codepage))
            continue
        encoded.append((key.encode("ascii"), data))
    if errors:
        raise TableError("\n".join(errors))
    return encoded


def emit(encoded, symbol, header):
    lines = [
        "// Generated by tools/textgen/textgen.py; edit the .tsv table instead.",
        '#include "%s"' % header,
        "",
        "namespace {",
        "const TextTableEntry kEntries[] = {",
    ]
    for key, data in encoded:
        lines.append("    {%s, %s}," % (c_bytes(key), c_bytes(data)))
    lines += [
        "};",
        "}",
        "",
        "const TextTable& %s()" % symbol,
        "{",
        "    static const TextTable table{kEntries, static_cast<int32_t>(sizeof kEntries / sizeof kEntries[0])};",
        "    return table;",
        "}",
        "",
    ]
    return "\n".join(lines)


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--keys", required=True)
    p.add_argument("--table", required=True)
    p.add_argument("--codepage", default="cp1252")
    p.add_argument("--symbol", default="englishTextTable")
    p.add_argument("--header", default="text/TextTable.h")
    p.add_argument("--out", help="the .cpp to write; without it the table is only checked")
    args = p.parse_args(argv)
    try:
        keys = read_keys(args.keys)
        table = read_table(args.table, keys)
        encoded = encode(table, args.codepage)
    except TableError as e:
        sys.stderr.write("textgen: %s: refused\n%s\n" % (args.table, e))
        return 1
    except LookupError:
        sys.stderr.write("textgen: unknown code page '%s'\n" % args.codepage)
        return 1
    if args.out:
        tmp = args.out + ".tmp"
        with open(tmp, "w", encoding="ascii", newline="\n") as f:
            f.write(emit(encoded, args.symbol, args.header))
        os.replace(tmp, args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
