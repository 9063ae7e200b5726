#!/usr/bin/env python3
"""Holds the bus's names to their one declaration.

Every command and event name of the bus is a constant in a BusNames.h of the module that owns it,
declared once, and listed once in kAllCommandNames or kAllEventNames. This check reads every header
under the source root that declares names and refuses, anywhere else under the root, a string
literal handed to a CMD_ or EVT_ function and a string literal whose text is a bus name. A literal that only shares its text
with a name (a text key, a stored record's tag) is listed in the exceptions file with its reason;
an exception that no longer matches anything is refused too, so the list stays true.

    busnames.py --root src --exceptions tools/busnames/exceptions.txt
"""
import argparse
import os
import re
import sys

TOKEN = re.compile(r'''
  (?P<ws>\s+)
 |(?P<lc>//[^\n]*)
 |(?P<bc>/\*.*?\*/)
 |(?P<pp>\#[^\n]*(?:\\\n[^\n]*)*)
 |(?P<raw>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)")
 |(?P<str>(?:u8|u|U|L)?"(?:\\.|[^"\\\n])*")
 |(?P<chr>(?:u8|u|U|L)?'(?:\\.|[^'\\\n])*')
 |(?P<num>\.?\d(?:[\w.']|[eEpP][+-])*)
 |(?P<id>[A-Za-z_]\w*)
 |(?P<op>::|->|<<|\S)
''', re.X | re.S)

DECLARATION = re.compile(r'inline\s+constexpr\s+(CommandName|EventName)\s+(\w+)\s*\{\s*"((?:\\.|[^"\\])*)"\s*\}\s*;')
LISTS = {'CommandName': 'kAllCommandNames', 'EventName': 'kAllEventNames'}


class Token:
    __slots__ = ('kind', 'text', 'line', 'pos')

    def __init__(self, kind, text, line, pos):
        self.kind, self.text, self.line, self.pos = kind, text, line, pos


def lex(text):
    tokens = []
    line, pos = 1, 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        kind = 'raw' if m.group('raw') is not None else m.lastgroup
        if kind not in ('ws', 'lc', 'bc', 'pp'):
            tokens.append(Token(kind, m.group(0), line, pos))
        line += m.group(0).count('\n')
        pos = m.end()
    return tokens


def unquote(token):
    body = token[token.index('"') + 1:-1]
    return body.encode('utf-8').decode('unicode_escape') if '\\' in body else body


def before_brackets(tokens, k):
    """The index of the identifier before a run of [...] ending at k."""
    while k >= 0 and tokens[k].text == ']':
        depth = 0
        while k >= 0:
            if tokens[k].text == ']':
                depth += 1
            elif tokens[k].text == '[':
                depth -= 1
                if depth == 0:
                    break
            k -= 1
        k -= 1
    return k


def literals(tokens):
    """Each string literal (adjacent pieces joined) with where it stands: 'callee#argument' inside a
    call, '=name' as a value assigned, '{name' inside the initializer of name, '<<' streamed."""
    stack = []  # [opener index, callee or None, argument index]
    found = []
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t.kind == 'op' and t.text in '([{':
            callee = tokens[i - 1].text if t.text == '(' and i > 0 and tokens[i - 1].kind == 'id' else None
            stack.append([i, callee, 0])
        elif t.kind == 'op' and t.text in ')]}':
            if stack:
                stack.pop()
        elif t.kind == 'op' and t.text == ',' and stack:
            stack[-1][2] += 1
        elif t.kind == 'str':
            j = i
            text = ''
            while j < len(tokens) and tokens[j].kind == 'str':
                text += unquote(tokens[j].text)
                j += 1
            found.append(dict(text=text, line=t.line, first=i, last=j - 1, where=where(tokens, i, stack),
                              callee=stack[-1][1] if stack and tokens[stack[-1][0]].text == '(' else None,
                              argument=stack[-1][2] if stack else 0))
            i = j
            continue
        i += 1
    return found


def where(tokens, i, stack):
    previous = tokens[i - 1].text if i > 0 else ''
    if previous == '=':
        k = before_brackets(tokens, i - 2)
        return '=' + (tokens[k].text if k >= 0 else '?')
    if previous == '<<':
        return '<<'
    if stack and tokens[stack[-1][0]].text == '(' and stack[-1][1]:
        return '%s#%d' % (stack[-1][1], stack[-1][2])
    for opener, _, _ in reversed(stack):
        if tokens[opener].text != '{':
            break
        if opener > 0 and tokens[opener - 1].text == '=':
            k = before_brackets(tokens, opener - 2)
            return '{' + (tokens[k].text if k >= 0 else '?')
    return '?'


