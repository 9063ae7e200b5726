"""The README's soak command as a user types it at the top of a source tree, for a short while: its
line read from README.md (the environment's assignments, then the program and its arguments), the
minutes shortened and nothing else changed, run in a copy of the source root (links to its
folders) whose build folder the README names is the tree under test, so that every relative path
in it resolves as it does for the user.

    readme_soak.py MINUTES    (TARVO_BIN_DIR: the tree under test's programs)
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

SOURCE = os.path.abspath(os.environ.get("TARVO_SOURCE_DIR") or
                         os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSIGNMENT = re.compile(r"^([A-Z_][A-Z0-9_]*)=(.*)$")


def readme_command():
    """The README's one line that runs bench/soak.py: (assignments, words)."""
    with open(os.path.join(SOURCE, "README.md")) as f:
        lines = [line.strip() for line in f if "bench/soak.py" in line and ASSIGNMENT.match(line.strip().split()[0])]
    if len(lines) != 1:
        raise SystemExit("FAILED: README.md has %d command lines that run bench/soak.py, not one: %s" % (len(lines), lines))
    words = shlex.split(lines[0])
    assignments = {}
    while words and ASSIGNMENT.match(words[0]):
        name, value = ASSIGNMENT.match(words.pop(0)).groups()
        assignments[name] = value
    print("the README's command: %s" % lines[0], flush=True)
    return assignments, words


def main():
    minutes = sys.argv[1] if len(sys.argv) > 1 else "0.5"
    tree_bin = os.path.abspath(os.environ["TARVO_BIN_DIR"])
    assignments, words = readme_command()
    script = next((i for i, w in enumerate(words) if w.endswith("soak.py")), None)
    if script is None or "TARVO_BIN_DIR" not in assignments or os.path.isabs(assignments["TARVO_BIN_DIR"]):
        raise SystemExit("FAILED: the README's command is not a relative TARVO_BIN_DIR and bench/soak.py: %s" % words)
    words[script + 1:script + 2] = [minutes]  # the minutes: the one change
    scratch = os.path.join(os.path.abspath(os.environ.get("TARVO_ACCEPTANCE_DIR") or "/tmp"), "readme_soak")
    shutil.rmtree(scratch, ignore_errors=True)
    root = os.path.join(scratch, "source")
    os.makedirs(root)
    for name in os.listdir(SOURCE):
        if name not in ("build", ".git"):
            os.symlink(os.path.join(SOURCE, name), os.path.join(root, name))
    programs = os.path.join(root, assignments["TARVO_BIN_DIR"])
    os.makedirs(os.path.dirname(programs), exist_ok=True)
    os.symlink(tree_bin, programs)
    # A user's shell: no folders of the test's, the README's assignments, the soak's files kept
    # beside the copy (a relative folder too).
    env = {k: v for k, v in os.environ.items() if k not in ("TARVO_BIN_DIR", "TARVO_SOURCE_DIR")}
    env.update(assignments)
    env["TARVO_ACCEPTANCE_DIR"] = os.path.join("..", "files")
    print("run in %s: %s" % (root, " ".join(["%s=%s" % kv for kv in assignments.items()] + words)), flush=True)
    status = subprocess.run(words, cwd=root, env=env).returncode
    print("== passed" if status == 0 else "== the README's command ended with status %d; its files: %s" % (
        status, os.path.join(scratch, "files")), flush=True)
    if status == 0:
        shutil.rmtree(scratch, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
