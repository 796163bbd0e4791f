#!/usr/bin/python3
"""Writes the table functions of the C interface into physics/flat/kinemo_c.h.

flat_table.h lists every flat function once, one line each, with a trailing `// comment` saying
what it does. This script turns each line into a plain C prototype under a km prefix, preceded by
its comment and grouped under the table's section headings, and puts them between the two marker
lines of kinemo_c.h; the rest of the header is written by hand and left as it is.

    /usr/bin/python3 scripts/gen_c_header.py           rewrites the header when it is stale
    /usr/bin/python3 scripts/gen_c_header.py --check   exits 1 when the header is stale

--table and --header name other files (the defaults are the ones of this source tree).
"""

import argparse
import difflib
import os
import re
import sys

BEGIN_MARKER = "/* --- generated from flat_table.h by scripts/gen_c_header.py: do not edit --- */"
END_MARKER = "/* --- end of the generated functions --- */"

# The C parameters of each argument type code; {n} is the argument's name.
PARAMS = {
    "Int": "int32_t {n}",
    "Float": "float {n}",
    "Text": "const char* {n}",
    "Source": "const char* {n}",
    "ImageSource": "const char* {n}",
    "Floats": "const float* {n}, int32_t {n}Count",
    "FloatOut": "float* {n}",
    "IntOut": "int32_t* {n}",
    "Response": "kmZoneResponse {n}, void* {n}Context",
    "World": "kmWorld {n}",
    "Mass": "kmMass {n}",
    "MassOrNone": "kmMass {n}",
    "Constraint": "kmConstraint {n}",
    "ConstraintOrNone": "kmConstraint {n}",
    "Body": "kmBody {n}",
    "AdvBody": "kmAdvBody {n}",
    "Rig": "kmRig {n}",
    "Zone": "kmZone {n}",
    "ColEvent": "kmColEvent {n}",
    "Image": "kmImage {n}",
    "ImageOrNone": "kmImage {n}",
    "Object": "kmHandle {n}",
    "ObjectOrNone": "kmHandle {n}",
    "QueryOut": "kmList* {n}Masses, kmList* {n}Zones",
    "RayHitOut": "kmRayHit* {n}",
    "RayHitsOut": "kmRayHit* {n}, int32_t {n}Capacity",
}

# The C result type of each result type code, and the parameters it adds after the arguments.
RESULTS = {
    "Int": ("int32_t", ""),
    "Float": ("float", ""),
    "Text": ("const char*", ""),
    "Floats": ("int32_t", "float* out, int32_t capacity"),
    "World": ("kmWorld", ""),
    "Mass": ("kmMass", ""),
    "Constraint": ("kmConstraint", ""),
    "Body": ("kmBody", ""),
    "AdvBody": ("kmAdvBody", ""),
    "Rig": ("kmRig", ""),
    "Zone": ("kmZone", ""),
    "ColEvent": ("kmColEvent", ""),
    "Image": ("kmImage", ""),
    "EventList": ("kmList", ""),
    "ConstraintList": ("kmList", ""),
}

# Where each line kind of flat_macros.h keeps the name parts, the result and the arguments.
KINDS = {
    "KM_MEMBER": {"arity": 4, "name": (0, 1), "ret": 2, "args": 3},
    "KM_MEMBER_FIXED": {"arity": 5, "name": (0, 1), "ret": 2, "args": 3},
    "KM_CLASS": {"arity": 4, "name": (0, 1), "ret": 2, "args": 3},
    "KM_CLASS_FIXED": {"arity": 5, "name": (0, 1), "ret": 2, "args": 3},
    "KM_CLASS_AS": {"arity": 6, "name": (0, 1), "ret": 4, "args": 5},
    "KM_CONSTRUCT": {"arity": 3, "name": (0, 1), "ret": 2, "args": None},
}

HEADING = re.compile(r"^/\* --- (.*?) -+ \*/$")
FUNCTION = re.compile(r"^(KM_[A-Z_]+)\((.*?)\)\s*(?://\s*(.*))?$")
LINE_WIDTH = 100


class TableError(Exception):
    pass


def split_top_level(text):
    """Splits at the commas outside parentheses: "a, (b, c), d" gives ["a", "(b, c)", "d"]."""
    parts, depth, current = [], 0, ""
    for ch in text:
        if ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
            if depth < 0:
                raise ValueError("unbalanced parentheses")
        if ch == "," and depth == 0:
            parts.append(current.strip())
            current = ""
        else:
            current += ch
    if depth != 0:
        raise ValueError("unbalanced parentheses")
    parts.append(current.strip())
    return parts


