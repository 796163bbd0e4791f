#!/usr/bin/env python3
"""Writes kinemo/_functions.pyi: the raw functions that kinemo._raw makes at import time from the
library's function table, declared with their types for mypy and other type checkers. Run it
whenever the table changes, against a build of the library:

    KINEMO_LIBRARY=build/rel/lib/libkinemo_c.so.0 PYTHONPATH=bindings/python \\
        /usr/bin/python3 bindings/python/tools/make_function_stubs.py

The Python tests check that the file says what this script would write.
"""

from __future__ import annotations

import keyword
import os
import sys
from collections.abc import Iterable

from kinemo import _raw

HEADER = '''\
# The raw functions of kinemo.raw with their types. At run time _raw.py makes them from the function
# table of libkinemo_c.so; this file tells type checkers what they take and give. Written by
# tools/make_function_stubs.py from that table: run it again when the table changes.

from collections.abc import Iterable

from ._raw import Handle, RayHitRecord, ResponseFunction, StrPath
'''

# What a function takes for each type code; handle codes other than the ...OrNone ones must name a
# live object, so None is not offered there (the library would refuse it).
_ARGUMENT_TYPES = {
    "Int": "int",
    "Float": "float",
    "Text": "str",
    "Source": "StrPath",
    "ImageSource": "StrPath",
    "Floats": "Iterable[float]",
    "Response": "ResponseFunction | None",
}
# Out-parameters come back in a tuple, in their order; a query's two lists are two entries.
_OUT_TYPES = {"FloatOut": "float", "IntOut": "int", "QueryOut": "Handle | None, Handle | None",
              "RayHitOut": "RayHitRecord | None", "RayHitsOut": "list[RayHitRecord]"}
_RESULT_TYPES = {"Int": "int", "Float": "float", "Text": "str", "Floats": "list[float]"}

_LINE_WIDTH = 120


def _argument_type(name: str, code: str) -> str:
    if code in _ARGUMENT_TYPES:
        return _ARGUMENT_TYPES[code]
    if code in _raw._HANDLE_CODES:
        return "Handle | None" if code.endswith("OrNone") else "Handle"
    raise ValueError("%s: no Python type for the argument code %s" % (name, code))


def _result_type(name: str, code: str, outs: list[str]) -> str:
    if outs:
        # A function with out-parameters gives them back as a tuple in place of its result.
        return "tuple[%s]" % ", ".join(_OUT_TYPES[out] for out in outs)
    if code in _RESULT_TYPES:
        return _RESULT_TYPES[code]
    if code in _raw._HANDLE_CODES:
        return "Handle | None"  # a new handle, or None when the library has no object to give
    raise ValueError("%s: no Python type for the result code %s" % (name, code))


def declaration(signature: str) -> str:
    """The stub of one function from its line of the table, "kmMassGetX Float Mass:mass"; the
    parameters are positional only, as the functions take them."""
    cname, result, *arguments = signature.split(" ")
    name = cname[2:]
    parameters, outs = [], []
    for argument in arguments:
        code, _, parameter = argument.partition(":")
        if code in _OUT_TYPES:
            outs.append(code)
            continue
        if not parameter.isidentifier() or keyword.iskeyword(parameter):
            raise ValueError("%s: %r cannot name a Python parameter" % (name, parameter))
        parameters.append("%s: %s" % (parameter, _argument_type(name, code)))
    if parameters:
        parameters.append("/")
    returns = _result_type(name, result, outs)
    line = "def %s(%s) -> %s: ..." % (name, ", ".join(parameters), returns)
    if len(line) <= _LINE_WIDTH:
        return line
    return "def %s(\n%s\n) -> %s: ..." % (name, "".join("    %s,\n" % p for p in parameters).rstrip("\n"), returns)


def stub_text(signatures: Iterable[str]) -> str:
    """The whole of _functions.pyi for the table's lines, in the table's order."""
    return HEADER + "\n" + "".join(declaration(signature) + "\n" for signature in signatures)


def library_signatures() -> list[str]:
    """The lines of the function table of the library that kinemo loaded."""
    library = _raw.library
    return [library.kmFunctionSignature(i).decode() for i in range(library.kmFunctionCount())]


def main() -> int:
    path = os.path.join(os.path.dirname(os.path.abspath(_raw.__file__)), "_functions.pyi")
    with open(path, "w", encoding="utf-8") as out:
        out.write(stub_text(library_signatures()))
    print("wrote", path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
