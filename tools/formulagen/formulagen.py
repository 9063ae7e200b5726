#!/usr/bin/env python3
"""Checks the report formula table (assets/reports/formulas.tsv) and generates its C++ rows.

Each row: name, family, quantity, lookup, validity, value, kind (tab-separated); the table's
comment says what the fields hold. The check: the names are unique and plain; the value formulas
come first (--values of them), then the tolerance field formulas, every family of FIELD_FAMILIES
with every quantity of FIELD_QUANTITIES in that order, each quantity with one lookup in all its
families; every token is known. The output defines the rows, the handler of each (a small
template entry) and registerReportFormulas, which registers them in the table's order.
"""
import argparse
import os
import re
import sys

# The generators' shared file writing, one folder up.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from genfiles import fail, table_rows, write_if_changed  # noqa: E402

FAMILIES = {
    "caption": "kCaption", "axis": "kAxis", "distance": "kDistance", "value": "kValue", "ref": "kRef",
    "pm": "kPlusMinus", "blank": "kBlank",
}
FIELD_FAMILIES = ["GTF_name", "GTF_coef", "GTF_act", "GTF_nom", "GTF_minus", "GTF_plus", "GTF_dev"]
FIELD_QUANTITIES = ["x", "y", "z", "xdist", "ydist", "zdist", "ldist", "length", "width", "angle", "rad", "dia",
                    "tp", "mmc", "lmc", "runout", "concen", "para", "perp", "form"]
CAPTIONS = {"pass": "kPass", "type": "kType", "id": "kId", "id0": "kId0", "id2": "kId2", "label": "kLabel",
            "units": "kUnits", "angles": "kAngles", "blank": "kBlank"}
BLANKS = {"valid": "kValid", "tol": "kTolerance", "never": "kNever"}
LOOKUPS = {
    "-": "kNone", "positionX": "kPositionX", "positionY": "kPositionY", "positionZ": "kPositionZ",
    "bidirX": "kBidirX", "bidirY": "kBidirY", "bidirZ": "kBidirZ", "truePosition": "kTruePosition", "mmc": "kMmc",
    "lmc": "kLmc", "distX": "kDistX", "distY": "kDistY", "distZ": "kDistZ", "distL": "kDistL", "angle": "kAngle",
    "length": "kLength", "width": "kWidth", "radius": "kRadius", "diameter": "kDiameter", "runout": "kRunout",
    "concentricity": "kConcentricity", "parallelism": "kParallelism", "perpendicularity": "kPerpendicularity",
    "angularity": "kAngularity", "form": "kForm",
}
VALIDITIES = {
    "-": "kBody", "always": "kAlways", "lookup": "kLookup", "position": "kPosition", "polar": "kPolar",
    "lookup|distance": "kLookupOrDistance", "lookup|slotrect": "kLookupOrSlotRect",
    "lookup|radius": "kLookupOrRadius", "lookup|diameter": "kLookupOrDiameter", "lookup|round": "kLookupOrRound",
    "lookup|form": "kLookupOrForm", "lookup|angle": "kLookupOrAngle",
}
KINDS = {"10": "kLength", "14": "kText", "16": "kLineAngleSigned", "3": "kAngle3", "angle": "kAngle"}
TURNS = {"x": 0, "y": 1, "z": 2, "xdist": 3, "ydist": 4, "zdist": 5}
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
# A field of a tolerance's values record, a member of a member at most (x.nominal, bonus).
FIELD = rf"{IDENT}(?:\.{IDENT})?"


def tol_field(path):
    """The reader of one field of the values record, as a function the table holds."""
    return "[](const TolValues& v) { return v.%s; }" % path


