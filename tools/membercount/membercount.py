#!/usr/bin/env python3
"""Counts the members of every class and struct under the given folders, prints those over a limit
and exits 1 when there is one.

A member is a declared member function (constructors, destructor and operators included, each
overload once) or a data member (each declarator once); member types, friends, using-declarations
and static_asserts are not members. Comments, strings and preprocessor lines are dropped first; a
class nested in another is counted by itself. The count reads the text, not a compiler's view: a
macro that declares members counts as one statement.

A class whose body includes a generated ".inc" (the settings records tools/settingsgen fills with a
member for each row of its table) is a generated record: data, not a class with behaviour, so it is
listed as such and not held to the limit.
  membercount.py [--over N] [--all] FOLDER...
"""
import argparse
import pathlib
import re
import sys

HEAD = re.compile(r"\b(class|struct|union)\s+(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{()]*)?\{")
NOT_MEMBER = re.compile(r"^(friend|using|typedef|static_assert|template\s*<[^>]*>\s*(class|struct))\b")
TYPE_DEF = re.compile(r"^(?:template\s*<.*>\s*)?(class|struct|union|enum)\b")


GENERATED = "__membercount_generated_include__"
INCLUDE_INC = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"[^"\n]+\.inc"', re.M)


def strip(text):
    # The generated includes stay as a mark, so that a class that holds one is known.
    text = INCLUDE_INC.sub(GENERATED + ";", text)
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', '""', text)
    return re.sub(r"^\s*#[^\n]*(?:\\\n[^\n]*)*", " ", text, flags=re.M)


def matching(text, i):
    """Index just after the brace closing the one at i."""
    depth = 0
    for j in range(i, len(text)):
        if text[j] == "{":
            depth += 1
        elif text[j] == "}":
            depth -= 1
            if depth == 0:
                return j + 1
    return len(text)


def declarators(statement):
    """How many data members a statement without a parenthesis outside templates declares."""
    depth = 0
    count = 1
    for c in statement:
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        elif c == "," and depth == 0:
            count += 1
    return count


def is_function(statement):
    depth = 0
    for c in statement:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif c == "(" and depth <= 0:
            return True
    return False


def count_body(body):
    members = 0
    i = 0
    statement = ""
    while i < len(body):
        c = body[i]
        if c == "{":
            end = matching(body, i)
            head = re.sub(r"\b(public|protected|private)\s*:", " ", statement).strip()
            if head and not TYPE_DEF.match(head) and not NOT_MEMBER.match(head):
                # a function defined in the body, or a member with a braced initialiser
                members += 1 if is_function(head) else declarators(head)
            i = end
            while i < len(body) and body[i].isspace():
                i += 1
            if i < len(body) and body[i] == ";":
                i += 1
            statement = ""
            continue
        if c == ";":
            s = re.sub(r"\b(public|protected|private)\s*:", " ", statement).strip()
            if s and not NOT_MEMBER.match(s) and not TYPE_DEF.match(s):
                members += 1 if is_function(s) else declarators(s)
            statement = ""
        else:
            statement += c
        i += 1
    return members


def classes(text):
    """(name, members written by hand, whether it is a generated record) for every class."""
    for m in HEAD.finditer(text):
        start = m.end() - 1
        end = matching(text, start)
        body = text[start + 1:end - 1]
        generated = GENERATED in body
        yield m[2], count_body(body.replace(GENERATED + ";", " ")), generated


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--over", type=int, default=80)
    parser.add_argument("--all", action="store_true", help="every class, not only those over the limit")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    rows = []
    for folder in args.folders:
        root = pathlib.Path(folder)
        if not root.is_dir():
            print(f"{folder}: no such folder")
            return 2
        for path in sorted(root.rglob("*")):
            if path.suffix in (".h", ".hpp", ".cpp") and path.is_file():
                text = strip(path.read_text(errors="replace"))
                for name, count, generated in classes(text):
                    rows.append((count, name, str(path.relative_to(root)), generated))
    over = 0
    for count, name, path, generated in sorted(rows, key=lambda r: (-r[0], r[1])):
        held = not generated and count > args.over
        over += held
        if args.all or held:
            print(f"{count:5d}  {name:32s} {path}{'  (generated record)' if generated else ''}")
    if over:
        print(f"{over} classes over {args.over} members: make a concern a record or part, or a free function beside it")
    return 1 if over else 0


if __name__ == "__main__":
    sys.exit(main())
