#!/usr/bin/env python3
"""Compiles every source file of a built tree on its own, as if no unity build had put it beside
its neighbours: a file that uses a name without including its header compiles in a unit with a
neighbour that does, and breaks once a new file moves it to another unit.

  selfcontained.py --build build/release [--root .] [-j N]

Each file takes the flags of the target that builds it (a unity unit's flags for each of its
members), the test programs' shared precompiled header included, and is only parsed
(-fsyntax-only). Parsing all of them costs more processor time than building the tree, so by
default only the files that may lean on a neighbour are parsed: those that use a name declared by
a header (or an earlier file) of their unit that their own includes do not declare, a type counted
only where it is defined. The headers are the project's, found through the target's -I folders;
--all parses every file. Files the build generates are left out: their generator's tests check
them. Exits 1 naming each file that does not compile on its own, with its first errors."""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys

UNITY_MEMBER = re.compile(r'^\s*#\s*include\s+"([^"]+\.(?:cpp|cc|cxx))"', re.M)
# Flags that name an output or only change code generation, which a parse does not need.
DROP_WITH_VALUE = {"-o", "-MF", "-MT", "-MQ"}
DROP = {"-c", "-MD", "-MMD", "-g", "-Winvalid-pch"}


KEYWORDS = set("""alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class concept const
consteval constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do double
dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable namespace new
noexcept not nullptr operator or private protected public register reinterpret_cast requires return short signed
sizeof static static_assert static_cast struct switch template this thread_local throw true try typedef typeid
typename union unsigned using virtual void volatile wchar_t while final override""".split())
IDENT = re.compile(r"[A-Za-z_]\w*")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
DEFINE = re.compile(r"^\s*#\s*define\s+(\w+)", re.M)
CODE = re.compile(r'//[^\n]*|/\*.*?\*/|R"(\w*)\((?:.|\n)*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
TYPE_HEAD = re.compile(r"\b(class|struct|union|enum)\s+(?:(?:class|struct)\s+)?(?:alignas\s*\([^)]*\)\s*)?(?:\[\[[^\]]*\]\]\s*)?(\w+)")


def code_of(text):
    """The text without comments, strings and preprocessor lines' bodies (their names kept apart)."""
    return CODE.sub(lambda m: " " if m.group(0).startswith("/") else '""', text)


def declared(text):
    """The names a file declares at namespace scope: functions, variables, the types it defines (a
    forward declaration defines nothing), unscoped enumerators, aliases and macros."""
    names = set(DEFINE.findall(text))
    code = re.sub(r"^\s*#.*(?:\\\n.*)*", " ", code_of(text), flags=re.M)
    statement = []
    i, n = 0, len(code)
    def take(stmt):
        s = stmt.strip()
        if not s:
            return
        s = re.sub(r"^template\s*<[^;{]*?>\s*", "", s)
        head = TYPE_HEAD.match(s) if re.match(r"(?:class|struct|union|enum)\b", s) else None
        if head:
            return  # a forward declaration
        if s.startswith("using "):
            m = re.match(r"using\s+(\w+)\s*=", s)
            if m:
                names.add(m.group(1))
            return
        if s.startswith(("friend", "static_assert")):
            return
        for m in re.finditer(r"(::\s*)?(~?\w+)\s*\(", s):
            if m.group(2) not in KEYWORDS:
                # X::name( defines what X declared.
                if not m.group(1):
                    names.add(m.group(2))
                break
        else:
            m = re.search(r"(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=.*)?$", s, re.S)
            if m and m.group(1) not in KEYWORDS:
                names.add(m.group(1))
    while i < n:
        c = code[i]
        if c == ";":
            take("".join(statement))
            statement = []
        elif c == "{":
            head = "".join(statement).strip()
            if re.search(r"(?:\bnamespace\b[\w:\s]*|extern\s*\"\")$", head):
                statement = []
            else:
                # A body: its head names what it defines; an unscoped enum's body names its values.
                depth, j = 1, i + 1
                while j < n and depth:
                    depth += {"{": 1, "}": -1}.get(code[j], 0)
                    j += 1
                body = code[i + 1:j - 1]
                h = re.sub(r"^template\s*<[^{]*?>\s*", "", head)
                t = TYPE_HEAD.search(h)
                if t and re.match(r"(?:typedef\s+)?(?:class|struct|union|enum)\b", h):
                    names.add(t.group(2))
                    if t.group(1) == "enum" and not re.match(r"enum\s+(?:class|struct)\b", h):
                        for item in body.split(","):
                            m = IDENT.search(item)
                            if m:
                                names.add(m.group(0))
                    rest = code[j:code.find(";", j)] if code.find(";", j) >= 0 else ""
                    for m in IDENT.finditer(rest):
                        names.add(m.group(0))
                elif head:
                    take(head)
                i = j
                statement = []
                continue
        elif c == "}":
            statement = []
        else:
            statement.append(c)
        i += 1
    return names - KEYWORDS


USE = re.compile(r"(\.|->|::)?\s*\b([A-Za-z_]\w*)")


LOCAL = re.compile(r"(\w+)\s+([A-Za-z_]\w*)\s*(?=[=;({\[,):])")
# After '&', '*' or '>' a name and then '(' is a call in an expression, not a declaration.
LOCAL_REF = re.compile(r"[>&*]\s*([A-Za-z_]\w*)\s*(?=[=;{\[,):])")
NOT_A_TYPE = {"return", "case", "goto", "throw", "delete", "new", "else", "do", "co_return", "co_yield", "co_await",
              "sizeof", "typename", "using", "namespace", "class", "struct", "union", "enum", "friend"}


def locals_of(text):
    """The names a file declares for itself anywhere (a type or '&', '*', '>' and then the name):
    a neighbour's name of the same spelling is not what it uses."""
    code = code_of(text)
    typed = {m.group(2) for m in LOCAL.finditer(code) if m.group(1) not in NOT_A_TYPE}
    return (typed | set(LOCAL_REF.findall(code))) - KEYWORDS


def uses(text):
    """The names a file uses unqualified: a member (after '.', '->') or a qualified name (after
    '::') is found through what stands before it."""
    return {m.group(2) for m in USE.finditer(code_of(text)) if not m.group(1)} - KEYWORDS


def parse_flags(command, source):
    words = shlex.split(command)
    flags, skip = [], False
    for word in words[1:]:
        if skip:
            skip = False
            continue
        if word in DROP_WITH_VALUE:
            skip = True
            continue
        if word in DROP or re.fullmatch(r"-O[0-3sgz]?|-g\d?", word):
            continue
        if os.path.abspath(word) == source:
            continue
        flags.append(word)
    return words[0], flags


def sources(build, root):
    """Each unity unit's members, or a file alone: [(compiler, flags, directory, [files])]."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    build = os.path.realpath(build)
    root = os.path.realpath(root)
    units, seen = [], set()
    for e in entries:
        directory = e["directory"]
        source = os.path.realpath(os.path.join(directory, e["file"]))
        compiler, flags = parse_flags(e["command"], source)
        if "-x" in flags:  # the precompiled header itself
            continue
        members = [source]
        if "/Unity/unity_" in source:
            with open(source, encoding="utf-8") as f:
                members = [os.path.realpath(m) for m in UNITY_MEMBER.findall(f.read())]
        members = [m for m in members if not m.startswith(build + os.sep) and m.startswith(root + os.sep)]
        members = [m for m in members if m not in seen]
        seen.update(members)
        if members:
            units.append((compiler, flags, directory, members))
    return units


class Headers:
    """The project headers a file includes, at any depth, and the names each file declares."""

    def __init__(self, root):
        self.root = root
        self.closures = {}
        self.names = {}
        self.texts = {}

    def text(self, path):
        if path not in self.texts:
            try:
                with open(path, encoding="utf-8", errors="replace") as f:
                    self.texts[path] = f.read()
            except OSError:
                self.texts[path] = ""
        return self.texts[path]

    def declared(self, path):
        if path not in self.names:
            self.names[path] = declared(self.text(path))
        return self.names[path]

    def closure(self, path, folders):
        key = (path, folders)
        if key in self.closures:
            return self.closures[key]
        self.closures[key] = set()  # a cycle ends here
        found = set()
        for kind, name in INCLUDE.findall(self.text(path)):
            places = ((os.path.dirname(path),) if kind == '"' else ()) + folders
            for place in places:
                candidate = os.path.realpath(os.path.join(place, name))
                if os.path.isfile(candidate):
                    if candidate.startswith(self.root + os.sep):
                        found.add(candidate)
                        found |= self.closure(candidate, folders)
                    break
        self.closures[key] = found
        return found


def leaning(units, root):
    """The files of the units that use a name only a neighbour's headers declare."""
    headers = Headers(os.path.realpath(root))
    items = []
    for compiler, flags, directory, members in units:
        folders = tuple(os.path.realpath(os.path.join(directory, f[2:])) for f in flags if f.startswith("-I"))
        before = set()
        earlier = []
        for member in members:
            own = headers.closure(member, folders)
            others = (before - own) | set(earlier)
            if others:
                theirs = set().union(*(headers.declared(h) for h in others))
                mine = set().union(headers.declared(member), locals_of(headers.text(member)),
                                   *(headers.declared(h) for h in own))
                if uses(headers.text(member)) & (theirs - mine):
                    items.append((member, compiler, flags, directory))
            before |= own
            earlier.append(member)
    return items


def check(item):
    source, compiler, flags, directory = item
    run = subprocess.run([compiler, *flags, "-fsyntax-only", source], cwd=directory,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    return source, run.returncode, run.stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", required=True, help="a configured and built tree (compile_commands.json)")
    parser.add_argument("--root", default=".", help="the source tree whose files are checked")
    parser.add_argument("--all", action="store_true", help="parse every file, not only those that may lean on a neighbour")
    parser.add_argument("-j", "--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()
    units = sources(args.build, args.root)
    count = sum(len(u[3]) for u in units)
    if args.all:
        items = [(m, c, f, d) for c, f, d, members in units for m in members]
    else:
        items = leaning(units, args.root)
    if not count:
        print("selfcontained: no source file found in %s" % args.build, file=sys.stderr)
        return 2
    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for source, status, output in pool.map(check, items):
            if status != 0:
                failed.append((source, output))
    root = os.path.realpath(args.root)
    for source, output in failed:
        lines = [l for l in output.splitlines() if "error" in l][:5] or output.splitlines()[:5]
        print("%s does not compile on its own:" % os.path.relpath(source, root))
        for line in lines:
            print("    " + line)
    print("%d of %d files compile on their own (%d parsed)" % (count - len(failed), count, len(items)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
