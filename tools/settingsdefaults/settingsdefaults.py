#!/usr/bin/env python3
"""Refuses a key of the settings image read with two different defaults, and a key read or
written raw outside the record that owns it.

Every read of a key with a default of its own is found in the sources: a record's declaration of
the key (`SettingKey<T>`, `TextKey`, `StringKey`: section, key, default), a call of sramRead
naming the key (a literal, or a constant that is one), and a call of a helper that hands its key
to sramRead (or to another such helper of its file) with the default its caller gives or one of
its own. Each default is evaluated where it can be (casts, literals,
constants, globals' first values, a record's member initialisers); a key whose reads give more
than one default is printed with each read, and the exit status is 1.

A raw access is a call of sramRead or sramWrite outside storage/ whose key is not a parameter of
the function it is in (a helper the generated records call with their keys): a literal, a
constant, a composed key. Each is printed, and the exit status is 1: a key is read and written
through its record's typed key (storage/SettingKey.h).

A key named where it is read or written (a literal, or a constant that is one, handed to sramRead,
sramWrite or a function that hands its key parameter on to them or to another such function, with
a default or none: called by its name in its header and source, by its qualified name anywhere)
that no record declares (a typed key of the sources, a row of the settings table) is printed too,
and the exit status is 1: a helper that takes the key would read it past every record.
"""
import argparse
import os
import re
import sys

SOURCE = ('.cpp', '.h')
IDENT = re.compile(r'[A-Za-z_]\w*')
STRING = r'"(?:[^"\\]|\\.)*"'


def strip_comments(text):
    """Comments become blanks (line ends kept); string and character literals stay."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(''.join('\n' if ch == '\n' else ' ' for ch in text[i:j]))
            i = j
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def call_args(text, at, open_='([{', close=')]}'):
    """The arguments of the bracket opened at text[at], split at its top-level commas; None when
    it does not close."""
    depth, i, start, args = 0, at, at + 1, []
    while i < len(text):
        c = text[i]
        if c in '"\'':
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            continue
        if c in open_:
            depth += 1
        elif c in close:
            depth -= 1
            if depth == 0:
                args.append(text[start:i].strip())
                return args
        elif c == ',' and depth == 1:
            args.append(text[start:i].strip())
            start = i + 1
        i += 1
    return None


def literal(arg):
    m = re.fullmatch(r'"((?:[^"\\]|\\.)*)"', arg)
    return m.group(1) if m else None


class Sources:
    def __init__(self, root):
        self.files = {}
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith(SOURCE):
                    path = os.path.join(folder, name)
                    with open(path, encoding='utf-8', errors='replace') as f:
                        self.files[os.path.relpath(path, root)] = strip_comments(f.read())
        self.constants = {}
        self.records = {}
        for text in self.files.values():
            for m in re.finditer(r'\b(k[A-Z]\w*)\s*=\s*([^;,{}]+)[;,]', text):
                self.constants.setdefault(m.group(1), set()).add(m.group(2).strip())
            # A global's first value: what a read that defaults to it finds at the first load.
            for m in re.finditer(r'\b[\w:]+\s+(g[A-Z]\w*)\s*=\s*([^;,{}()]+);', text):
                self.constants.setdefault(m.group(1), set()).add(m.group(2).strip())
            for m in re.finditer(r'\b(?:struct|class)\s+(\w+)[^;{()]*\{', text):
                body = call_args(text, m.end() - 1, '{', '}')
                if body:
                    members = self.records.setdefault(m.group(1), {})
                    for member in re.finditer(r'\b(m[A-Z]\w*)\s*=\s*([^;,{}()]+);', ','.join(body)):
                        members.setdefault(member.group(1), member.group(2).strip())

    def key(self, arg):
        """The key a read names: a literal, or a constant that is one."""
        if literal(arg) is not None:
            return literal(arg)
        name = re.fullmatch(r'(?:\w+::)*(k[A-Z]\w*)', arg)
        if name and len(self.constants.get(name.group(1), ())) == 1:
            return literal(next(iter(self.constants[name.group(1)])))
        return None

    def value(self, expr, text, depth=0):
        """The default's value as text: a number, a boolean, a string, or the expression itself."""
        if re.fullmatch(STRING, expr.strip()):
            return expr.strip()  # a text keeps its blanks
        e = re.sub(r'\s+', '', expr)
        for _ in range(4):
            m = re.fullmatch(r'static_cast<[^<>]+>\((.*)\)', e) or re.fullmatch(
                r'(?:std::)?(?:u?int(?:8|16|32|64)_t|double|float|bool|char|int|long|unsigned)[({](.*)[)}]', e)
            if not m:
                break
            e = m.group(1)
        if e in ('true', 'false') or re.fullmatch(STRING, e):
            return e
        num = re.fullmatch(r'([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)[uUlLfF]*', e)
        if num:
            v = float(num.group(1))
            return str(int(v)) if v == int(v) else repr(v)
        if depth >= 4:
            return e
        name = re.fullmatch(r'(?:\w+::)*([kg][A-Z]\w*)', e)
        if name and len(self.constants.get(name.group(1), ())) == 1:
            return self.value(next(iter(self.constants[name.group(1)])), text, depth + 1)
        member = re.fullmatch(r'(?:\w+::)*(\w+)(\(\)|\{\})?(?:\.|->)(m[A-Z]\w*)', e)
        if member:
            record = member.group(1)
            if not member.group(2):
                declared = re.search(r'\b(\w+)\s+' + re.escape(record) + r'\s*[;={]', text)
                record = declared.group(1) if declared else ''
            initial = self.records.get(record, {}).get(member.group(3))
            if initial is not None:
                return self.value(initial, text, depth + 1)
        return e


