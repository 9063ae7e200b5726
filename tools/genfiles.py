"""What the build's generators share."""

import sys


def write_if_changed(path, text):
    """Writes text to path unless the file holds it already, so that a generator run that changes
    nothing rebuilds nothing."""
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def fail(path, line, text):
    """Ends the generator, naming the table's file and line as a compiler names an error."""
    sys.exit(f"{path}:{line}: {text}")


def table_rows(path):
    """The line number and the tab-separated fields of each row of a table; blank lines and
    comments (#) are not rows."""
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            yield number, line.split("\t")