def op(path, number, text, ref=False):
    """The C++ initializer of one operation, or None for no operation."""
    null = "nullptr"
    form = None
    parts = [null] * 5  # tol, tol2, feature, feature2, text
    m = None
    if text == "-":
        return None
    if text == "0":
        form = "kZero"
    elif text == "turned":
        form = "kTurned"
    elif ref and (m := re.fullmatch(rf"TolValues::({FIELD})", text)):
        form, parts[4] = "kText", tol_field(m[1])
    elif (m := re.fullmatch(rf"TolValues::({FIELD})\+TolValues::({FIELD})", text)):
        form, parts[0], parts[1] = "kTolSum", tol_field(m[1]), tol_field(m[2])
    elif (m := re.fullmatch(rf"TolValues::({FIELD})", text)):
        form, parts[0] = "kTol", tol_field(m[1])
    elif (m := re.fullmatch(rf"FeatureValues::({IDENT})/FeatureValues::({IDENT})", text)):
        form, parts[2], parts[3] = "kPlaneOrFeature", f"&FeatureValues::{m[1]}", f"&FeatureValues::{m[2]}"
    elif (m := re.fullmatch(rf"(2\*|2pi-)?FeatureValues::({IDENT})", text)):
        form = {"2*": "kTwiceFeature", "2pi-": "kFullTurnMinus", None: "kFeature"}[m[1]]
        parts[2] = f"&FeatureValues::{m[2]}"
    else:
        fail(path, number, f"unknown value operation {text!r}")
    return "{OpForm::%s, %s}" % (form, ", ".join(parts))


def read(path):
    rows = []
    names = set()
    for number, fields in table_rows(path):
        if len(fields) != 7:
            fail(path, number, "expected name, family, quantity, lookup, validity, value and kind")
        name, family, quantity, lookup, validity, value, kind = fields
        if not re.fullmatch(r"[A-Za-z0-9_]+", name):
            fail(path, number, f"bad name {name!r}")
        if name in names:
            fail(path, number, f"{name} registered twice")
        names.add(name)
        if family not in FAMILIES and family not in FIELD_FAMILIES:
            fail(path, number, f"unknown family {family!r}")
        if lookup not in LOOKUPS:
            fail(path, number, f"unknown lookup {lookup!r}")
        needs_z = validity.startswith("z:")
        base_validity = validity[2:] if needs_z else validity
        if base_validity not in VALIDITIES:
            fail(path, number, f"unknown validity {validity!r}")
        if kind not in KINDS:
            fail(path, number, f"unknown kind {kind!r}")
        rows.append(dict(number=number, name=name, family=family, quantity=quantity, lookup=lookup,
                         validity=base_validity, needs_z=needs_z, value=value, kind=kind))
    return rows


def check_fields(path, fields):
    expected = [(f, q) for f in FIELD_FAMILIES for q in FIELD_QUANTITIES]
    if len(fields) != len(expected):
        sys.exit(f"{path}: {len(fields)} tolerance field formulas, expected {len(expected)}")
    lookups = {}
    for row, (family, quantity) in zip(fields, expected):
        if (row["family"], row["quantity"]) != (family, quantity) or row["name"] != family + quantity:
            fail(path, row["number"], f"expected {family}{quantity} (family {family}, quantity {quantity})")
        if lookups.setdefault(quantity, row["lookup"]) != row["lookup"]:
            fail(path, row["number"], f"quantity {quantity} has another lookup in an earlier family")
        if row["lookup"] == "-" or row["validity"] != "lookup":
            fail(path, row["number"], "a tolerance field formula is valid by its lookup")


