#!/usr/bin/env python3
"""Checks the includes of modules against the layer table.

The table file has one line per module, lowest layer first:
    <folder> <name> <used module names...>
A module may include its own headers and those of the modules it declares, which must lie below
it; no module includes an SDL, POSIX or termios header (those belong to platform/).

    layercheck.py --table FILE --root SRC --module FOLDER [--stamp FILE]   one module
    layercheck.py --table FILE --root SRC --all                            every module
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
PLATFORM_HEADERS = re.compile(
    r'^(SDL|sys/|arpa/|netinet/|net/|linux/)|^(unistd|fcntl|termios|pthread|dlfcn|dirent|poll|'
    r'semaphore|pwd|grp|spawn|syslog|sched|mqueue|aio)\.h$')
SOURCE_SUFFIXES = ('.h', '.hpp', '.inc', '.cpp', '.c', '.S')


def read_table(path):
    modules = []
    with open(path, encoding='utf-8') as table:
        for line in table:
            words = line.split()
            if words:
                modules.append((words[0], words[1], set(words[2:])))
    return modules


def module_files(root, folder, folders):
    """The module's own files: its folder and subfolders that are not modules of their own."""
    base = os.path.join(root, folder)
    for directory, children, files in os.walk(base):
        relative = os.path.relpath(directory, root).replace(os.sep, '/')
        if relative != folder and relative in folders:
            children[:] = []
            continue
        children[:] = [c for c in sorted(children)
                       if os.path.relpath(os.path.join(directory, c), root).replace(os.sep, '/') not in folders]
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def check_module(root, modules, folder):
    level = {f: i for i, (f, _, _) in enumerate(modules)}
    names = {f: n for f, n, _ in modules}
    folders = sorted(level, key=len, reverse=True)  # the longest folder names a header's module
    uses = next(u for f, _, u in modules if f == folder)
    faults = []
    for path in module_files(root, folder, set(level)):
        with open(path, encoding='utf-8', errors='replace') as source:
            for number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                header = match.group(2)
                where = '%s:%d' % (os.path.relpath(path, os.path.dirname(root)), number)
                if PLATFORM_HEADERS.search(header):
                    faults.append('%s: includes <%s>: only platform/ includes SDL, POSIX or termios headers'
                                  % (where, header))
                    continue
                if match.group(1) != '"':
                    continue
                owner = next((f for f in folders if header.startswith(f + '/')), None)
                if owner is None or owner == folder:
                    continue
                if level[owner] > level[folder]:
                    faults.append('%s: includes "%s": %s lies above %s in the layer table'
                                  % (where, header, owner, folder))
                elif names[owner] not in uses:
                    faults.append('%s: includes "%s": %s does not declare %s among the modules it uses'
                                  % (where, header, folder, names[owner]))
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--table', required=True)
    parser.add_argument('--root', required=True)
    parser.add_argument('--module')
    parser.add_argument('--all', action='store_true')
    parser.add_argument('--stamp')
    args = parser.parse_args()
    modules = read_table(args.table)
    known = [f for f, _, _ in modules]
    if args.all:
        targets = [f for f in known if os.path.isdir(os.path.join(args.root, f))]
    elif args.module in known:
        targets = [args.module]
    else:
        print('layercheck: %s is not in the layer table' % args.module, file=sys.stderr)
        return 1
    faults = []
    for folder in targets:
        faults += check_module(args.root, modules, folder)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        return 1
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as stamp:
            stamp.write('checked\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
