#!/usr/bin/env python3
"""Counts the members of every class and struct under the given folders and prints those over a limit.

A member is a declared member function (constructors, destructor and operators included, each
overload once) or a data member (each declarator once); member types, friends, using-declarations
and static_asserts are not members. Comments, strings and preprocessor lines are dropped first; a
class nested in another is counted by itself. The count reads the text, not a compiler's view: a
macro that declares members counts as one statement.
  membercount.py [--over N] [--all] FOLDER...
"""
import argparse
import pathlib
import re
import sys

HEAD = re.compile(r"\b(class|struct|union)\s+(?:alignas\s*\([^)]*\)\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?::[^;{()]*)?\{")
NOT_MEMBER = re.compile(r"^(friend|using|typedef|static_assert|template\s*<[^>]*>\s*(class|struct))\b")
TYPE_DEF = re.compile(r"^(?:template\s*<.*>\s*)?(class|struct|union|enum)\b")


def strip(text):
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
    for m in HEAD.finditer(text):
        start = m.end() - 1
        end = matching(text, start)
        yield m[2], count_body(text[start + 1:end - 1])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--over", type=int, default=80)
    parser.add_argument("--all", action="store_true", help="every class, not only those over the limit")
    parser.add_argument("folders", nargs="+")
    args = parser.parse_args()
    rows = []
    for folder in args.folders:
        root = pathlib.Path(folder)
        for path in sorted(root.rglob("*")):
            if path.suffix in (".h", ".hpp", ".cpp") and path.is_file():
                text = strip(path.read_text(errors="replace"))
                for name, count in classes(text):
                    rows.append((count, name, str(path.relative_to(root))))
    for count, name, path in sorted(rows, key=lambda r: (-r[0], r[1])):
        if args.all or count > args.over:
            print(f"{count:5d}  {name:32s} {path}")


if __name__ == "__main__":
    sys.exit(main())
