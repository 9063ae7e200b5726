#!/usr/bin/env python3
"""Holds the names a document gives to the tree: every path it names exists, every global (gName)
is declared under src/ and every Class::member is a member of a class declared there.

  docnames.py --root REPO [--names] DOCUMENT...

A path is a name of two or more parts whose first part is a folder of the repository or of src/
(src/tarvo/Wiring.cpp, screens/core, probes/core/ProbeUse.h), or a file name with an extension
(FeatureArt.cpp), found anywhere in the tree; `*` and `<placeholder>` stand for any part of a name,
and at least one file must match. A file the build makes is held by what makes it: a shared
library X.so by a CMake file that names its target X, a generated file by the generator under tools/ that
writes its name (<Class>Keys.inc). Texts in double quotes are the program's own (log lines, the
files it writes) and are not read, nor is what lies under build/. A README also names the commands
a user types: only its paths are held (--paths-only). Exit status 1, naming each name not found."""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".cpp", ".inc")
# What the build makes or a run writes: no file of the tree holds it.
MADE_TOP = {"build"}
# Extensions a file name is read by: an ordinary word never ends in one of these.
EXTENSIONS = (
    "cpp|h|inc|py|cmake|txt|tsv|md|json|ini|sh|so|bin|png|ttf|otf|vqf|prg|csv|pdf|jpg|xml|yml|yaml")


def tree_files(root):
    files = []
    for folder, dirs, names in os.walk(root):
        rel = os.path.relpath(folder, root)
        if rel == ".":
            dirs[:] = [d for d in dirs if d not in MADE_TOP and not d.startswith(".")]
        else:
            dirs[:] = [d for d in dirs if not d.startswith(".")]
        for name in names:
            files.append(os.path.normpath(os.path.join(rel, name)))
    return files


def strip_quoted(text):
    """The document without its double-quoted texts."""
    return re.sub(r'"[^"\n]*"', '""', text)


def pattern_of(name):
    """A regular expression of a path whose `*` and `<...>` stand for any part of a name."""
    out = ""
    for piece in re.split(r"(<[^>]*>|\*)", name):
        if piece == "*" or (piece.startswith("<") and piece.endswith(">")):
            out += r"[^/]*"
        else:
            out += re.escape(piece)
    return re.compile(out + r"(/.*)?$")


class Tree:
    def __init__(self, root):
        self.root = root
        self.files = tree_files(root)
        self.dirs = set()
        for f in self.files:
            parent = os.path.dirname(f)
            while parent:
                self.dirs.add(parent)
                parent = os.path.dirname(parent)
        self.top = {d for d in self.dirs if "/" not in d}
        self.src_top = {d.split("/", 1)[1] for d in self.dirs if d.startswith("src/") and d.count("/") == 1}
        self.names = {}
        for f in self.files:
            self.names.setdefault(os.path.basename(f), []).append(f)
        self._sources = None

    def sources(self):
        if self._sources is None:
            self._sources = {}
            for f in self.files:
                if f.startswith("src/") and f.endswith(SOURCE_SUFFIXES):
                    with open(os.path.join(self.root, f), encoding="utf-8", errors="replace") as handle:
                        self._sources[f] = handle.read()
        return self._sources

    def path_exists(self, name):
        name = name.rstrip("/.")
        wild = "*" in name or "<" in name
        for base in ("", "src/", "tests/"):
            candidate = base + name
            if not wild:
                if candidate in self.dirs or os.path.isfile(os.path.join(self.root, candidate)):
                    return True
                continue
            pattern = pattern_of(candidate)
            if any(pattern.match(f) for f in self.files):
                return True
        if "/" not in name:
            if wild:
                pattern = pattern_of(name)
                return any(pattern.match(n) for n in self.names)
            return name in self.names
        return False

    def made(self, name):
        """Whether the build makes the file: a library's CMake target, or a generator's output."""
        if "/" in name:
            return False
        if name.endswith(".so"):
            target = re.compile(r"(?<![\w-])" + re.escape(name[:-3]) + r"(?![\w-])")
            return any(target.search(self.read(f)) for f in self.files
                       if os.path.basename(f) == "CMakeLists.txt" or f.endswith(".cmake"))
        fixed = max(re.split(r"<[^>]*>|\*", name), key=len)
        if len(fixed) < 5:
            return False
        return any(fixed in self.read(f) for f in self.files if f.startswith("tools/") and f.endswith(".py"))

    def read(self, relative):
        with open(os.path.join(self.root, relative), encoding="utf-8", errors="replace") as handle:
            return handle.read()

    def global_declared(self, name):
        word = re.escape(name).replace(r"\*", r"\w*")
        declaration = re.compile(r"^(?:extern\s[^;\n]*|[A-Za-z_][\w:<>,\s\*&]*[\s\*&])\b" + word + r"\b", re.M)
        return any(declaration.search(text) for text in self.sources().values())

    def member_declared(self, cls, member):
        qualified = re.compile(r"\b" + re.escape(cls) + r"::" + re.escape(member) + r"\b")
        opening = re.compile(r"\b(?:class|struct)\s+" + re.escape(cls) + r"\b[^;{()]*\{")
        inside = re.compile(r"\b" + re.escape(member) + r"\b")
        for text in self.sources().values():
            if qualified.search(text):
                return True
            for match in opening.finditer(text):
                body = class_body(text, match.end())
                if inside.search(body):
                    return True
        return False