def c_prototype(name, ret, args):
    if ret not in RESULTS:
        raise ValueError(f"unknown result type code {ret!r}")
    result, extra = RESULTS[ret]
    params = []
    if args:
        if not (args.startswith("(") and args.endswith(")")):
            raise ValueError(f"the arguments {args!r} are not a parenthesised list")
        inner = args[1:-1].strip()
        items = split_top_level(inner) if inner else []
        if len(items) % 2:
            raise ValueError("the arguments are not (type code, name) pairs")
        for code, arg in zip(items[0::2], items[1::2]):
            if code not in PARAMS:
                raise ValueError(f"unknown argument type code {code!r}")
            if not re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*", arg):
                raise ValueError(f"{arg!r} is not an argument name")
            params.append(PARAMS[code].format(n=arg))
    if extra:
        params.append(extra)
    return f"KM_API {result} km{name}({', '.join(params) or 'void'});"


def parse_table(text, path="flat_table.h"):
    """The table as a list of ("heading", title) and ("function", prototype, comment) entries."""
    entries, in_comment = [], False
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.strip()
        where = f"{path}:{number}"
        if in_comment:
            in_comment = "*/" not in line
            continue
        if not line:
            continue
        heading = HEADING.match(line)
        if heading:
            entries.append(("heading", heading.group(1)))
            continue
        if line.startswith("/*"):
            in_comment = "*/" not in line
            continue
        match = FUNCTION.match(line)
        if not match or match.group(1) not in KINDS:
            raise TableError(f"{where}: not a table line: {line}")
        kind = KINDS[match.group(1)]
        comment = (match.group(3) or "").strip()
        try:
            fields = split_top_level(match.group(2))
            if len(fields) != kind["arity"]:
                raise ValueError(f"{match.group(1)} takes {kind['arity']} fields, not {len(fields)}")
            name = "".join(fields[i] for i in kind["name"])
            args = fields[kind["args"]] if kind["args"] is not None else ""
            prototype = c_prototype(name, fields[kind["ret"]], args)
        except ValueError as error:
            raise TableError(f"{where}: {error}") from None
        if not comment:
            raise TableError(f"{where}: km{name} has no comment (a trailing // saying what it does)")
        if "*/" in comment:
            raise TableError(f"{where}: the comment of km{name} holds */, which would end it in C")
        if not comment.isascii():
            raise TableError(f"{where}: the comment of km{name} is not plain ASCII, as the C header stays")
        entries.append(("function", prototype, comment))
    if in_comment:
        raise TableError(f"{path}: a comment is not closed")
    return entries


def wrap_comment(comment):
    """The comment as a C block comment within LINE_WIDTH columns."""
    words, lines, current = comment.split(), [], "/*"
    for word in words:
        if len(current) + 1 + len(word) > LINE_WIDTH - 3 and current not in ("/*", " *"):
            lines.append(current)
            current = " *"
        current += " " + word
    lines.append(current + " */")
    return lines


def generated_block(entries):
    out = []
    for entry in entries:
        if entry[0] == "heading":
            if out:
                out.append("")
            title = f"/* --- {entry[1]} "
            out.append(title + "-" * max(3, LINE_WIDTH - len(title) - 3) + " */")
            out.append("")
        else:
            if out and out[-1]:
                out.append("")
            out.extend(wrap_comment(entry[2]))
            out.append(entry[1])
    return out


def render_header(header, entries, path="kinemo_c.h"):
    lines = header.split("\n")
    if lines.count(BEGIN_MARKER) != 1 or lines.count(END_MARKER) != 1:
        raise TableError(f"{path}: needs each marker line exactly once:\n  {BEGIN_MARKER}\n  {END_MARKER}")
    begin, end = lines.index(BEGIN_MARKER), lines.index(END_MARKER)
    if end < begin:
        raise TableError(f"{path}: the end marker comes before the begin marker")
    return "\n".join(lines[: begin + 1] + [""] + generated_block(entries) + [""] + lines[end:])


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when the header is stale, changing nothing")
    parser.add_argument("--table", default=os.path.join(root, "physics/flat/flat_table.h"))
    parser.add_argument("--header", default=os.path.join(root, "physics/flat/kinemo_c.h"))
    options = parser.parse_args(argv)

    try:
        with open(options.table, encoding="utf-8") as f:
            entries = parse_table(f.read(), options.table)
        with open(options.header, encoding="utf-8", newline="") as f:
            header = f.read()
        wanted = render_header(header, entries, options.header)
    except (OSError, TableError) as error:
        print(f"gen_c_header.py: {error}", file=sys.stderr)
        return 2

    if wanted == header:
        return 0
    if options.check:
        diff = difflib.unified_diff(header.splitlines(), wanted.splitlines(), options.header,
                                    "generated from " + options.table, lineterm="", n=1)
        print(f"{options.header} is stale: its functions do not match {options.table}.\n"
              f"Run /usr/bin/python3 scripts/gen_c_header.py to write them. The difference:", file=sys.stderr)
        for number, line in enumerate(diff):
            if number == 40:
                print("...", file=sys.stderr)
                break
            print(line, file=sys.stderr)
        return 1
    with open(options.header, "w", encoding="utf-8", newline="") as f:
        f.write(wanted)
    print(f"wrote {sum(e[0] == 'function' for e in entries)} functions into {options.header}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