def read_headers(paths):
    """The names the headers declare ((kind, constant) -> text), the headers that declare any, and
    the faults: a constant or text declared twice, a name not listed once in its list."""
    names, declaring, errors, texts, declared_texts = {}, [], [], {}, []
    for path in paths:
        text = open(path, encoding='utf-8', errors='replace').read()
        texts[path] = text
        found = DECLARATION.findall(text)
        if found:
            declaring.append(path)
        for kind, ident, value in found:
            key = (kind, ident)
            if key in names:
                errors.append('%s: %s %s declared twice' % (path, kind, ident))
            names[key] = unquote('"%s"' % value)
            declared_texts.append((kind, names[key]))
    for kind in ('CommandName', 'EventName'):
        values = [v for k, v in declared_texts if k == kind]
        for value in sorted({v for v in values if values.count(v) > 1}):
            errors.append('the %s "%s" is declared twice' % (kind, value))
        lists = [(path, m) for path, text in texts.items()
                 for m in re.finditer(r'%s\s*\[\s*\]\s*=\s*\{([^}]*)\}' % LISTS[kind], text)]
        where = lists[0][0] if len(lists) == 1 else 'the sources'
        if len(lists) != 1:
            errors.append('%s is defined %d times, not once' % (LISTS[kind], len(lists)))
        listed = [w for _, m in lists for w in re.findall(r'\w+::(\w+)', m.group(1))]
        declared = [ident for (k, ident) in names if k == kind]
        for ident in declared:
            if listed.count(ident) != 1:
                errors.append('%s: %s is listed %d times in %s' % (where, ident, listed.count(ident), LISTS[kind]))
        for ident in set(listed) - set(declared):
            errors.append('%s: %s lists %s, which is not a %s' % (where, LISTS[kind], ident, kind))
    return names, declaring, errors


def read_exceptions(path):
    rows = []
    for number, line in enumerate(open(path, encoding='utf-8'), 1):
        line = line.rstrip('\n')
        if not line.strip() or line.startswith('#'):
            continue
        parts = line.split('\t')
        if len(parts) != 4 or not parts[3].strip():
            raise SystemExit('%s:%d: want path, text, place and reason separated by tabs' % (path, number))
        rows.append(dict(path=parts[0], text=parts[1], where=parts[2], reason=parts[3], line=number, used=0))
    return rows


def sources(root):
    for directory, folders, files in os.walk(root):
        folders.sort()
        for name in sorted(files):
            if name.endswith(('.cpp', '.h', '.hpp', '.inc')):
                yield os.path.join(directory, name)


def check(root, exceptions_path):
    paths = list(sources(root))
    names, declaring, errors = read_headers(paths)
    texts = set(names.values())
    exceptions = read_exceptions(exceptions_path) if exceptions_path else []
    for path in paths:
        if path in declaring:
            continue
        relative = os.path.relpath(path, root)
        tokens = lex(open(path, encoding='utf-8', errors='replace').read())
        for found in literals(tokens):
            callee = found['callee'] or ''
            if callee.startswith(('CMD_', 'EVT_')) and found['argument'] == 0:
                errors.append('%s:%d: "%s" handed to %s as a literal: name a constant of its owner\'s BusNames.h' %
                              (relative, found['line'], found['text'], callee))
                continue
            if found['text'] not in texts:
                continue
            excused = [e for e in exceptions
                       if e['path'] == relative and e['text'] == found['text'] and e['where'] == found['where']]
            if excused:
                excused[0]['used'] += 1
                continue
            errors.append('%s:%d: "%s" (at %s) is a bus name: name its constant of its owner\'s BusNames.h' %
                          (relative, found['line'], found['text'], found['where']))
    for e in exceptions:
        if e['used'] == 0:
            errors.append('%s:%d: the exception %s "%s" at %s matches no literal' %
                          (exceptions_path, e['line'], e['path'], e['text'], e['where']))
    return names, errors


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[1])
    parser.add_argument('--root', required=True)
    parser.add_argument('--exceptions')
    args = parser.parse_args()
    names, errors = check(args.root, args.exceptions)
    for e in errors:
        print(e)
    commands = sum(1 for (k, _) in names if k == 'CommandName')
    print('bus names: %d commands, %d events; %d literal%s refused' %
          (commands, len(names) - commands, len(errors), '' if len(errors) == 1 else 's'))
    return 1 if errors or not names else 0


if __name__ == '__main__':
    sys.exit(main())