def class_body(text, start):
    depth = 1
    i = start
    while i < len(text) and depth > 0:
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
        i += 1
    return text[start:i]


def named(text, tree):
    """The paths, globals and Class::members the document names, each once, in order."""
    text = strip_quoted(text)
    paths, globals_, members = [], [], []
    firsts = sorted(tree.top | tree.src_top, key=len, reverse=True)
    part = r"[\w.*<>+-]+"
    path_re = re.compile(r"(?<![\w/.<>*-])((?:" + "|".join(map(re.escape, firsts)) + r")(?:/" + part + r")+/?)")
    file_re = re.compile(r"(?<![\w/.<>*-])([\w*<>+-]+\.(?:" + EXTENSIONS + r")(?:\.\w+)?)(?![\w/])")
    global_re = re.compile(r"(?<![\w:.>])(g[A-Z*][\w*]*)")
    member_re = re.compile(r"(?<![\w:])([A-Z]\w*)::([a-zA-Z_]\w*)")
    for match in path_re.finditer(text):
        name = match.group(1).rstrip(".")
        if name not in paths:
            paths.append(name)
    covered = {os.path.basename(p) for p in paths}
    for match in file_re.finditer(text):
        name = match.group(1)
        if name not in paths and name not in covered and not name.startswith("."):
            paths.append(name)
    for match in global_re.finditer(text):
        name = match.group(1)
        if name not in globals_:
            globals_.append(name)
    for match in member_re.finditer(text):
        pair = (match.group(1), match.group(2))
        if pair not in members:
            members.append(pair)
    return paths, globals_, members


def check(document, tree, paths_only):
    with open(document, encoding="utf-8") as handle:
        text = handle.read()
    paths, globals_, members = named(text, tree)
    missing = []
    for name in paths:
        if not tree.path_exists(name) and not tree.made(name):
            missing.append("path " + name)
    if not paths_only:
        for name in globals_:
            if not tree.global_declared(name):
                missing.append("global " + name)
        for cls, member in members:
            if not tree.member_declared(cls, member):
                missing.append("member " + cls + "::" + member)
    return paths, globals_, members, missing


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--paths-only", action="store_true", help="hold only the paths (a README)")
    parser.add_argument("--names", action="store_true", help="list what the documents name")
    parser.add_argument("documents", nargs="+")
    args = parser.parse_args()
    tree = Tree(args.root)
    failed = False
    for document in args.documents:
        paths, globals_, members, missing = check(document, tree, args.paths_only)
        shown = os.path.relpath(document, args.root)
        if args.names:
            print(shown + ": paths " + " ".join(paths))
            if not args.paths_only:
                print(shown + ": globals " + " ".join(globals_))
                print(shown + ": members " + " ".join(c + "::" + m for c, m in members))
        for name in missing:
            print(shown + ": names " + name + ", which the tree does not hold", file=sys.stderr)
        failed = failed or bool(missing)
        print("%s: %d paths, %d globals, %d members named; %d not found" %
              (shown, len(paths), len(globals_), len(members), len(missing)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
