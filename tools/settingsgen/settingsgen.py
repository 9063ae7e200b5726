#!/usr/bin/env python3
"""Turns a settings table into the named accessors, members and load steps of a settings class.

Each row of the table (tab-separated, '#' starts a comment line, '-' is an empty field) is one
stored setting, or a step of the load sequence written by hand. A line '[Name]' starts the rows of
class Name; rows before the first such line belong to whichever class is asked for.

  group    the load function the row belongs to (its rows are read in table order)
  name     accessor stem: get<name>/is<name>, set<name>; '@fn' makes the row a call of fn()
  member   the member that holds the value
  section  the settings-image section
  key      the stored key; per axis the stem, the axis digit appended
  type     bool | uint8 | int32 | uint16 | double | text16 (UTF-16 block) | string (stored String)
  axes     '-' for one value, or the count of an array indexed by axis: 4 (kAxisCount) or a class
           constant
  default  what a missing key reads as (C++; may use 'axis')
  init     the member's value before the first load ('-': the default)
  get      get | is | '-' (written by hand)
  set      value | text (a page field's leading integer) | clamp:LO:HI | via:FN (value = FN(value))
           | when:COND (set and written only while COND holds) | '-' (written by hand)
           | range:LO:HI[:FN] (a value outside LO..HI, '*' unbounded, or a double that is not
           finite, is ignored; else value = FN(value) when given)
  load     member | member>=N (raised to N) | setter | store (read and written back)
           | when:COND (read only when COND holds, else init) | call:EXPR (EXPR of 'value')
           | checked (a value the range setter refuses reads as the default, reported through the
           class's reportInvalid(key)) | '-'
  item     the name a failed write logs; '=' for the key itself
  device   a statement run after a setter's write (may use 'value' and 'axis')

    settingsgen.py --table FILE --class NAME --out-dir DIR

writes DIR/<NAME>Accessors.inc (public declarations), DIR/<NAME>Members.inc (private members and
load functions), DIR/<NAME>Table.inc (definitions) and DIR/<NAME>Keys.inc (struct <NAME>Keys: a
typed key with its section and default for each single value whose default is a constant, for the
code written by hand that reads or writes the stored value itself). Refuses a malformed table with
the row named.
"""
import argparse
import os
import re
import sys

# The generators' shared file writing, one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from genfiles import write_if_changed  # noqa: E402

COLUMNS = ['group', 'name', 'member', 'section', 'key', 'type', 'axes', 'default', 'init', 'get', 'set',
           'load', 'item', 'device']
TYPES = {'bool': 'bool', 'uint8': 'uint8_t', 'int32': 'int32_t', 'uint16': 'uint16_t', 'double': 'double', 'text16': 'String',
         'string': 'String'}
IDENT = re.compile(r'^[A-Za-z_][A-Za-z0-9_]*$')
RANGE = re.compile(r'^range:(-?[0-9.]+|\*):(-?[0-9.]+|\*)(?::([A-Za-z_][A-Za-z0-9_]*))?$')
CLASS_LINE = re.compile(r'^\[([A-Za-z_][A-Za-z0-9_]*)\]$')


class TableError(Exception):
    pass


def read_rows(path, cls):
    rows = []
    current = None
    with open(path, encoding='utf-8') as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            heading = CLASS_LINE.match(line.strip())
            if heading:
                current = heading.group(1)
                continue
            fields = line.split('\t')
            if len(fields) != len(COLUMNS):
                raise TableError('%s:%d: %d fields, %d wanted' % (path, number, len(fields), len(COLUMNS)))
            row = {c: (None if f.strip() == '-' else f.strip()) for c, f in zip(COLUMNS, fields)}
            row['line'] = number
            check_row(path, row)
            if current is None or current == cls:
                rows.append(row)
    if not rows:
        raise TableError('%s: no rows for class %s' % (path, cls))
    return rows


