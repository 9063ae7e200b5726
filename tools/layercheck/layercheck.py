#!/usr/bin/env python3
"""Checks the includes and service calls of modules against the layer table.

The table file has one line per module, lowest layer first:
    <folder> <name> <used module names...>
A module may include its own headers and those of the modules it declares, which must lie below
it; no module includes an SDL, POSIX or termios header (those belong to platform/). A module asks a
higher one through the service interface of the module that answers (the accessor of an interface
in the services folder, answered by the module whose class derives from it); a module on the
answering module's layer or above calls it directly, so its call of the accessor is refused, save
the calls the stored limits still allow.

A module uses a service wherever it calls its accessor, in any spelling: `video().fn`,
`::video().fn`, a reference or pointer held from it (`Video& v = video();`, `&video()`), the
service handed on (`f(video())`), a call split over lines; only a declaration (`Video& video()`)
is no use.

The module graph has an edge for every include of another module's header and every use of another
module's service. A second graph adds the bus: a command or event name (`cmd::kName`, `evt::kName`)
used in a module other than its owner is an edge to the owner. A name's owner is the module whose
header declares it, or the module a heading above it names (`// screens: ...`) in a header that
files the names of several modules. Its strongly connected components show which modules cannot be built, read or
tested apart; the limits file stores the most modules in the largest component and on cycles, top
folders of src/ with a module on a cycle, module pairs that know each other both ways and service
uses of a higher module, the same with the bus counted (the `bus-` figures, with the named asks of
a higher module and the commands sent by name down to a module the sender declares, which it may
call with typed arguments instead), and a tree above any is refused. --detail lists the pairs, the
uses and the commands sent down.

A module's files include those the build makes for it: each --generated folder mirrors the module
folders (the build's own src/ and generated/ trees), and a file made there under a module's folder
is that module's, read as its sources are.

    layercheck.py --table FILE --root SRC --module FOLDER [--limits FILE] [--stamp FILE]   one module
    layercheck.py --table FILE --root SRC --all [--limits FILE]                            every module
    layercheck.py --table FILE --root SRC --components [--limits FILE] [--detail]          the graph
each with [--generated DIR]... for the made files.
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
SERVICES = 'services'
ACCESSOR = re.compile(r'^(\w+)& (\w+)\(\);', re.M)
DECLARES = re.compile(r'\w\s*[&*]\s*(?:::)?$')
BUS_NAMESPACE = re.compile(r'^\s*namespace\s+(cmd|evt)\b')
BUS_HEADING = re.compile(r'^//\s*([\w/]+):\s')
BUS_DECLARATION = re.compile(r'\bconstexpr\s+(?:CommandName|EventName)\s+(\w+)\s*\{')
BUS_USE = re.compile(r'(?<![\w:])(cmd|evt)::(k\w+)\b')
# A command sent by name: the bus's own calls and a module's helpers that take a CommandName and
# send it (`void runByName(CommandName command)`).
BUS_SEND = re.compile(r'\b(CMD_Execute|CMD_Post)\s*\(')
BUS_SENDER = re.compile(r'\b(\w+)\s*\(\s*(?:const\s+)?CommandName\b(?!\s*\()')
DEFINED_AFTER = re.compile(r'\s*(\w[\w:<>]*)\s+$')  # a return type before the name: a definition
STATEMENT_WORDS = {'return', 'else', 'throw', 'co_return', 'case'}


def read_table(path):
    modules = []
    with open(path, encoding='utf-8') as table:
        for line in table:
            words = line.split()
            if words:
                modules.append((words[0], words[1], set(words[2:])))
    return modules


def read_limits(path):
    """The stored maxima: figure name -> value, and (caller, provider) -> accessor calls allowed."""
    figures, allowed = {}, {}
    if not path:
        return figures, allowed
    with open(path, encoding='utf-8') as limits:
        for line in limits:
            words = line.split('#', 1)[0].split()
            if len(words) == 2:
                figures[words[0]] = int(words[1])
            elif len(words) == 4 and words[0] == 'upward-call':
                allowed[(words[1], words[2])] = int(words[3])
    return figures, allowed


def module_files(root, folder, folders):
    """The module's own files: its folder and subfolders that are not modules of their own (nor the
    build's records of a made tree)."""
    base = os.path.join(root, folder)
    for directory, children, files in os.walk(base):
        relative = os.path.relpath(directory, root).replace(os.sep, '/')
        if relative != folder and relative in folders:
            children[:] = []
            continue
        children[:] = [c for c in sorted(children) if c != 'CMakeFiles' and
                       os.path.relpath(os.path.join(directory, c), root).replace(os.sep, '/') not in folders]
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