def read_key_and_default(args):
    """The key and default arguments of a call of sramRead that reads with a default, or None: the
    value forms (section, key, default), the text form (section, key, buffer, length, default) and
    the string form (section, key, target, String(default))."""
    if len(args) == 3:
        return args[1], args[2]
    if len(args) == 5:
        return args[1], args[4]
    if len(args) == 4 and re.match(r'(?:String\s*[({]|"|u")', args[3]):
        return args[1], args[3]
    return None


def unwrap(default):
    """The default without the cast or the String it is handed in."""
    m = re.fullmatch(r'static_cast<[^<>]+>\((\w+)\)|String\s*[({](.*)[)}]', default.strip())
    return (m.group(1) or m.group(2)).strip() if m else default


def enclosing_head(text, at):
    """(name, parameter names) of the function whose body holds text[at] (the nearest head before)."""
    head = None
    for h in re.finditer(r'\b(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?\{', text[:at]):
        if h.group(1) not in ('if', 'for', 'while', 'switch', 'catch'):
            head = h
    if head is None:
        return None, []
    return head.group(1), [(re.findall(r'\w+', p) or [''])[-1] for p in head.group(2).split(',')]


def reads_in(text, helpers_here):
    """Each call in text of sramRead or of a helper of its file: (match, [(key, default)...]), the
    default an argument or the expression the helper fixes itself."""
    pattern = r'\b(sramRead' + ''.join('|' + re.escape(n) for n in sorted(helpers_here)) + r')\s*\('
    for m in re.finditer(pattern, text):
        args = call_args(text, m.end() - 1)
        if not args:
            continue
        if m.group(1) == 'sramRead':
            read = read_key_and_default(args)
            passed = [read] if read else []
        else:
            passed = [(args[k], args[d] if d is not None else fixed)
                      for k, d, fixed in helpers_here[m.group(1)] if max(k, d if d is not None else 0) < len(args)]
        yield m, passed


def helpers(sources):
    """Functions that hand a parameter key to sramRead, each with its defaults: (file, name) -> [(key
    index, default index or None, default expression when the helper fixes it itself)...]. A helper
    that hands its key to another helper of its file is one too."""
    found = {}
    for path, text in sources.files.items():
        local = {}
        for _ in range(8):  # a chain of helpers is short; the bound keeps a cycle from spinning
            added = False
            for m, passed in list(reads_in(text, local)):
                name, parameters = enclosing_head(text, m.start())
                for key, default in passed:
                    default = unwrap(default)
                    if name is None or name == m.group(1) or sources.key(key) is not None or \
                            not IDENT.fullmatch(key) or key not in parameters:
                        continue
                    if default in parameters:
                        entry = (parameters.index(key), parameters.index(default), None)
                    else:
                        entry = (parameters.index(key), None, default)
                    if entry not in local.setdefault(name, []):
                        local[name].append(entry)
                        added = True
            if not added:
                break
        for name, entries in local.items():
            found[(path, name)] = entries
    return found


def reads(sources):
    """Every read with a default: (key, value, where)."""
    local = helpers(sources)
    out = []
    for path, text in sources.files.items():
        names = {name: entries for (p, name), entries in local.items() if p == path}
        for m, passed in reads_in(text, names):
            for key, default in passed:
                name = sources.key(key)
                if name is None:
                    continue
                line = text.count('\n', 0, m.start()) + 1
                out.append((name, sources.value(unwrap(default), text), '%s:%d' % (path, line)))
    return out