def generate(path, rows):
    ops = ["{OpForm::kNone, nullptr, nullptr, nullptr, nullptr, nullptr}"]
    index = {}

    def op_index(number, text, ref=False):
        init = op(path, number, text, ref)
        if init is None:
            return 0
        if init not in index:
            index[init] = len(ops)
            ops.append(init)
        return index[init]

    out_rows = []
    for row in rows:
        family, value, number = row["family"], row["value"], row["number"]
        detail = "0"
        key = "nullptr"
        row_ops = [0, 0, 0, 0]
        if family in ("caption", "GTF_name"):
            if value not in CAPTIONS:
                fail(path, number, f"unknown caption {value!r}")
            detail = f"uint8_t(Caption::{CAPTIONS[value]})"
            shape = "kCaption"
        elif family == "blank":
            if value not in BLANKS:
                fail(path, number, f"unknown blank rule {value!r}")
            detail = f"uint8_t(BlankWhen::{BLANKS[value]})"
            shape = "kBlank"
        elif family == "GTF_coef":
            if not re.fullmatch(r"TolCoef[A-Za-z]+", value):
                fail(path, number, f"bad identifier key {value!r}")
            key = f'"{value}"'
            shape = "kCoef"
        elif family == "pm":
            parts = value.split(" ")
            if len(parts) != 4 or "-" in parts:
                fail(path, number, "plus/minus needs upper, lower, actual and nominal")
            row_ops = [op_index(number, p) for p in parts]
            shape = "kPlusMinus"
        elif family in ("axis", "distance"):
            if value != "-" or row["quantity"] not in TURNS:
                fail(path, number, "an axis or distance component names its axis by the quantity, no value")
            shape = FAMILIES[family]
        else:
            row_ops[0] = op_index(number, value, ref=family == "ref")
            if family == "ref" and row_ops[0] == 0:
                fail(path, number, "a reference formula needs its text operation")
            shape = FAMILIES.get(family, "kValue")
        if value == "turned" and row["quantity"] not in ("x", "y", "z"):
            fail(path, number, "only x, y and z are turned")
        turn = TURNS.get(row["quantity"], -1)
        out_rows.append('    {"%s", Family::%s, Lookup::%s, Validity::%s, %s, Kind::%s, %d, %s, {%s}, %s},' % (
            row["name"], shape, LOOKUPS[row["lookup"]], VALIDITIES[row["validity"]],
            "true" if row["needs_z"] else "false", KINDS[row["kind"]], turn, detail,
            ", ".join(str(i) for i in row_ops), key))
    if len(ops) > 255:
        sys.exit(f"{path}: more than 255 distinct operations")
    text = [
        "// Generated by tools/formulagen/formulagen.py from assets/reports/formulas.tsv; do not edit.",
        '#include "features/core/Feature.h"',
        '#include "module/CommandBus.h"',
        '#include "reports/FormulaTable.h"',
        '#include "reports/ReportFormula.h"',
        '#include "tolerances/core/TolValues.h"',
        "",
        "#include <cstdint>",
        "",
        "namespace reportformula {",
        "",
        "// clang-format off",
        "const FormulaOp kFormulaOps[] = {",
    ]
    text += [f"    {o}," for o in ops]
    text += ["};", "", f"const FormulaRow kFormulaRows[{len(rows)}] = {{"]
    text += out_rows
    text += [
        "};",
        "// clang-format on",
        f"const uint32_t kFormulaRowCount = {len(rows)};",
        "",
        "namespace {",
        "",
        "template <uint32_t N>",
        "int32_t entry(ParamList& input, ParamList& output, ParamList&)",
        "{",
        "    return runFormulaRow(kFormulaRows[N], input, output);",
        "}",
        "",
        "// One entry a row, listed: an expansion over all rows would pass a compiler's nesting limit.",
        "// clang-format off",
        f"const CommandHandler kEntries[{len(rows)}] = {{",
    ]
    text += [f"    &entry<{i}>," for i in range(len(rows))]
    text += [
        "};",
        "// clang-format on",
        "",
        "}  // namespace",
        "",
        "}  // namespace reportformula",
        "",
        "void registerReportFormulas()",
        "{",
        "    for (uint32_t i = 0; i < reportformula::kFormulaRowCount; ++i)",
        "        CMD_RegisterFormula(reportformula::kFormulaRows[i].name, reportformula::kEntries[i]);",
        "}",
        "",
    ]
    return "\n".join(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--table", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--values", type=int, required=True, help="the value formulas before the field formulas")
    parser.add_argument("--fields", type=int, required=True, help="the tolerance field formulas")
    args = parser.parse_args()
    rows = read(args.table)
    values = [r for r in rows if not r["family"].startswith("GTF_")]
    fields = rows[len(values):]
    if rows[:len(values)] != values:
        sys.exit(f"{args.table}: the tolerance field formulas must follow the value formulas")
    if len(values) != args.values:
        sys.exit(f"{args.table}: {len(values)} value formulas, expected {args.values}")
    if len(fields) != args.fields:
        sys.exit(f"{args.table}: {len(fields)} tolerance field formulas, expected {args.fields}")
    check_fields(args.table, fields)
    text = generate(args.table, rows)
    write_if_changed(args.out, text)


if __name__ == "__main__":
    main()