def check_row(path, row):
    where = '%s:%d' % (path, row['line'])
    if not row['group'] or not IDENT.match(row['group']):
        raise TableError('%s: group must name a function' % where)
    if row['name'] and row['name'].startswith('@'):
        if not IDENT.match(row['name'][1:]):
            raise TableError('%s: a call row names a function' % where)
        return
    for column in ('name', 'member', 'section', 'key', 'type', 'default', 'load'):
        if not row[column]:
            raise TableError('%s: %s is empty' % (where, column))
    if not IDENT.match(row['name']) or not IDENT.match(row['member']):
        raise TableError('%s: name and member must be identifiers' % where)
    if row['type'] not in TYPES:
        raise TableError('%s: unknown type %s' % (where, row['type']))
    if not row['section'].isdigit() or not 0 <= int(row['section']) < 65536:
        raise TableError('%s: section must be a number 0-65535' % where)
    if row['axes'] and not row['axes'].isdigit() and not IDENT.match(row['axes']):
        raise TableError('%s: axes must be a count' % where)
    if row['get'] not in (None, 'get', 'is'):
        raise TableError('%s: unknown getter %s' % (where, row['get']))
    setter = row['set'] or ''
    if setter and setter not in ('value', 'text') and not re.match(r'^clamp:-?\d+:-?\d+$', setter) \
            and not re.match(r'^via:[A-Za-z_][A-Za-z0-9_]*$', setter) and not re.match(r'^when:\S', setter) \
            and not RANGE.match(setter):
        raise TableError('%s: unknown setter %s' % (where, setter))
    if setter == 'text' and row['type'] != 'int32':
        raise TableError('%s: a text setter is for int32 settings' % where)
    if row['type'] in ('text16', 'string') and (row['axes'] or setter not in ('', 'value')):
        raise TableError('%s: texts are single values set as they are' % where)
    load = row['load']
    if not (load in ('member', 'setter', 'store') or re.match(r'^member>=-?\d+$', load)
            or load.startswith('when:') or load.startswith('call:') or load == 'checked'):
        raise TableError('%s: unknown load %s' % (where, load))
    if load == 'checked' and not RANGE.match(setter):
        raise TableError('%s: a checked load needs a range setter' % where)
    if load == 'setter' and not setter:
        raise TableError('%s: loaded through a setter the table does not make' % where)
    if setter and not row['item']:
        raise TableError('%s: a setter needs the item its failure logs' % where)


def accept_expr(row):
    lo, hi, _ = RANGE.match(row['set']).groups()
    terms = []
    if row['type'] == 'double':
        terms.append('std::isfinite(value)')
    if lo != '*':
        terms.append('value >= %s' % lo)
    if hi != '*':
        terms.append('value <= %s' % hi)
    return ' && '.join(terms) if terms else 'true'


def count_expr(axes):
    return 'kAxisCount' if axes == '4' else axes


def ctype(row):
    return TYPES[row['type']]


def param_type(row):
    if row['set'] == 'text':
        return 'const QuickString&'
    if row['type'] in ('text16', 'string'):
        return 'const String&'
    return ctype(row)


def literal(row):
    kind = row['type']
    if kind == 'bool':
        return row['default']
    if kind == 'int32':
        return 'int32_t(%s)' % row['default']
    if kind in ('uint8', 'uint16'):
        return '%s(%s)' % (TYPES[kind], row['default'])
    return row['default']


def key_expr(row):
    return 'key.text' if row['axes'] else '"%s"' % row['key']


def item_expr(row):
    if row['item'] == '=':
        return key_expr(row)
    return '"%s"' % row['item']


def target(row):
    return row['member'] + ('[axis]' if row['axes'] else '')


def read_expr(row):
    section = 'uint16_t(%s)' % row['section']
    return 'sramRead(%s, %s, %s)' % (section, key_expr(row), literal(row))


def axis_key(row):
    return 'const AxisKey key("%s", axis);' % row['key']