RECORD_TYPES = r'\b(?:SettingKey\s*<[^<>;]*>|TextKey|StringKey)'


def record_keys(sources):
    """Every key a record declares with its default: (key, value, where)."""
    out = []
    for path, text in sources.files.items():
        for m in re.finditer(RECORD_TYPES + r'\s*(?:\w+\s*)?(?:\[\s*\w*\s*\]\s*)?=?\s*\{', text):
            body = call_args(text, m.end() - 1, '{', '}')
            if not body:
                continue
            entries = [body] if not body[0].startswith('{') else \
                [call_args(e, 0, '{', '}') for e in body if e.startswith('{')]
            for entry in entries:
                if not entry or len(entry) != 3 or literal(entry[1]) is None:
                    continue
                line = text.count('\n', 0, m.start()) + 1
                out.append((literal(entry[1]), sources.value(entry[2], text), '%s:%d' % (path, line)))
    return out


def function_parameters(text, at):
    """The parameter names of the function whose body holds text[at] (the nearest head before)."""
    head = None
    for h in re.finditer(r'\b(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?\{', text[:at]):
        if h.group(1) not in ('if', 'for', 'while', 'switch', 'catch'):
            head = h
    if head is None:
        return []
    return [(re.findall(r'\w+', p) or [''])[-1] for p in head.group(2).split(',')]


def raw_accesses(sources):
    """Each sramRead/sramWrite outside storage/ whose key is not the enclosing function's
    parameter: (where, key text)."""
    out = []
    for path, text in sources.files.items():
        if path.startswith('storage' + os.sep):
            continue
        for m in re.finditer(r'\bsram(?:Read|Write)\s*\(', text):
            args = call_args(text, m.end() - 1)
            if not args or len(args) < 2:
                continue
            key = args[1]
            if IDENT.fullmatch(key) and not re.fullmatch(r'k[A-Z]\w*', key) and \
                    key in function_parameters(text, m.start()):
                continue
            line = text.count('\n', 0, m.start()) + 1
            out.append(('%s:%d' % (path, line), key))
    return out


HEAD = re.compile(r'\b((?:\w+\s*::\s*)*)(\w+)\s*\(([^()]*)\)\s*(?:const\s*)?\{')


HEADS = {}  # text -> the function heads in it, with their ends


def enclosing_function(text, at):
    """(qualifier, name, parameter names) of the function whose body holds text[at] (the nearest
    head before), or (None, None, [])."""
    if text not in HEADS:
        HEADS[text] = [h for h in HEAD.finditer(text) if h.group(2) not in ('if', 'for', 'while', 'switch', 'catch')]
    heads = [h for h in HEADS[text] if h.end() <= at]
    if not heads:
        return None, None, []
    head = heads[-1]
    return re.sub(r'\s', '', head.group(1)), head.group(2), \
        [(re.findall(r'\w+', p) or [''])[-1] for p in head.group(3).split(',')]


def unit_of(path):
    """A header and the source of its name in its folder are one unit: a class's members are
    defined in one and called in the other."""
    return os.path.splitext(path)[0]


def calls(callees):
    """A call of sramRead, sramWrite or one of the callees, the longest name first."""
    names = sorted(callees, key=len, reverse=True)
    return re.compile(r'\b(sram(?:Read|Write)' + ''.join('|' + re.escape(n) for n in names) + r')\s*\(')


def key_helpers(sources):
    """Functions that hand a key parameter on to sramRead or sramWrite, or to another such function,
    whether a default goes with it or not: (unit -> name -> the key parameters' indexes, qualified
    name -> the same). A function is called by its name in its own unit (a header and its source)
    and by its qualified name (`storedBlock::read`) anywhere."""
    units = {}
    for path in sources.files:
        units.setdefault(unit_of(path), []).append(path)
    local, qualified = {unit: {} for unit in units}, {}
    for _ in range(8):  # a chain of helpers is short; the bound keeps a cycle from spinning
        added = False
        for unit, paths in units.items():
            callees = dict(qualified)
            callees.update(local[unit])
            pattern = calls(callees)
            for path in paths:
                text = sources.files[path]
                for m in pattern.finditer(text):
                    args = call_args(text, m.end() - 1)
                    qualifier, name, parameters = enclosing_function(text, m.start())
                    if not args or name is None or name == m.group(1).split('::')[-1]:
                        continue
                    for k in [1] if m.group(1).startswith('sram') else callees[m.group(1)]:
                        if k >= len(args) or not IDENT.fullmatch(args[k]) or args[k] not in parameters or \
                                sources.key(args[k]) is not None:
                            continue
                        index = parameters.index(args[k])
                        for table, called in ((local[unit], name), (qualified, qualifier + name if qualifier else None)):
                            if called and index not in table.get(called, ()):
                                table.setdefault(called, []).append(index)
                                added = True
        if not added:
            break
    return local, qualified


