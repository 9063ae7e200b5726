"""Every test carries a label that a tree scripts/test runs: ctest there selects the tests by the
TARVO_TEST_LABELS of the tree's preset (CMakePresets.json), so a test with no such label is never
run. The tests are those a tree registers with TARVO_TEST_LABELS empty (all of them), configured
in a folder of its own, or those of a listing (ctest --show-only=json-v1) given.

    testlabels.py --presets CMakePresets.json --runs PRESET... (--source DIR --work DIR | --listing FILE)

Names each test whose labels no preset run holds; status 1 when there is one.
"""
import argparse
import json
import os
import subprocess
import sys


def preset_labels(path, runs):
    with open(path) as f:
        presets = {p["name"]: p for p in json.load(f)["configurePresets"]}

    def labels(name, seen=()):
        preset = presets.get(name)
        if preset is None or name in seen:
            return None
        value = preset.get("cacheVariables", {}).get("TARVO_TEST_LABELS")
        if value is not None:
            return value
        for parent in ([preset["inherits"]] if isinstance(preset.get("inherits"), str) else preset.get("inherits", [])):
            found = labels(parent, seen + (name,))
            if found is not None:
                return found
        return None

    run = set()
    for name in runs:
        value = labels(name)
        if value is None:
            sys.exit("preset %s names no TARVO_TEST_LABELS" % name)
        run.update(label for label in value.split(";") if label)
    return run


def listing(args):
    if args.listing:
        with open(args.listing) as f:
            return json.load(f)
    os.makedirs(args.work, exist_ok=True)
    configure = subprocess.run(["cmake", "-S", args.source, "-B", args.work, "-G", "Ninja", "-DTARVO_TEST_LABELS=",
                                "-DTARVO_BENCH=ON"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if configure.returncode != 0:
        sys.exit("the tree of all tests does not configure:\n" + configure.stdout[-3000:])
    shown = subprocess.run(["ctest", "--test-dir", args.work, "--show-only=json-v1"], stdout=subprocess.PIPE, text=True)
    if shown.returncode != 0:
        sys.exit("ctest lists no tests")
    return json.loads(shown.stdout)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--presets", required=True)
    parser.add_argument("--runs", nargs="+", required=True)
    parser.add_argument("--source")
    parser.add_argument("--work")
    parser.add_argument("--listing")
    args = parser.parse_args()
    if not args.listing and not (args.source and args.work):
        parser.error("--listing, or --source and --work")
    run = preset_labels(args.presets, args.runs)
    tests = listing(args)["tests"]
    unrun = []
    for test in tests:
        labels = []
        for prop in test.get("properties", []):
            if prop["name"] == "LABELS":
                labels = prop["value"]
        if not set(labels) & run:
            unrun.append((test["name"], labels))
    for name, labels in unrun:
        print("%s: its labels %s are in no TARVO_TEST_LABELS of %s" % (name, labels or "(none)", ", ".join(args.runs)))
    if not unrun:
        print("%d tests, each with a label that %s run" % (len(tests), ", ".join(args.runs)))
    return 1 if unrun else 0


if __name__ == "__main__":
    sys.exit(main())