def read_lines(path):
    with open(path, encoding='utf-8', errors='replace') as source:
        return source.read().splitlines()


class Tree:
    """The modules of the table that exist under root, their files, and the service accessors with
    the module that answers each."""

    def __init__(self, root, modules, generated=()):
        self.root = root
        self.order = [f for f, _, _ in modules if os.path.isdir(os.path.join(root, f))]
        self.level = {f: i for i, (f, _, _) in enumerate(modules)}
        self.names = {f: n for f, n, _ in modules}
        self.uses = {f: u for f, _, u in modules}
        self.by_length = sorted(self.level, key=len, reverse=True)  # the longest folder names a header's module
        known = set(self.level)
        self.files = {f: list(module_files(root, f, known)) for f in self.order}
        for made in generated:
            for f in self.order:
                self.files[f] += module_files(made, f, known)
        self.lines = {}
        interfaces = {}  # accessor -> interface class
        for path in self.files.get(SERVICES, []):
            if path.endswith('.h'):
                for match in ACCESSOR.finditer('\n'.join(self.source(path))):
                    interfaces[match.group(2)] = match.group(1)
        self.provider = {}  # accessor -> answering module
        if interfaces:
            derives = re.compile(r'\bpublic\s+(%s)\b' % '|'.join(sorted(set(interfaces.values()))))
            answers = {}
            for folder in self.order:
                if folder == SERVICES:
                    continue
                for path in self.files[folder]:
                    for line in self.source(path):
                        for match in derives.finditer(line):
                            answers.setdefault(match.group(1), folder)
            self.provider = {a: answers[c] for a, c in interfaces.items() if c in answers}
        # A use of a service: any call of its accessor, whatever follows it (a member call, a
        # reference or pointer held, the service handed on, a call continued on the next line).
        names = '|'.join(sorted(self.provider))
        self.call = re.compile(r'(?<![\w.>:])(?:::)?(%s)\(\)' % names) if self.provider else None
        self.bus_owner = {}  # 'cmd::kName' -> the module that owns the name
        self.bus_headers = set()  # the headers that declare names, whose lists of them use none
        for folder in self.order:
            for path in self.files[folder]:
                if path.endswith('.h'):
                    self.read_bus_names(folder, path)

    def read_bus_names(self, folder, path):
        namespace, owner = None, folder
        for line in self.source(path):
            opened = BUS_NAMESPACE.match(line)
            if opened:
                namespace = opened.group(1)
                continue
            heading = BUS_HEADING.match(line)
            if heading and heading.group(1) in self.level:
                owner = heading.group(1)
                continue
            declared = BUS_DECLARATION.search(line)
            if declared and namespace:
                self.bus_owner.setdefault('%s::%s' % (namespace, declared.group(1)), owner)
                self.bus_headers.add(path)

    def source(self, path):
        if path not in self.lines:
            self.lines[path] = read_lines(path)
        return self.lines[path]

    def owner(self, header):
        return next((f for f in self.by_length if header.startswith(f + '/')), None)

    def uses_of(self, folder):
        """Yields (path, number, kind, what, text) for each include (what: its match), service use
        (what: the accessor) and use of a bus name (kind 'bus', what: the name)."""
        for path in self.files[folder]:
            for number, line in enumerate(self.source(path), 1):
                match = INCLUDE.match(line)
                if match:
                    yield path, number, 'include', match, line
                    continue
                if self.call:
                    for call in self.call.finditer(line):
                        # The accessor's own declaration or definition (`Video& video()`) uses nothing.
                        if not DECLARES.search(line, 0, call.start()):
                            yield path, number, 'call', call.group(1), line
                if path in self.bus_headers:
                    continue
                for use in BUS_USE.finditer(line):
                    if use.group(0) in self.bus_owner:
                        yield path, number, 'bus', use.group(0), line

    def sends_of(self, folder):
        """Yields (path, number, name) for each command the module sends by its constant: a name
        in the first argument of a call of the bus or of one of the module's own senders, however
        the call is spread over lines (a choice between names sends each)."""
        senders = {'CMD_Execute', 'CMD_Post'}
        for path in self.files[folder]:
            if path not in self.bus_headers:
                for match in BUS_SENDER.finditer('\n'.join(self.source(path))):
                    if not match.group(1).startswith('CMD_'):
                        senders.add(match.group(1))
        call = re.compile(r'(?<![\w.>:])(%s)\s*\(' % '|'.join(sorted(senders)))
        for path in self.files[folder]:
            if path in self.bus_headers:
                continue
            text = '\n'.join(self.source(path))
            for match in call.finditer(text):
                # The line of a definition (`void runByName(CommandName command)`) sends nothing.
                start = text.rfind('\n', 0, match.start()) + 1
                before = DEFINED_AFTER.match(text[start:match.start()])
                if BUS_SENDER.match(text, match.start()) or (before and before.group(1) not in STATEMENT_WORDS):
                    continue
                depth, end = 0, match.end()
                while end < len(text):
                    c = text[end]
                    if c in '([{':
                        depth += 1
                    elif c in ')]}':
                        if depth == 0:
                            break
                        depth -= 1
                    elif c == ',' and depth == 0:
                        break
                    end += 1
                for use in BUS_USE.finditer(text, match.end(), end):
                    if use.group(1) == 'cmd' and use.group(0) in self.bus_owner:
                        yield path, text.count('\n', 0, use.start()) + 1, use.group(0)

    def where(self, path, number):
        return '%s:%d' % (os.path.relpath(path, os.path.dirname(self.root)), number)

    def edges(self, bus=False):
        """Module -> the modules it includes or calls (by accessor), and with bus the owners of the
        bus names it uses, with the counts of each."""
        graph = {f: {} for f in self.order}
        for folder in self.order:
            for _, _, kind, match, _ in self.uses_of(folder):
                if kind == 'include':
                    if match.group(1) != '"':
                        continue
                    other = self.owner(match.group(2))
                elif kind == 'call':
                    other = self.provider[match]
                elif bus:
                    other = self.bus_owner[match]
                else:
                    continue
                if other is None or other == folder or other not in graph:
                    continue
                counts = graph[folder].setdefault(other, [0, 0, 0])
                counts[('include', 'call', 'bus').index(kind)] += 1
        return graph