def accessors(rows, cls):
    out = []
    for row in rows:
        if row['name'].startswith('@'):
            continue
        t, name, member = ctype(row), row['name'], row['member']
        if row['get']:
            prefix = row['get']
            if row['axes']:
                out.append('%s %s%s(int32_t axis) const;' % (t, prefix, name))
            elif row['type'] in ('text16', 'string'):
                out.append('const String& %s%s() const { return %s; }' % (prefix, name, member))
            else:
                out.append('%s %s%s() const { return %s; }' % (t, prefix, name, member))
        if row['set']:
            axis = 'int32_t axis, ' if row['axes'] else ''
            out.append('void set%s(%s%s value);' % (name, axis, param_type(row)))
    return out


def members(rows, cls, groups):
    out = ['void %s();' % g for g in groups]
    for row in rows:
        if row['name'].startswith('@'):
            continue
        t = ctype(row)
        if row['axes']:
            out.append('%s %s[%s] = {};' % (t, row['member'], count_expr(row['axes'])))
        elif row['type'] in ('text16', 'string'):
            out.append('String %s;' % row['member'])
        else:
            init = row['init'] or row['default']
            out.append('%s %s = %s;' % (t, row['member'], init))
    return out


def load_statement(row, cls):
    load, m = row['load'], target(row)
    section = 'uint16_t(%s)' % row['section']
    if row['type'] == 'text16':
        return ['loadText(%s, %s, %s, %s);' % (section, key_expr(row), m, row['default'])]
    if row['type'] == 'string':
        return ['sramRead(%s, %s, %s, %s);' % (section, key_expr(row), m, row['default'])]
    if load == 'member':
        return ['%s = %s;' % (m, read_expr(row))]
    if load.startswith('member>='):
        lowest = load[len('member>='):]
        return ['%s = %s;' % (m, read_expr(row)), 'if (%s < %s)' % (m, lowest), '    %s = %s;' % (m, lowest)]
    if load == 'setter':
        axis = 'axis, ' if row['axes'] else ''
        return ['set%s(%s%s);' % (row['name'], axis, read_expr(row))]
    if load == 'store':
        return ['%s = %s;' % (m, read_expr(row)),
                'save(%s, %s, %s, %s);' % (section, key_expr(row), m, item_expr(row))]
    if load.startswith('when:'):
        init = row['init'] or row['default']
        return ['%s = (%s) ? %s : %s;' % (m, load[5:], read_expr(row), literal(dict(row, default=init)))]
    if load == 'checked':
        return ['{', '    const %s value = %s;' % (ctype(row), read_expr(row)),
                '    if (%s) {' % accept_expr(row), '        %s = value;' % m, '    } else {',
                '        %s = %s;' % (m, literal(row)), '        reportInvalid(%s);' % key_expr(row), '    }', '}']
    expression = load[5:]
    return ['{', '    const %s value = %s;' % (ctype(row), read_expr(row)), '    %s;' % expression, '}']


def loads(rows, cls, groups):
    out = []
    for group in groups:
        out.append('void %s::%s()' % (cls, group))
        out.append('{')
        group_rows = [r for r in rows if r['group'] == group]
        i = 0
        while i < len(group_rows):
            row = group_rows[i]
            if row['name'].startswith('@'):
                out.append('    %s();' % row['name'][1:])
                i += 1
                continue
            if not row['axes']:
                out += ['    ' + s for s in load_statement(row, cls)]
                i += 1
                continue
            # Consecutive arrays of one count are read axis by axis, in one pass.
            count = row['axes']
            run = []
            while i < len(group_rows) and group_rows[i]['axes'] == count and not group_rows[i]['name'].startswith('@'):
                run.append(group_rows[i])
                i += 1
            limit = count_expr(count)
            out.append('    for (int32_t axis = 0; axis < %s; ++axis) {' % limit)
            for r in run:
                out.append('        {')
                out.append('            ' + axis_key(r))
                out += ['            ' + s for s in load_statement(r, cls)]
                out.append('        }')
            out.append('    }')
        out.append('}')
        out.append('')
    return out


