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

A module uses a service wherever it names its accessor outside comments and texts, in any spelling:
`video().fn`, `::video().fn`, `video ()`, a reference or pointer held from it (`Video& v = video();`,
`&video()`), the accessor itself taken (`&video`, `= video;`, `std::invoke(video)`, a macro's body),
the service handed on (`f(video())`), a call split over lines; its declaration (`Video& video()`)
is no use, nor a name that hides it (a member, parameter or local of the same name, or another
namespace's). An include by a relative path, or by a name the compiler finds beside the including
file, is refused and read as the header it names. An include through a macro (`#include H`) is
read as the header each definition of the macro names (in the file before it and in every header
it includes, a module's or not, found where the compiler finds them: --includes lists the build's
include directories); one the check cannot read so (a macro the command line defines, one with
arguments) is refused. A declaration of a function without its body (`void repaintFeatureList();`,
at namespace or block scope, or through a function type: `using Fn = void(); Fn name;`, its
typedef, an alias of it, a decltype) is a use of the module that defines it, when neither the
declaring module nor a lower one defines a function of that qualified name with external linkage:
the check reads the definitions in every module's files, so a module's own declarations and a
lower module's are no fault. The check reads no object file: a symbol the linker would find in a
higher module is seen as that declaration.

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
uses and the commands sent down. The allowances of calls from the answering module's layer or
above are held too: their sum is a stored maximum (`upward-call-allowances`), each line stands
under a comment that gives its reason (the lines under one share their caller or their answering
module), and a line allowing more calls than its caller makes is refused.

A module's files include those the build makes for it: each --generated folder mirrors the module
folders (the build's own src/ and generated/ trees), and a file made there under a module's folder
is that module's, read as its sources are.

    layercheck.py --table FILE --root SRC --module FOLDER [--limits FILE] [--stamp FILE]   one module
    layercheck.py --table FILE --root SRC --all [--limits FILE]                            every module
    layercheck.py --table FILE --root SRC --components [--limits FILE] [--detail]          the graph
each with [--generated DIR]... for the made files and [--includes FILE] for the include directories.
"""
import argparse
import bisect
import os
import re
import sys

INCLUDE_AT = re.compile(r'[ \t]*#\s*(?:include|include_next|import)\s*([<"])([^>"]+)[>"]')
# An include whose header a macro names (`#include H`): the words after the directive.
INCLUDE_MACRO = re.compile(r'[ \t]*#\s*(?:include|include_next|import)\b[ \t]*([^\n]*)')
HEADER_NAME = re.compile(r'(?:[ \t]|/\*.*?\*/)*([<"])([^>"\n]+)[>"]')
DEFINED_AS = re.compile(r'[ \t]*#\s*define\s+(\w+)(\()?')
MACRO_NAME = re.compile(r'[A-Za-z_]\w*')
# A header outside the tree is read only for its directives, line by line.
RAW_INCLUDE = re.compile(r'^[ \t]*#\s*(?:include|include_next|import)\s*([<"])([^>"\n]+)[>"]', re.M)
RAW_DEFINE = re.compile(r'^[ \t]*#\s*define\s+(\w+)(\()?([^\n]*)', re.M)
# A function type's alias and the declarations through it.
ALIAS_USING = re.compile(r'\busing\s+(\w+)\s*(?:\[\[[^\]]*\]\]\s*)?=([^;]*);')
ALIAS_TYPEDEF = re.compile(r'\btypedef\b([^;{}]*);')
IDENTITY_TEMPLATE = re.compile(r'type_identity(?:_t)?|remove_(?:cv|const|volatile|reference|cvref|pointer)(?:_t)?')
FUNCTION_TYPE = '(function type)'
TYPE_OF = ('decltype', 'typeof', '__typeof__', '__typeof')
MACRO_FILES = 4000  # the most headers read to find a macro's definitions
MACRO_DEPTH = 8  # the longest chain of macros naming macros followed
PLATFORM_HEADERS = re.compile(
    r'^(SDL|sys/|arpa/|netinet/|net/|linux/)|^(unistd|fcntl|termios|pthread|dlfcn|dirent|poll|'
    r'semaphore|pwd|grp|spawn|syslog|sched|mqueue|aio)\.h$')
SOURCE_SUFFIXES = ('.h', '.hpp', '.inc', '.cpp', '.c', '.S')
SERVICES = 'services'
ACCESSOR = re.compile(r'^(\w+)& (\w+)\(\);', re.M)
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


# A small reader of C++ sources: enough scopes to tell a use of a name from a declaration that
# hides it, and the functions a file declares and defines at namespace scope.
SPLICE = '\\\n'
CALLED = re.compile(r'\b([A-Za-z_]\w*+)\s*+\(')
CLASS_BODY = re.compile(r'(?:class|struct)\s++(\w++)[^;{()]*+\{')
CLEAN = re.compile(r'''(?=[\d"'/uULR])(?:(?P<num>\b\d\w*'[\w']*)|'''
                   r'''(?P<raw>\b(?:u8|[uUL])?R"(?P<d>[^()\\\s"]{0,16})\(.*?\)(?P=d)")|'''
                   r'''(?P<str>(?:\b(?:u8|[uUL]))?"(?:\\.|[^"\\\n])*")|(?P<chr>'(?:\\.|[^'\\\n])*')|'''
                   r'''(?P<line>//[^\n]*)|(?P<block>/\*.*?\*/))''', re.S)
# A long run of numbers and commas (an image's bytes) holds no name and no scope: not tokenised.
DATA = re.compile(r'(?<![\w,\s])[\s,]*+(?:(?:0[xX])?[0-9a-fA-F]++[uUlL]*+[\s,]++){64,}+')
DIRECTIVE = re.compile(r'^[ \t]*#[^\n]*', re.M)
DEFINE = re.compile(r'#\s*define\s+\w+(?:\(([^)]*)\))?')
TOKEN = re.compile(r"[A-Za-z_]\w*+|\d[\w.']*+|::|->|&&|\|\||[=!<>]=|\S")
# Words after which a name is read, not declared.
EXPRESSION_WORDS = {
    'return', 'case', 'throw', 'co_return', 'co_yield', 'co_await', 'else', 'do', 'new', 'delete', 'sizeof',
    'alignof', 'typeid', 'decltype', 'noexcept', 'not', 'and', 'or', 'xor', 'bitand', 'bitor', 'compl', 'not_eq',
    'and_eq', 'or_eq', 'xor_eq', 'goto', 'using', 'operator', 'if', 'while', 'for', 'switch', 'catch',
    'static_assert', 'requires', 'default', 'public', 'private', 'protected'}
# Words that name a type or namespace being declared.
NAMING_WORDS = {'namespace', 'class', 'struct', 'enum', 'union', 'typename', 'concept'}
BUILTIN_TYPES = {'void', 'bool', 'char', 'char8_t', 'char16_t', 'char32_t', 'wchar_t', 'short', 'int', 'long',
                 'float', 'double', 'signed', 'unsigned', 'auto'}
SPECIFIERS = {'const', 'volatile', 'static', 'inline', 'extern', 'constexpr', 'consteval', 'constinit',
              'virtual', 'explicit', 'friend', 'typedef', 'mutable', 'thread_local', 'register'}
STRUCTURE = {'(', ')', ';', '{', '}', '->'}
# The last token of a function's declaration without a trailing return type.
DECLARATION_ENDS = {')', 'const', 'volatile', 'noexcept', 'override', 'final', '&', '&&', 'delete', 'default', '0'}
AFTER_PARAMETERS = {'const', 'volatile', 'noexcept', 'override', 'final', 'mutable', '&', '&&'}


def clean_text(text):
    """The text with lines spliced, comments blanked and literals emptied, each offset kept."""
    spliced = text.replace(SPLICE, '  ')

    def blank(match):
        kind = match.lastgroup
        if kind == 'num':
            return match.group()
        part = match.group()
        if kind in ('str', 'chr', 'raw'):
            quote = '"' if kind != 'chr' else "'"
            inner = ''.join('\n' if c == '\n' else ' ' for c in part[1:-1])
            return quote + inner + quote
        return ''.join('\n' if c == '\n' else ' ' for c in part)
    return CLEAN.sub(blank, spliced)


class Frame:
    """A brace's scope: its kind ('ns', 'class', 'enum', 'body', 'init'), the names declared in it
    that hide an accessor, those declared in the parentheses of its statement so far, the
    statement's first token, its namespace path and the class whose members are in scope."""
    __slots__ = ('kind', 'hidden', 'pending', 'paren', 'head', 'path', 'internal', 'cls', 'scoped', 'expression',
                 'arrow')

    def __init__(self, kind, path='', internal=False, cls=None, head=0):
        self.kind, self.path, self.internal, self.cls, self.head = kind, path, internal, cls, head
        self.hidden, self.pending, self.paren, self.scoped, self.expression = set(), set(), 0, False, False
        self.arrow = False  # a '->' in the statement so far: a trailing return type, perhaps


class Scan:
    """What a file holds: the references to watched names that may be uses (offset, name, the
    classes whose members would hide it), the functions it declares without a body at namespace
    or block scope (offset, qualified name, name), those it defines with external linkage, and the
    watched names each class it declares holds as members, with its bases."""

    def __init__(self):
        self.uses, self.declared, self.defined, self.members, self.bases = [], [], set(), {}, {}
        self.typed = []  # (offset, qualified name, name, its type's name) of `Fn name;` at namespace or block scope


class Offsets:
    """The tokens' offsets, found only when a use or declaration needs its line."""

    def __init__(self, code, spans):
        self.code, self.spans, self.found = code, spans, None

    def __getitem__(self, index):
        if self.found is None:
            self.found = [m.start() for a, b in self.spans for m in TOKEN.finditer(self.code, a, b)]
        return self.found[index]


def is_word(token):
    return token[:1].isalpha() or token[:1] == '_'


def type_ending(token):
    """A token a declared name may follow: the end of a type."""
    return (is_word(token) and token not in EXPRESSION_WORDS) or token == '>'


def closing(tokens, at, opening, closer):
    depth = 0
    for i in range(at, len(tokens)):
        if tokens[i] == opening:
            depth += 1
        elif tokens[i] == closer:
            depth -= 1
            if depth == 0:
                return i
    return len(tokens)


def function_head(words):
    """(qualifiers, name, index of its '(') of the function a statement's head declares or
    defines, or None."""
    depth, k = 0, None
    for i, w in enumerate(words):
        if w == '<' and i and (is_word(words[i - 1]) or words[i - 1] == '::'):
            depth += 1
        elif w == '>' and depth:
            depth -= 1
        elif w in ('=', '{', '}', ';', '.', '->', '?') and depth == 0:
            return None
        elif w == '(' and depth == 0:
            k = i
            break
    if k is None or k == 0:
        return None
    name = words[k - 1]
    if not is_word(name) or name in EXPRESSION_WORDS or name in BUILTIN_TYPES or name in SPECIFIERS or \
            name in NAMING_WORDS or name in ('alignas', '__attribute__', 'operator'):
        return None
    j, qualifiers = k - 1, []
    while j >= 2 and words[j - 1] == '::' and is_word(words[j - 2]):
        qualifiers.insert(0, words[j - 2])
        j -= 2
    if j >= 1 and words[j - 1] == '~':
        return None
    before = words[j - 1] if j >= 1 else None
    if before is None:
        return (qualifiers, name, k) if qualifiers and qualifiers[-1] == name else None  # a constructor
    if before in ('*', '&', '&&'):
        return (qualifiers, name, k) if j >= 2 and type_ending(words[j - 2]) else None
    return (qualifiers, name, k) if type_ending(before) and before not in NAMING_WORDS else None


def parameters_declare(words):
    """Whether the words between a declarator's parentheses read as parameters, not arguments."""
    if not words or words == ['void']:
        return True
    items, depth, start = [], 0, 0
    for i, w in enumerate(words):
        if w in '(<[{':
            depth += 1
        elif w in ')>]}':
            depth -= 1
        elif w == ',' and depth == 0:
            items.append(words[start:i])
            start = i + 1
    items.append(words[start:])
    for item in items:
        if not item or not (is_word(item[0]) or item[0] == '::') or item[0] in EXPRESSION_WORDS:
            return False
        if len(item) == 1 and item[0] not in BUILTIN_TYPES:
            return False
        if any(w in ('"', "'", '+', '-', '/', '%', '!', '?', '|', '^') or w[:1].isdigit() for w in item[:2]):
            return False
    return True


def skip_prefix(words):
    """The statement's words after a template head, attributes and access labels."""
    i = 0
    while i < len(words):
        w = words[i]
        if w == 'template' and i + 1 < len(words) and words[i + 1] == '<':
            i = closing(words, i + 1, '<', '>') + 1
        elif w == '[' and i + 1 < len(words) and words[i + 1] == '[':
            i = closing(words, i, '[', ']') + 1
        elif w in ('public', 'private', 'protected') and i + 1 < len(words) and words[i + 1] == ':':
            i += 2
        elif w in ('inline', 'export'):
            i += 1
        else:
            break
    return words[i:]


def scan_tokens(code, watched, out, hidden_at_start=(), start=0, end=None):
    end = len(code) if end is None else end
    spans, at = [], start
    for data in DATA.finditer(code, start, end):
        spans.append((at, data.start()))
        at = data.end()
    spans.append((at, end))
    tokens = [token for a, b in spans for token in TOKEN.findall(code, a, b)]
    offsets = Offsets(code, spans)
    frames = [Frame('ns')]
    frames[0].hidden.update(hidden_at_start)
    wanted = STRUCTURE | set(watched)
    for i in [i for i, t in enumerate(tokens) if t in wanted]:
        t = tokens[i]
        f = frames[-1]
        if t == '(':
            f.paren += 1
        elif t == ')':
            f.paren = max(0, f.paren - 1)
        elif t == ';':
            if f.paren == 0:
                if f.kind in ('ns', 'body') and (tokens[i - 1] in DECLARATION_ENDS or f.arrow):
                    declare(tokens, offsets, f, i, frames, out)
                elif f.kind in ('ns', 'body') and is_word(tokens[i - 1]) and not f.internal:
                    declare_typed(tokens, offsets, f, i, frames, out)
                f.pending.clear()
                f.head = i + 1
                f.arrow = False
        elif t == '->':
            f.arrow = True
        elif t == '{':
            frames.append(open_scope(tokens, f, i, frames, out))
        elif t == '}':
            if len(frames) > 1:
                closed = frames.pop()
                if not closed.expression:
                    frames[-1].head = i + 1
                    frames[-1].pending.clear()
                    frames[-1].arrow = False
        elif t in watched:
            reference(tokens, offsets, i, t, f, frames, out)
    return out


def ns_path(frames):
    return next((f.path for f in reversed(frames) if f.kind == 'ns'), '')


def open_scope(tokens, f, i, frames, out):
    words = tokens[f.head:i]
    prev = tokens[i - 1] if i else ';'
    head = skip_prefix(words)
    first = head[0] if head else ''
    top = f.paren == 0 and f.kind in ('ns', 'class', 'body')
    if top and (first == 'namespace' or head[:2] == ['inline', 'namespace']):
        names = [w for w in head[head.index('namespace') + 1:] if w != '::']
        path = '::'.join(([f.path] if f.path else []) + names)
        return Frame('ns', path, f.internal or not names, head=i + 1)
    if top and first == 'extern' and prev == '"':
        return Frame('ns', f.path, f.internal, head=i + 1)
    if top and first in ('class', 'struct', 'union') and '(' not in head and '=' not in head:
        rest = [w for w in head[1:] if w not in ('final', 'alignas')]
        name = rest[0] if rest and is_word(rest[0]) else None
        frame = Frame('class', f.path, f.internal, name, head=i + 1)
        if name and ':' in rest:
            bases = []
            depth = 0
            for j, w in enumerate(rest[rest.index(':') + 1:]):
                if w == '<':
                    depth += 1
                elif w == '>':
                    depth -= 1
                elif depth == 0 and is_word(w) and w not in ('public', 'private', 'protected', 'virtual'):
                    bases.append(w)
            out.bases.setdefault(name, set()).update(bases)
        frame.hidden = set(out.members.get(name, ())) if name else set()
        return frame
    if top and first == 'enum' and '=' not in head:
        frame = Frame('enum', f.path, f.internal, head=i + 1)
        frame.scoped = len(head) > 1 and head[1] in ('class', 'struct')
        return frame
    if f.kind == 'init' or prev in ('=', '(', ',', '[', 'return', '>', '{') or \
            (is_word(prev) and prev not in ('else', 'do', 'try') and prev not in AFTER_PARAMETERS):
        frame = Frame('init', f.path, f.internal, f.cls, head=i + 1)
        frame.expression = True
        return frame
    frame = Frame('body', f.path, f.internal, f.cls, head=i + 1)
    frame.hidden, f.pending = f.pending, set()
    frame.expression = f.paren > 0 or prev == ']' or '=' in words
    if prev in (')',) + tuple(AFTER_PARAMETERS) or '->' in words:
        declared = function_head(head)
        if declared and not frame.expression:
            qualifiers, name, _ = declared
            if qualifiers:
                frame.cls = qualifiers[-1]
            if f.kind == 'ns' and not f.internal and 'static' not in head[:head.index('(')]:
                out.defined.add('::'.join(([f.path] if f.path else []) + qualifiers + [name]))
    return frame


def declare(tokens, offsets, f, i, frames, out):
    """A statement ending at tokens[i]: the function it declares without a body, if any."""
    words = skip_prefix(tokens[f.head:i])
    if not words or words[0] in ('typedef', 'using', 'friend', 'static_assert', 'return', 'template') or \
            f.internal:
        return
    declared = function_head(words)
    if not declared:
        return
    qualifiers, name, k = declared
    end = closing(words, k, '(', ')')
    if end >= len(words) or not parameters_declare(words[k + 1:end]):
        return
    rest = words[end + 1:]
    if '->' not in rest:
        j = 0
        while j < len(rest):
            if rest[j] == 'noexcept' and j + 1 < len(rest) and rest[j + 1] == '(':
                j = closing(rest, j + 1, '(', ')') + 1
            elif rest[j] in AFTER_PARAMETERS or rest[j] in ('=', 'delete', 'default', '0'):
                j += 1
            else:
                return
    path = ns_path(frames)
    offset = offsets[f.head + len(tokens[f.head:i]) - len(words) + k - 1]
    out.declared.append((offset, '::'.join(([path] if path else []) + qualifiers + [name]), name))


def declare_typed(tokens, offsets, f, i, frames, out):
    """A statement ending at tokens[i] that declares names of one type with no initialiser
    (`Fn showMainScreen;`, `extern decltype(f) g;`): each name with the type's name, which declares
    a function when the type is one (an alias of a function type, a decltype or an identity
    template of one)."""
    head = f.head + len(tokens[f.head:i]) - len(skip_prefix(tokens[f.head:i]))
    j = head
    while j < i and tokens[j] in SPECIFIERS and tokens[j] != 'typedef':
        j += 1
    if j >= i or not (is_word(tokens[j]) or tokens[j] == '::') or (tokens[j] in EXPRESSION_WORDS and
                                                                  tokens[j] not in TYPE_OF) or \
            tokens[j] in NAMING_WORDS or tokens[j] in ('typedef', 'friend', 'template'):
        return
    if tokens[j] in TYPE_OF:
        if j + 1 >= i or tokens[j + 1] != '(':
            return
        j, type_name = closing(tokens, j + 1, '(', ')') + 1, FUNCTION_TYPE
    else:
        j, type_name = j + (tokens[j] == '::'), None
        while j < i and is_word(tokens[j]):
            type_name = tokens[j]
            j += 1
            if j + 1 < i and tokens[j] == '::':
                j += 1
            else:
                break
        if type_name is None or type_name in BUILTIN_TYPES or type_name in SPECIFIERS:
            return
        if j < i and tokens[j] == '<':
            end = closing(tokens, j, '<', '>')
            if IDENTITY_TEMPLATE.fullmatch(type_name) and '(' in tokens[j:end]:
                type_name = FUNCTION_TYPE
            j = end + 1
    while j < i and tokens[j] in ('const', 'volatile'):
        j += 1
    names = []
    while j < i:
        start = j
        j += tokens[j] == '::'
        while j + 2 < i and is_word(tokens[j]) and tokens[j + 1] == '::':
            j += 2
        if j >= i or not is_word(tokens[j]) or tokens[j] in EXPRESSION_WORDS or tokens[j] in SPECIFIERS:
            return
        names.append((start, j))
        j += 1
        if j < i and tokens[j] != ',':
            return
        j += 1
    path = ns_path(frames)
    for start, at in names:
        qualifiers = [w for w in tokens[start:at] if w != '::']
        out.typed.append((offsets[at], '::'.join(([path] if path else []) + qualifiers + [tokens[at]]), tokens[at],
                          type_name))


def function_type(words):
    """Whether a type's words name a function type: `void()`, `int(double) noexcept`, `auto() ->
    int`, a decltype (of a function, perhaps) or an identity template of a function type; a pointer
    to a function (`void (*)()`) is none."""
    words = [w for w in words if w not in ('typename',)]
    if not words:
        return False
    if words[0] in TYPE_OF:
        return True
    if words[-1] == '>' and '<' in words:
        opened = words.index('<')
        return opened > 0 and bool(IDENTITY_TEMPLATE.fullmatch(words[opened - 1])) and '(' in words[opened:]
    depth = 0
    for k, w in enumerate(words):  # a trailing return type: the function's part lies before it
        depth += w in '(<[{'
        depth -= w in ')>]}'
        if w == '->' and depth == 0:
            words = words[:k]
            break
    def opening(end):
        depth, k = 0, end - 1
        while k >= 0:
            depth += words[k] == ')'
            depth -= words[k] == '('
            if depth == 0:
                break
            k -= 1
        return k
    end = len(words)
    while end and (words[end - 1] in AFTER_PARAMETERS or
                   (words[end - 1] == ')' and opening(end) > 0 and words[opening(end) - 1] == 'noexcept')):
        end = end - 1 if words[end - 1] in AFTER_PARAMETERS else opening(end) - 1
    if not end or words[end - 1] != ')':
        return False
    k = opening(end)
    return k > 0 and (type_ending(words[k - 1]) or words[k - 1] in ('*', '&', '&&')) and \
        words[k - 1] != 'decltype' and parameters_declare(words[k + 1:end - 1])


def function_aliases(texts):
    """The names that alias a function type in any of the texts (`using Fn = void();`, `typedef
    void Fn();`, an alias of such an alias), read from the raw text: a comment's alias counts too."""
    kinds = {}
    for text in texts:
        if 'using' not in text and 'typedef' not in text:
            continue
        for match in ALIAS_USING.finditer(text):
            kinds.setdefault(match.group(1), []).append(TOKEN.findall(match.group(2)))
        for match in ALIAS_TYPEDEF.finditer(text):
            words = TOKEN.findall(match.group(1))
            for k in range(len(words) - 4, -1, -1):  # `typedef void (Fn)();`: the name in parentheses
                if words[k] == '(' and is_word(words[k + 1]) and words[k + 2] == ')' and words[k + 3] == '(':
                    words[k:k + 3] = [words[k + 1]]
            declared = function_head(words)
            if declared and declared[1] != words[0] and function_type(words[:declared[2] - 1] + words[declared[2]:]):
                kinds.setdefault(declared[1], []).append(['void', '(', ')'])
            elif len(words) > 1 and is_word(words[-1]):
                kinds.setdefault(words[-1], []).append(words[:-1])
    aliases = set()
    for _ in range(MACRO_DEPTH):  # an alias of an alias, a short chain
        before = len(aliases)
        for name, types in kinds.items():
            if any(function_type(t) or (t and t[-1] in aliases and all(is_word(w) or w == '::' for w in t))
                   for t in types):
                aliases.add(name)
        if len(aliases) == before:
            break
    return aliases


def hides(frames, name):
    return any(name in f.hidden or name in f.pending for f in frames)


def reference(tokens, offsets, i, name, f, frames, out):
    """An accessor's name at tokens[i]: a use of the accessor, a declaration that hides it, or
    another thing of the same name."""
    count = len(tokens)
    prev = tokens[i - 1] if i else ';'
    nxt = tokens[i + 1] if i + 1 < count else ';'
    if prev in ('.', '->', '~') or nxt in ('::', '<') or (is_word(nxt) and nxt not in ('and', 'or', 'xor')):
        return
    p, p2 = prev, tokens[i - 2] if i >= 2 else ';'
    qualified_global = False
    if prev == '::':
        if is_word(p2) and p2 not in EXPRESSION_WORDS or p2 == '>':
            return  # another namespace's or class's name
        qualified_global = True
        p, p2 = p2, tokens[i - 3] if i >= 3 else ';'
    if p in NAMING_WORDS:
        f.hidden.add(name)
        return
    # `a && video()` reads on: no accessor returns an rvalue reference.
    if type_ending(p) or (p in ('*', '&', '&&') and type_ending(p2) and not (p == '&&' and nxt == '(')):
        if qualified_global:
            return  # the accessor's own declaration
        if f.paren > 0 and nxt != '(':
            f.pending.add(name)
        elif f.kind == 'class':
            f.hidden.add(name)
            if f.cls:
                out.members.setdefault(f.cls, set()).add(name)
        elif nxt == '(' and (f.kind == 'ns' or (i + 2 < count and tokens[i + 2] == ')')):
            return  # a function of that name declared or defined: the accessor or an overload
        else:
            f.hidden.add(name)
        return
    if f.kind == 'enum' and p in ('{', ','):
        if not f.scoped and len(frames) > 1:
            frames[-2].hidden.add(name)
        return
    if nxt == '(' and not (i + 2 < count and tokens[i + 2] == ')'):
        return  # called with arguments: not the accessor, which takes none
    if not qualified_global and hides(frames, name):
        return
    classes = tuple(fr.cls for fr in frames if fr.cls)
    out.uses.append((offsets[i], name, classes))


def scan_file(text, watched):
    """The Scan of a source text, and its cleaned code (for the includes, its directive lines)."""
    code = clean_text(text)
    out = Scan()
    body = []
    for directive in DIRECTIVE.finditer(code):
        defined = DEFINE.match(code, directive.start() + len(directive.group()) - len(directive.group().lstrip()))
        if defined and watched:
            parameters = {w for w in re.findall(r'\w+', defined.group(1) or '')}
            scan_tokens(code, watched, out, parameters, defined.end(), directive.end())
        body.append((directive.start(), directive.end()))
    parts, last = [], 0
    for start, end in body:
        parts.append(code[last:start])
        parts.append(' ' * (end - start))
        last = end
    parts.append(code[last:])
    scan_tokens(''.join(parts), watched, out)
    out.uses.sort()
    return out, code


def read_table(path):
    modules = []
    with open(path, encoding='utf-8') as table:
        for line in table:
            words = line.split()
            if words:
                modules.append((words[0], words[1], set(words[2:])))
    return modules


class Limits:
    """The stored maxima: figures (name -> value); allowed ((caller, provider) -> accessor calls
    allowed); the allowance lines (number, caller, provider, calls, whether a comment giving its
    reason stands right above the lines of its group, which share their caller or their answering
    module); and the lines that read as none of them."""

    def __init__(self, path=None):
        self.path, self.figures, self.allowed, self.allowances, self.unread = path, {}, {}, [], []
        if not path:
            return
        with open(path, encoding='utf-8') as limits:
            reasoned, group = False, []
            for number, line in enumerate(limits, 1):
                words = line.split('#', 1)[0].split()
                if not words:
                    # A comment's text above a group of allowances is their reason; a bare '#' or a
                    # blank line gives none.
                    reasoned, group = line.strip().lstrip('#').strip() != '', []
                    continue
                value = words[-1] if words[-1].isdigit() else None
                if len(words) == 2 and value and words[0] not in self.figures:
                    self.figures[words[0]] = int(value)
                elif len(words) == 4 and words[0] == 'upward-call' and value and \
                        (words[1], words[2]) not in self.allowed:
                    self.allowed[(words[1], words[2])] = int(value)
                    group.append((words[1], words[2]))
                    shared = all(c == words[1] for c, _ in group) or all(p == words[2] for _, p in group)
                    self.allowances.append((number, words[1], words[2], int(value), reasoned and shared))
                    continue
                else:
                    self.unread.append((number, line.strip()))
                reasoned, group = False, []

    def where(self, number):
        return '%s:%d' % (os.path.basename(self.path), number)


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

    def __init__(self, root, modules, generated=(), include_dirs=()):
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
        self.lines, self.texts, self.indexes, self.found = {}, {}, {}, {}
        self.one_module = False  # set for a check of one module, which reads as little as it can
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
        self.scans = {}  # path -> (Scan, code, line starts)
        self.made = [os.path.abspath(g) for g in generated]
        # Where the compiler finds headers: the build's include directories, then the tree's own.
        self.include_dirs = []
        for directory in list(include_dirs) + [root] + list(generated) + [os.path.dirname(os.path.abspath(root))]:
            directory = os.path.abspath(directory)
            if directory not in self.include_dirs:
                self.include_dirs.append(directory)
        self.by_file = {os.path.abspath(p): p for f in self.order for p in self.files[f]}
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

    def text(self, path):
        if path not in self.texts:
            self.texts[path] = '\n'.join(self.source(path))
        return self.texts[path]

    def index(self, kind, lowest=0):
        """Word -> the files of the modules from level lowest up that name it after kind ('call':
        followed by a parenthesis, 'class': after class or struct, opening a body), built once."""
        if (kind, lowest) not in self.indexes:
            pattern = CALLED if kind == 'call' else CLASS_BODY
            found = {}
            for folder in self.order:
                if self.level[folder] < lowest:
                    continue
                for path in self.files[folder]:
                    for word in set(pattern.findall(self.text(path))):
                        found.setdefault(word, []).append((folder, path))
            self.indexes[(kind, lowest)] = found
        return self.indexes[(kind, lowest)]

    def scan(self, path):
        if path not in self.scans:
            text = self.text(path)
            scan, code = scan_file(text, self.provider)
            starts = [0] + [m.end() for m in re.finditer('\n', text)]
            self.scans[path] = (scan, code, starts, text.replace(SPLICE, '  '))
        return self.scans[path]

    def header_file(self, including, bracket, header):
        """The file an include names, found as the compiler finds it: beside the including file for
        quotes, then in the include directories; None when none holds it."""
        directories = ([os.path.dirname(os.path.abspath(including))] if bracket == '"' else []) + self.include_dirs
        for directory in directories:
            candidate = os.path.normpath(os.path.join(directory, header))
            if os.path.isfile(candidate):
                return candidate
        return None

    def directives(self, path):
        """A file's macro definitions (name -> [(offset, value, None for one that takes arguments)])
        and includes ([(offset, bracket, header)]), read once: a module's file from its cleaned code,
        a header outside the modules line by line."""
        key = ('directives', os.path.abspath(path))
        if key in self.scans:
            return self.scans[key]
        defines, includes = {}, []
        own = self.by_file.get(os.path.abspath(path))
        if own:
            _, code, _, spliced = self.scan(own)
            for directive in DIRECTIVE.finditer(code):
                a, b = directive.start(), directive.end()
                include = INCLUDE_AT.match(spliced, a, b)
                defined = DEFINED_AS.match(code, a, b)
                if include:
                    includes.append((a, include.group(1), include.group(2)))
                elif defined:
                    value = None
                    if not defined.group(2):
                        words = code[defined.end():b]
                        start = defined.end() + len(words) - len(words.lstrip())
                        end = defined.end() + len(words.rstrip())
                        value = spliced[start:end] if code[start:start + 1] == '"' else code[start:end]
                    defines.setdefault(defined.group(1), []).append((a, value))
        else:
            try:
                with open(path, encoding='utf-8', errors='replace') as header:
                    text = header.read().replace(SPLICE, '  ')
            except OSError:
                text = ''
            includes = [(m.start(), m.group(1), m.group(2)) for m in RAW_INCLUDE.finditer(text)]
            for m in RAW_DEFINE.finditer(text):
                value = None if m.group(2) else re.sub(r'\s*(?://|/\*).*$', '', m.group(3)).strip()
                defines.setdefault(m.group(1), []).append((m.start(), value))
        self.scans[key] = (defines, includes)
        return self.scans[key]

    def macro_headers(self, path, offset, macro):
        """The headers an include through a macro at offset names ([(bracket, header)]), and what
        keeps the check from reading it as headers, if anything. Every definition of the macro is
        read, in the file before the include and in every header it includes before it, however
        deep, whatever conditions stand around it; a macro naming a macro is followed."""
        if not MACRO_NAME.fullmatch(macro):
            return [], '%s is not a macro\'s name' % (macro or 'nothing')
        seen, queue, defines = set(), [(path, offset)], {}
        while queue and len(seen) < MACRO_FILES:
            at, limit = queue.pop()
            if os.path.abspath(at) in seen:
                continue
            seen.add(os.path.abspath(at))
            found, includes = self.directives(at)
            for name, values in found.items():
                defines.setdefault(name, []).extend(v for o, v in values if limit is None or o < limit)
            for o, bracket, header in reversed(includes):
                reached = self.header_file(at, bracket, header) if limit is None or o < limit else None
                if reached:
                    queue.append((reached, None))
        if queue:
            return [], 'more than %d headers to read for its definition' % MACRO_FILES
        headers, reasons, pending, followed = [], [], [(macro, 0)], set()
        while pending:
            name, depth = pending.pop()
            if name in followed:
                continue
            followed.add(name)
            if not defines.get(name):
                reasons.append('no definition of %s in the file or the headers it includes' % name)
            for value in defines.get(name, ()):
                if value is None:
                    reasons.append('%s takes arguments' % name)
                elif len(value) > 2 and value[0] + value[-1] in ('""', '<>'):
                    headers.append((value[0], value[1:-1].strip()))
                elif MACRO_NAME.fullmatch(value) and depth < MACRO_DEPTH:
                    pending.append((value, depth + 1))
                else:
                    reasons.append('%s stands for %s' % (name, value or 'nothing'))
        return headers, '; '.join(reasons)

    def base_of(self, path):
        """The root a file's module folders lie under: the source tree or a made one."""
        return next((m for m in self.made if os.path.abspath(path).startswith(m + os.sep)), self.root)

    def resolve(self, path, header):
        """A header named by a relative path (`../../setup/ClockPage.h`) as the source tree names it."""
        base = self.base_of(path)
        resolved = os.path.normpath(os.path.join(os.path.dirname(path), header))
        relative = os.path.relpath(resolved, base).replace(os.sep, '/')
        return None if relative.startswith('../') else relative

    def class_members(self, name, depth=0):
        """The accessor names a class (or a base of it) declares as members, read from every file
        that defines a class of that name."""
        key = ('members', name)
        if key not in self.scans:
            self.scans[key] = set()
            bases = set()
            for _, path in self.index('class').get(name, ()):
                scan = self.scan(path)[0]
                self.scans[key] |= scan.members.get(name, set())
                bases |= scan.bases.get(name, set())
            if depth < 6:
                for base in bases - {name}:
                    self.scans[key] |= self.class_members(base, depth + 1)
        return self.scans[key]

    def definers(self, qualified, name, folder):
        """The modules other than folder that define a function of that qualified name with external
        linkage, when a module above folder does (else none): the lower ones are read only then."""
        key = ('defines', qualified, folder)
        if key not in self.scans:
            found = set()
            for lowest in (self.level[folder] + 1, 0):
                # One module's check reads only the files above it; a check of every module, one index.
                files = self.index('call', lowest if self.one_module else 0).get(name, ())
                found |= {f for f, path in files if f != folder and self.level[f] >= lowest and
                          qualified in self.scan(path)[0].defined}
                if not found:
                    break
            self.scans[key] = found
        return self.scans[key]

    def function_aliases(self):
        """The names that alias a function type anywhere in the modules' files, read once."""
        if 'aliases' not in self.scans:
            self.scans['aliases'] = function_aliases(self.text(p) for f in self.order for p in self.files[f])
        return self.scans['aliases']

    def owner(self, header):
        return next((f for f in self.by_length if header.startswith(f + '/')), None)

    def uses_of(self, folder):
        if folder not in self.found:
            self.found[folder] = list(self.read_uses(folder))
        return self.found[folder]

    def read_uses(self, folder):
        """Yields (path, number, kind, what, text) for each include (what: (bracket, header as the
        tree names it, header as spelt)), service use (what: the accessor), declaration of another
        module's function (kind 'declare', what: (name, the lowest module defining it)) and use of
        a bus name (kind 'bus', what: the name)."""
        defined = set()
        for path in self.files[folder]:
            defined |= self.scan(path)[0].defined
        for path in self.files[folder]:
            scan, code, starts, spliced = self.scan(path)
            lines = self.source(path)

            def number(offset):
                return bisect.bisect_right(starts, offset)
            for directive in DIRECTIVE.finditer(code):
                match = INCLUDE_AT.match(spliced, directive.start(), directive.end())
                at = number(directive.start())
                spelt = [(match.group(1), match.group(2), None)] if match else []
                macro = None if match else INCLUDE_MACRO.match(code, directive.start(), directive.end())
                if macro:
                    # The header a macro names is read as the include of it; one the check cannot
                    # find is refused, so that no spelling of an include passes unread.
                    words = macro.group(1).strip()
                    named = HEADER_NAME.match(spliced, macro.start(1))  # a comment before the name
                    if named:
                        spelt = [(named.group(1), named.group(2), None)]
                    else:
                        headers, unread = self.macro_headers(path, directive.start(), words)
                        if unread or not headers:
                            yield path, at, 'unread', (words, unread), lines[at - 1]
                        spelt = [(bracket, header, words) for bracket, header in headers]
                for bracket, header, through in spelt:
                    # A relative path, or a name the compiler finds beside the including file first.
                    beside = bracket == '"' and os.path.isfile(os.path.join(os.path.dirname(path), header))
                    named = self.resolve(path, header) if '..' in header.split('/') or header.startswith('./') or \
                        beside else header
                    if bracket == '<' and self.owner(header) and not os.path.exists(
                            os.path.join(self.base_of(path), header)):
                        named = None  # a system header that happens to share a module's name
                    yield path, at, 'include', (bracket, named, header, through), lines[at - 1]
            for offset, accessor, classes in scan.uses:
                if any(accessor in self.class_members(c) for c in classes):
                    continue  # a member of that name
                at = number(offset)
                yield path, at, 'call', accessor, lines[at - 1]
            for offset, qualified, name in scan.declared:
                if qualified in defined:
                    continue
                definers = self.definers(qualified, name, folder)
                if definers:
                    lowest = min(definers, key=self.level.get)
                    at = number(offset)
                    yield path, at, 'declare', (name, lowest), lines[at - 1]
            for offset, qualified, name, type_name in scan.typed:
                if qualified in defined or (type_name != FUNCTION_TYPE and type_name not in self.function_aliases()):
                    continue
                definers = self.definers(qualified, name, folder)
                if definers:
                    lowest = min(definers, key=self.level.get)
                    at = number(offset)
                    yield path, at, 'declare', (name, lowest, type_name), lines[at - 1]
            text = self.text(path)
            if path in self.bus_headers or ('cmd::' not in text and 'evt::' not in text):
                continue
            for use in BUS_USE.finditer(text):
                if use.group(0) in self.bus_owner:
                    at = number(use.start())
                    yield path, at, 'bus', use.group(0), lines[at - 1]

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
                    other = self.owner(match[1]) if match[1] else None
                elif kind == 'call':
                    other = self.provider[match]
                elif kind == 'declare':
                    other = match[1]
                elif kind == 'bus' and bus:
                    other = self.bus_owner[match]
                else:
                    continue
                if other is None or other == folder or other not in graph:
                    continue
                counts = graph[folder].setdefault(other, [0, 0, 0, 0])
                counts[('include', 'call', 'bus', 'declare').index(kind)] += 1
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
        if kind == 'declare':
            name, definer = match[:2]
            through = '' if len(match) < 3 else ' through %s' % (
                'a function type' if match[2] == FUNCTION_TYPE else 'the function type %s' % match[2])
            if tree.level[definer] > tree.level[folder]:
                faults.append('%s: declares %s()%s, a function of %s, which lies above %s: ask it through a client '
                              'or listener %s owns' % (where, name, through, definer, folder, folder))
            continue
        if kind == 'unread':
            words, unread = match
            faults.append('%s: includes %s, which the check cannot read as a header (%s): name the header'
                          % (where, 'through the macro %s' % words if MACRO_NAME.fullmatch(words) else words, unread))
            continue
        bracket, header, spelt, through = match
        included = '%s%s%s%s' % (bracket, spelt, '>' if bracket == '<' else '"',
                                 ' through the macro %s' % through if through else '')
        if PLATFORM_HEADERS.search(spelt):
            faults.append('%s: includes %s: only platform/ includes SDL, POSIX or termios headers'
                          % (where, included))
            continue
        if header != spelt:
            owner = tree.owner(header) if header else None
            relative = '..' in spelt.split('/') or spelt.startswith('./')
            faults.append('%s: includes %s by %s, %s: name it from the module folders%s'
                          % (where, included, 'a relative path' if relative else 'a name found beside it',
                             'a header of %s' % owner if owner else 'outside the modules',
                             ' ("%s")' % header if header else ''))
        owner = tree.owner(header) if header else None
        if owner is None or owner == folder:
            continue
        if tree.level[owner] > tree.level[folder]:
            faults.append('%s: includes %s: %s lies above %s in the layer table' % (where, included, owner, folder))
        elif tree.names[owner] not in uses:
            faults.append('%s: includes %s: %s does not declare %s among the modules it uses'
                          % (where, included, folder, tree.names[owner]))
    for provider, places in sorted(upward.items()):
        limit = allowed.get((folder, provider), 0)
        if len(places) > limit:
            for where, accessor in places:
                faults.append('%s: uses %s(), the service of %s, which does not lie above %s: call %s directly '
                              '(%d such uses, %d allowed)'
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


def allowance_faults(tree, limits, measured):
    """The allowance lines' faults: one with no reason above it, one allowing more calls than its
    caller makes; their sum goes into the figures, whose stored maximum holds it."""
    made = {}
    for folder in tree.order:
        for _, _, kind, accessor, _ in tree.uses_of(folder):
            if kind == 'call' and tree.level[tree.provider[accessor]] <= tree.level[folder]:
                pair = (folder, tree.provider[accessor])
                made[pair] = made.get(pair, 0) + 1
    faults = ['layercheck: %s: "%s" reads as no figure and no allowance (a name and its value, or upward-call, '
              'the caller, the answering module and its calls), or repeats one' % (limits.where(n), line)
              for n, line in limits.unread]
    for number, caller, provider, calls, reasoned in limits.allowances:
        where = limits.where(number)
        if not reasoned:
            faults.append('layercheck: %s: upward-call %s %s %d stands under no comment that gives its reason (the '
                          'lines under one share their caller or their answering module): write above it why %s '
                          'still asks %s through its service' % (where, caller, provider, calls, caller, provider))
        uses = made.get((caller, provider), 0)
        if calls > uses:
            faults.append('layercheck: %s: upward-call %s %s allows %d call%s where %s makes %d: %s'
                          % (where, caller, provider, calls, 's' if calls != 1 else '', caller, uses,
                             'lower it to %d' % uses if uses else 'take the line out'))
    if limits.allowances:
        measured['upward-call-allowances'] = sum(a[3] for a in limits.allowances)
        if 'upward-call-allowances' not in limits.figures:
            faults.append('layercheck: %s holds allowances but no upward-call-allowances, the most calls they '
                          'may allow in all' % os.path.basename(limits.path))
    return faults


def report_components(tree, limits, detail):
    figures = limits.figures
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
    faults = allowance_faults(tree, limits, measured)
    if limits.allowances:
        print('layercheck: %d service calls allowed from the answering module\'s layer or above, on %d lines'
              % (measured['upward-call-allowances'], len(limits.allowances)))
    for name, value in measured.items():
        if name in figures and value > figures[name]:
            faults.append('layercheck: %s is %d, above the stored maximum %d: %s'
                          % (name, value, figures[name],
                             'an allowance rose, which only a change of the stored maximum with its reason '
                             'written may make' if name == 'upward-call-allowances'
                             else 'the change ties modules together'))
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
    parser.add_argument('--includes')
    args = parser.parse_args()
    modules = read_table(args.table)
    limits = Limits(args.limits)
    include_dirs = []
    if args.includes:
        try:
            with open(args.includes, encoding='utf-8') as listed:
                include_dirs = [line.strip() for line in listed if line.strip()]
        except OSError as error:
            print('layercheck: cannot read the include directories: %s' % error, file=sys.stderr)
            return 1
    tree = Tree(args.root, modules, [g for g in args.generated if os.path.isdir(g)], include_dirs)
    if args.components:
        faults = report_components(tree, limits, args.detail)
    else:
        if args.all:
            targets = tree.order
        elif args.module in tree.level:
            targets = [args.module]
            tree.one_module = True
        else:
            print('layercheck: %s is not in the layer table' % args.module, file=sys.stderr)
            return 1
        faults = []
        for folder in targets:
            faults += check_module(tree, folder, limits.allowed)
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