def named_keys(sources):
    """Every key named where it is read or written: a literal or a constant that is one, handed to
    sramRead, sramWrite or a key helper: (key, where, the function called)."""
    out = []
    local, qualified = key_helpers(sources)
    for path, text in sources.files.items():
        callees = dict(qualified)
        callees.update(local.get(unit_of(path), {}))
        for m in calls(callees).finditer(text):
            args = call_args(text, m.end() - 1)
            for k in [1] if m.group(1).startswith('sram') else callees[m.group(1)]:
                key = sources.key(args[k]) if args and k < len(args) else None
                if key is not None:
                    out.append((key, '%s:%d' % (path, text.count('\n', 0, m.start()) + 1), m.group(1)))
    return out


def declared_names(sources, path):
    """The keys some record declares: a typed key of the sources (a block's too, which has no
    default), whatever its default, and every setting of the table."""
    names = set()
    for text in sources.files.values():
        for m in re.finditer(r'(?:' + RECORD_TYPES + r'|\bBlockKey)\s*(?:\w+\s*)?(?:\[\s*\w*\s*\]\s*)?=?\s*\{', text):
            body = call_args(text, m.end() - 1, '{', '}')
            if not body:
                continue
            entries = [body] if not body[0].startswith('{') else \
                [call_args(e, 0, '{', '}') for e in body if e.startswith('{')]
            names.update(sources.key(entry[1]) for entry in entries if entry and len(entry) >= 2)
    if path:
        with open(path, encoding='utf-8') as table:
            for line in table:
                fields = line.rstrip('\n').split('\t')
                if not line.lstrip().startswith(('#', '[')) and len(fields) == 14 and not fields[1].startswith('@'):
                    names.add(fields[4])
    names.discard(None)
    return names


def table_keys(sources, path):
    """The generated records' keys with a constant default, from the settings table: (key, value,
    where)."""
    out = []
    if not path:
        return out
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            fields = line.rstrip('\n').split('\t')
            if line.lstrip().startswith(('#', '[')) or len(fields) != 14 or fields[1].startswith('@'):
                continue
            key, axes, default = fields[4], fields[6], fields[7]
            if axes.strip() != '-' or fields[5] in ('text16', 'string'):
                continue
            value = sources.value(default, '')
            if re.fullmatch(r'-?\d+(?:\.\d+)?(?:e-?\d+)?|true|false', value):
                out.append((key, value, '%s:%d' % (os.path.basename(path), number)))
    return out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--root', required=True)
    parser.add_argument('--table', help='the settings table whose generated records own their keys')
    options = parser.parse_args()
    sources = Sources(options.root)
    declared = record_keys(sources) + table_keys(sources, options.table)
    found = reads(sources) + declared
    by_key = {}
    for key, value, where in found:
        by_key.setdefault(key, []).append((value, where))
    status = 0
    for key in sorted(by_key):
        values = {v for v, _ in by_key[key]}
        if len(values) > 1:
            status = 1
            sites = ', '.join('%s at %s' % (v, w) for v, w in sorted(by_key[key], key=lambda s: s[1]))
            print('"%s" is read with %d defaults: %s' % (key, len(values), sites))
    modules = {os.path.dirname(w.split(':')[0]) for _, _, w in found if os.sep in w.split(':')[0]}
    print('%d reads of %d keys in %d modules%s' % (len(found), len(by_key), len(modules),
                                                   ', each key with one default' if status == 0 else ''))
    owners = {}
    for key, _, where in declared:
        owners.setdefault(key, []).append(where)
    for key in sorted(owners):
        if len(owners[key]) > 1:
            status = 1
            print('"%s" is declared by %d records: %s' % (key, len(owners[key]), ', '.join(sorted(owners[key]))))
    raw = raw_accesses(sources)
    for where, key in raw:
        print('%s: key %s read or written outside its record' % (where, key))
    if raw:
        status = 1
    records = declared_names(sources, options.table)
    for key, where, called in named_keys(sources):
        if key not in records:
            status = 1
            print('%s: "%s" is read or written through %s, and no record declares it' % (where, key, called))
    return status


if __name__ == '__main__':
    sys.exit(main())