def check_module(tree, folder, allowed):
    uses = tree.uses[folder]
    faults = []
    upward = {}  # provider -> [where...] of accessor calls from its layer or above
    for path, number, kind, match, _ in tree.uses_of(folder):
        where = tree.where(path, number)
        if kind == 'bus':
            continue  # counted in the bus's figures; an upward name's include is refused below
        if kind == 'call':
            provider = tree.provider[match]
            if tree.level[provider] <= tree.level[folder]:
                upward.setdefault(provider, []).append((where, match))
            continue
        header = match.group(2)
        if PLATFORM_HEADERS.search(header):
            faults.append('%s: includes <%s>: only platform/ includes SDL, POSIX or termios headers'
                          % (where, header))
            continue
        if match.group(1) != '"':
            continue
        owner = tree.owner(header)
        if owner is None or owner == folder:
            continue
        if tree.level[owner] > tree.level[folder]:
            faults.append('%s: includes "%s": %s lies above %s in the layer table'
                          % (where, header, owner, folder))
        elif tree.names[owner] not in uses:
            faults.append('%s: includes "%s": %s does not declare %s among the modules it uses'
                          % (where, header, folder, tree.names[owner]))
    for provider, places in sorted(upward.items()):
        limit = allowed.get((folder, provider), 0)
        if len(places) > limit:
            for where, accessor in places:
                faults.append('%s: calls %s(), the service of %s, which does not lie above %s: call %s directly '
                              '(%d such calls, %d allowed)'
                              % (where, accessor, provider, folder, provider, len(places), limit))
    return faults