def definitions(rows, cls):
    out = []
    for row in rows:
        if row['name'].startswith('@'):
            continue
        t, name, m = ctype(row), row['name'], target(row)
        count = count_expr(row['axes'])
        section = 'uint16_t(%s)' % row['section']
        if row['get'] and row['axes']:
            out.append('%s %s::%s%s(int32_t axis) const' % (t, cls, row['get'], name))
            out.append('{')
            if row['type'] == 'bool':
                out.append('    return axis >= 0 && axis < %s && %s;' % (count, m))
            else:
                out.append('    return axis >= 0 && axis < %s ? %s : %s();' % (count, m, t))
            out.append('}')
            out.append('')
        if not row['set']:
            continue
        axis = 'int32_t axis, ' if row['axes'] else ''
        out.append('void %s::set%s(%s%s value)' % (cls, name, axis, param_type(row)))
        out.append('{')
        if row['axes']:
            out.append('    if (axis < 0 || axis >= %s)' % count)
            out.append('        return;')
            out.append('    ' + axis_key(row))
        setter = row['set']
        if setter == 'text':
            out.append('    setFromText(%s, value, %s, %s, %s);' % (m, section, key_expr(row), item_expr(row)))
        else:
            if setter.startswith('clamp:'):
                _, lo, hi = setter.split(':')
                out.append('    value = value < %s ? %s : value > %s ? %s : value;' % (lo, lo, hi, hi))
            elif setter.startswith('via:'):
                out.append('    value = %s(value);' % setter[4:])
            elif RANGE.match(setter):
                out.append('    if (!(%s))' % accept_expr(row))
                out.append('        return;')
                via = RANGE.match(setter).group(3)
                if via:
                    out.append('    value = %s(value);' % via)
            elif setter.startswith('when:'):
                out.append('    if (!(%s))' % setter[5:])
                out.append('        return;')
            out.append('    %s = value;' % m)
            write = {'text16': 'saveText', 'string': 'saveString'}.get(row['type'], 'save')
            out.append('    %s(%s, %s, %s, %s);' % (write, section, key_expr(row), m, item_expr(row)))
        if row['device']:
            out.append('    ' + row['device'])
        out.append('}')
        out.append('')
    return out


CONSTANT = re.compile(r'^(?:true|false|-?[0-9]+(?:\.[0-9]*)?(?:[eE][-+]?[0-9]+)?)$')


def keys(rows, cls):
    out = ['#pragma once', '', '#include "storage/SettingKey.h"', '', 'struct %sKeys {' % cls]
    for row in rows:
        if row['name'].startswith('@') or row['axes'] or row['type'] in ('text16', 'string') \
                or not CONSTANT.match(row['default']):
            continue
        out.append('    static constexpr SettingKey<%s> k%s{%s, "%s", %s};' % (
            ctype(row), row['name'], row['section'], row['key'], row['default']))
    out.append('};')
    return out


def write_lines(path, lines):
    write_if_changed(path, '// Made by tools/settingsgen from the settings table; edit the table, not this file.\n' +
                     '\n'.join(lines) + '\n')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--table', required=True)
    parser.add_argument('--class', dest='cls', required=True)
    parser.add_argument('--out-dir', required=True)
    args = parser.parse_args()
    try:
        rows = read_rows(args.table, args.cls)
        seen = set()
        for row in rows:
            if row['name'].startswith('@'):
                continue
            ident = (row['section'], row['key'])
            if ident in seen:
                raise TableError('%s:%d: section %s key "%s" twice' % (args.table, row['line'], *ident))
            seen.add(ident)
    except (OSError, TableError) as error:
        print('settingsgen: %s' % error, file=sys.stderr)
        return 1
    groups = []
    for row in rows:
        if row['group'] not in groups:
            groups.append(row['group'])
    os.makedirs(args.out_dir, exist_ok=True)
    write_lines(os.path.join(args.out_dir, args.cls + 'Accessors.inc'), accessors(rows, args.cls))
    write_lines(os.path.join(args.out_dir, args.cls + 'Members.inc'), members(rows, args.cls, groups))
    write_lines(os.path.join(args.out_dir, args.cls + 'Table.inc'), loads(rows, args.cls, groups) +
                     definitions(rows, args.cls))
    write_lines(os.path.join(args.out_dir, args.cls + 'Keys.inc'), keys(rows, args.cls))
    return 0


if __name__ == '__main__':
    sys.exit(main())