def strong_components(order, graph):
    """Tarjan's components, each a list of modules in layer order."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []
    position = {f: i for i, f in enumerate(order)}
    for start in order:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start], key=position.get)))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            step = next(successors, None)
            if step is not None:
                if step not in index:
                    index[step] = low[step] = len(index)
                    stack.append(step)
                    on_stack.add(step)
                    work.append((step, iter(sorted(graph[step], key=position.get))))
                elif step in on_stack:
                    low[node] = min(low[node], index[step])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                components.append(sorted(component, key=position.get))
    return sorted(components, key=lambda c: position[c[0]])


def upward_uses(tree, wanted):
    """Caller -> owner -> the service uses (wanted 'call') or bus names used (wanted 'bus') of a
    caller that lies below the module answering them."""
    found = {}
    for folder in tree.order:
        for path, number, kind, what, _ in tree.uses_of(folder):
            if kind != wanted:
                continue
            owner = tree.provider[what] if kind == 'call' else tree.bus_owner[what]
            if tree.level[owner] > tree.level[folder]:
                places = found.setdefault(folder, {}).setdefault(owner, [])
                places.append('%s %s%s' % (tree.where(path, number), what, '()' if kind == 'call' else ''))
    return found


def downward_commands(tree):
    """Sender -> owner -> the commands sent by name to an owner below the sender that the sender
    declares among the modules it uses, and so may call."""
    found = {}
    for folder in tree.order:
        for path, number, name in tree.sends_of(folder):
            owner = tree.bus_owner[name]
            if tree.level[owner] < tree.level[folder] and tree.names[owner] in tree.uses[folder]:
                found.setdefault(folder, {}).setdefault(owner, []).append('%s %s' % (tree.where(path, number), name))
    return found


def measure_graph(tree, graph, upward):
    components = strong_components(tree.order, graph)
    cycles = [c for c in components if len(c) > 1]
    # A module and the modules of its subfolders (its windows above the screens) are one folder, so
    # splitting a module's windows from its core does not count as a new module on the cycle.
    folders = {m.split('/')[0] for c in cycles for m in c}
    both_ways = sorted((a, b) for a in graph for b in graph[a]
                       if tree.level[a] < tree.level[b] and a in graph[b])
    sites = sum(len(p) for providers in upward.values() for p in providers.values())
    measured = {'largest-cycle': max((len(c) for c in cycles), default=0),
                'modules-in-cycles': sum(len(c) for c in cycles), 'folders-in-cycles': len(folders),
                'two-way-pairs': len(both_ways)}
    return components, cycles, both_ways, measured, sites


def print_upward(tree, upward, verb, after=''):
    for folder in tree.order:
        for owner, places in sorted(upward.get(folder, {}).items(), key=lambda p: tree.level[p[0]]):
            print('layercheck:   %s %s %s%s at %d: %s' % (folder, verb, owner, after, len(places), ', '.join(places)))


def report_components(tree, figures, detail):
    upward_calls = upward_uses(tree, 'call')
    components, cycles, both_ways, measured, sites = measure_graph(tree, tree.edges(), upward_calls)
    measured['upward-call-sites'] = sites
    print('layercheck: %d modules, %d strongly connected components of includes and service uses; '
          '%d modules (%d top folders) in cycles, the largest of %d; %d module pairs that know each other '
          'both ways; %d service uses of a higher module'
          % (len(tree.order), len(components), measured['modules-in-cycles'], measured['folders-in-cycles'],
             measured['largest-cycle'], len(both_ways), sites))
    for component in cycles:
        print('layercheck:   cycle of %d: %s' % (len(component), ' '.join(component)))
    if detail:
        for a, b in both_ways:
            print('layercheck:   both ways: %s %s' % (a, b))
        print_upward(tree, upward_calls, 'asks')
    asks = upward_uses(tree, 'bus')
    components, cycles, both_ways, bus, sites = measure_graph(tree, tree.edges(bus=True), asks)
    bus['upward-asks'] = sites
    downward = downward_commands(tree)
    bus['downward-commands'] = sum(len(p) for owners in downward.values() for p in owners.values())
    print('layercheck: with the bus counted, %d strongly connected components; %d modules (%d top folders) in '
          'cycles, the largest of %d; %d module pairs that know each other both ways; %d bus names used below '
          'their owner; %d commands sent down the bus to a module the sender may call'
          % (len(components), bus['modules-in-cycles'], bus['folders-in-cycles'], bus['largest-cycle'],
             len(both_ways), sites, bus['downward-commands']))
    for component in cycles:
        print('layercheck:   with the bus, cycle of %d: %s' % (len(component), ' '.join(component)))
    if detail:
        for a, b in both_ways:
            print('layercheck:   with the bus, both ways: %s %s' % (a, b))
        print_upward(tree, asks, 'names a bus name of')
        print_upward(tree, downward, 'sends a command of', ' down the bus')
    measured.update(('bus-' + name, value) for name, value in bus.items())
    faults = []
    for name, value in measured.items():
        if name in figures and value > figures[name]:
            faults.append('layercheck: %s is %d, above the stored maximum %d: the change ties modules together'
                          % (name, value, figures[name]))
        elif name in figures and value < figures[name]:
            print('layercheck: %s fell to %d: lower its stored maximum (%d) to keep it there'
                  % (name, value, figures[name]))
    return faults


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--table', required=True)
    parser.add_argument('--root', required=True)
    parser.add_argument('--module')
    parser.add_argument('--all', action='store_true')
    parser.add_argument('--components', action='store_true')
    parser.add_argument('--detail', action='store_true')
    parser.add_argument('--limits')
    parser.add_argument('--stamp')
    parser.add_argument('--generated', action='append', default=[])
    args = parser.parse_args()
    modules = read_table(args.table)
    figures, allowed = read_limits(args.limits)
    tree = Tree(args.root, modules, [g for g in args.generated if os.path.isdir(g)])
    if args.components:
        faults = report_components(tree, figures, args.detail)
    else:
        if args.all:
            targets = tree.order
        elif args.module in tree.level:
            targets = [args.module]
        else:
            print('layercheck: %s is not in the layer table' % args.module, file=sys.stderr)
            return 1
        faults = []
        for folder in targets:
            faults += check_module(tree, folder, allowed)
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
