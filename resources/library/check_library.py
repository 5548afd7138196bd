#!/usr/bin/env python3
"""Checks the stock Library (library.json beside this file) against the catalogue's rules.

The file: {"version": 1, "equations": [entry, ...]}, each entry
    {"subject": "Mechanics", "name": "...", "equation": "...",
     "variables": ["v = speed: m/s", ...], "description": "...", "check": {"v": 3, ...}}
where the variables field as stored in the catalogue is the lines joined with CR LF, and
"check" gives every variable a value (in the unit of its definition) that makes the
equation hold.

A development aid, standard library only:

    python3 resources/library/check_library.py [path/to/library.json]

For every entry it checks:
  * the keys, the subject and the fields' sizes as stored: name <= 50, equation <= 50,
    variables <= 80 (lines joined with CR LF, so each break counts 2), description <= 30
    bytes in Windows-1252 (a character the code page cannot hold is an error);
  * each definition line is "name = meaning: unit" or "name = meaning" (no unit), the unit
    is a product/quotient of known SI symbols (and, when libudunits2 is installed, UDUNITS-2
    parses it as the same kind of unit), and the meaning holds nothing a reader could take
    for a unit ("(", ")", ":" or " in ");
  * the equation reads with the syntax Solve reads (numbers, + - * / ^ ( ), implicit
    multiplication, the characters · × ÷ ² ³, the functions sqrt exp ln log sin cos tan asin
    acos atan abs, the constants pi and e), with no implicit product after a "/" in the same
    term ("1/2 m v^2" is refused as ambiguous);
  * the equation's variables are exactly the defined names, and none is a function or
    constant name (nor one in other letter case, such as "Log" or "PI");
  * the units are consistent: both sides, every sum and every function argument agree in
    dimension when each variable carries the unit of its definition;
  * the "check" values (one per variable, nonzero, in the units of the definitions) make the
    two sides equal within 1e-12 relative;
  * every variable can be solved from the others: the equation changes sign across its check
    value, and a bracketing search from there gives the value back within 1e-9 relative.

It prints the number of entries per subject and exits with 1 if anything is wrong.
"""

import json
import math
import re
import sys
from fractions import Fraction
from pathlib import Path

SUBJECTS = [
    "Mechanics", "Energy and work", "Fluids", "Heat and gases", "Waves and sound", "Optics",
    "Electricity", "Magnetism", "Circuits", "Geometry", "Finance", "Chemistry",
]
KEYS = ["subject", "name", "equation", "variables", "description", "check"]
LIMITS = {"name": 50, "equation": 50, "variables": 80, "description": 30}
FUNCTIONS = {"sqrt", "exp", "ln", "log", "sin", "cos", "tan", "asin", "acos", "atan", "abs"}
CONSTANTS = {"pi": math.pi, "e": math.e}
NAME_RE = re.compile(r"[A-Za-z_\u00b5][A-Za-z0-9_]*")
NUMBER_RE = re.compile(r"(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?")
DEFINITION_RE = re.compile(r"^([A-Za-z_\u00b5][A-Za-z0-9_]*) = ([^:]+?)(?:: (.+))?$")
EQUALITY_TOLERANCE = 1e-12
SOLVE_TOLERANCE = 1e-9


class Problem(Exception):
    pass


# --- units -----------------------------------------------------------------------------------
# Dimensions over the SI base units (m, kg, s, A, K, mol, cd). Scales are not needed: when both
# sides, every sum and every function argument agree in dimension and the numbers written in
# the equation are pure, the equation holds in any units (L and g as well as m^3 and kg).
BASE = ("m", "kg", "s", "A", "K", "mol", "cd")


def dim(**powers):
    return tuple(Fraction(powers.get(b, 0)) for b in BASE)


DIMENSIONLESS = dim()
UNITS = {
    "m": dim(m=1), "kg": dim(kg=1), "g": dim(kg=1), "s": dim(s=1), "A": dim(A=1), "K": dim(K=1),
    "mol": dim(mol=1), "cd": dim(cd=1), "L": dim(m=3),
    "N": dim(kg=1, m=1, s=-2), "J": dim(kg=1, m=2, s=-2), "W": dim(kg=1, m=2, s=-3),
    "Pa": dim(kg=1, m=-1, s=-2), "Hz": dim(s=-1), "C": dim(A=1, s=1),
    "V": dim(kg=1, m=2, s=-3, A=-1), "ohm": dim(kg=1, m=2, s=-3, A=-2),
    "S": dim(kg=-1, m=-2, s=3, A=2), "F": dim(kg=-1, m=-2, s=4, A=2),
    "H": dim(kg=1, m=2, s=-2, A=-2), "T": dim(kg=1, s=-2, A=-1), "Wb": dim(kg=1, m=2, s=-2, A=-1),
    "rad": DIMENSIONLESS, "sr": DIMENSIONLESS, "lm": dim(cd=1), "lx": dim(cd=1, m=-2),
}


def dim_mul(a, b):
    return tuple(x + y for x, y in zip(a, b))


def dim_pow(a, p):
    return tuple(x * p for x in a)


def dim_text(d):
    parts = [f"{b}^{p}" if p != 1 else b for b, p in zip(BASE, d) if p]
    return " ".join(parts) or "1"


def parse_unit(text):
    """A unit as UDUNITS-2 writes them: symbols and '1' multiplied by spaces, divided by '/',
    grouped by parentheses, raised by '^' to an integer."""
    tokens = re.findall(r"[A-Za-z]+|\d+|[-^/()]| +", text)
    if "".join(tokens) != text:
        raise Problem(f"unit '{text}' holds a character a unit cannot")
    pos = 0

    def peek():
        return tokens[pos] if pos < len(tokens) else None

    def take(expected=None):
        nonlocal pos
        t = peek()
        if t is None or (expected is not None and t != expected):
            raise Problem(f"unit '{text}' cannot be read")
        pos += 1
        return t

    def factor():
        t = take()
        if t == "(":
            d = quotient()
            take(")")
        elif t == "1":
            d = DIMENSIONLESS
        elif t in UNITS:
            d = UNITS[t]
        else:
            raise Problem(f"unit '{text}': '{t}' is not a unit symbol of the list")
        if peek() == "^":
            take()
            sign = -1 if peek() == "-" else 1
            if sign < 0:
                take()
            p = take()
            if not p.isdigit():
                raise Problem(f"unit '{text}' has a bad exponent")
            d = dim_pow(d, sign * int(p))
        return d

    def product():
        d = factor()
        while peek() is not None and peek().isspace():
            take()
            d = dim_mul(d, factor())
        return d

    def quotient():
        d = product()
        while peek() == "/":
            take()
            d = dim_mul(d, dim_pow(product(), -1))
        return d

    d = quotient()
    if pos != len(tokens):
        raise Problem(f"unit '{text}' cannot be read to its end")
    return d


class Udunits:
    """The unit library Solve uses, through ctypes when it is installed (libudunits2-0): each
    unit must parse and be convertible to the SI dimension the checker gives it."""

    def __init__(self):
        import ctypes
        import ctypes.util
        self.ctypes = ctypes
        lib = ctypes.CDLL(ctypes.util.find_library("udunits2") or "libudunits2.so.0")
        lib.ut_read_xml.restype = ctypes.c_void_p
        lib.ut_read_xml.argtypes = [ctypes.c_char_p]
        lib.ut_parse.restype = ctypes.c_void_p
        lib.ut_parse.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        lib.ut_are_convertible.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        lib.ut_free.argtypes = [ctypes.c_void_p]
        lib.ut_set_error_message_handler.restype = ctypes.c_void_p
        lib.ut_set_error_message_handler.argtypes = [ctypes.c_void_p]
        lib.ut_set_error_message_handler(ctypes.cast(lib.ut_ignore, ctypes.c_void_p))
        self.lib = lib
        self.system = lib.ut_read_xml(None)
        if not self.system:
            raise OSError("the UDUNITS-2 database cannot be read")

    def check(self, unit, d):
        si = " ".join(f"{b}^{float(p):g}" for b, p in zip(BASE, d) if p) or "1"
        parsed = self.lib.ut_parse(self.system, unit.encode("utf-8"), 2)  # UT_UTF8
        if not parsed:
            raise Problem(f"UDUNITS-2 cannot parse the unit '{unit}'")
        reference = self.lib.ut_parse(self.system, si.encode("ascii"), 2)
        try:
            if not reference or not self.lib.ut_are_convertible(parsed, reference):
                raise Problem(f"UDUNITS-2 reads '{unit}' as another kind than {si}")
        finally:
            self.lib.ut_free(parsed)
            if reference:
                self.lib.ut_free(reference)


UDUNITS = None


# --- the equation reader ---------------------------------------------------------------------
OPERATORS = {"+": "+", "-": "-", "*": "*", "/": "/", "^": "^", "(": "(", ")": ")", "=": "=",
             "\u00b7": "*", "\u00d7": "*", "\u00f7": "/", "\u00b2": "2", "\u00b3": "3"}


def tokenize(text):
    tokens = []
    i = 0
    while i < len(text):
        c = text[i]
        if c == " ":
            i += 1
            continue
        m = NUMBER_RE.match(text, i)
        if m:
            tokens.append(("num", float(m.group()), i))
            i = m.end()
            continue
        m = NAME_RE.match(text, i)
        if m:
            tokens.append(("name", m.group(), i))
            i = m.end()
            continue
        if c in OPERATORS:
            op = OPERATORS[c]
            tokens.append(("sup" if op in "23" else "op", op, i))
            i += 1
            continue
        raise Problem(f"cannot read the equation at '{text[i:]}'")
    return tokens


def parse(text):
    """A tree of tuples: ('num', x) ('var', name) ('const', name) ('call', f, arg)
    ('neg', a) ('+' | '-' | '*' | '/' | '^', a, b), or ('=', left, right) at the top."""
    tokens = tokenize(text)
    pos = 0

    def peek():
        return tokens[pos] if pos < len(tokens) else (None, None, len(text))

    def take():
        nonlocal pos
        pos += 1
        return tokens[pos - 1]

    def fail(what):
        raise Problem(f"cannot read the equation after '{text[:peek()[2]]}': {what}")

    def starts_primary(t):
        return t[0] in ("num", "name") or t == ("op", "(", t[2])

    def expr():
        node = term()
        while peek()[0] == "op" and peek()[1] in "+-":
            op = take()[1]
            node = (op, node, term())
        return node

    def term():
        node = unary()
        divided = False
        while True:
            t = peek()
            if t[0] == "op" and t[1] in "*/":
                take()
                divided = divided or t[1] == "/"
                node = (t[1], node, unary())
            elif t[0] is not None and starts_primary(t):
                if divided:
                    fail("an implicit product after '/' is ambiguous")
                node = ("*", node, unary())
            else:
                return node

    def unary():
        t = peek()
        if t[0] == "op" and t[1] in "+-":
            take()
            inner = unary()
            return ("neg", inner) if t[1] == "-" else inner
        return power()

    def power():
        base = postfix()
        if peek()[0] == "op" and peek()[1] == "^":
            take()
            return ("^", base, unary())
        return base

    def postfix():
        node = primary()
        while peek()[0] == "sup":
            node = ("^", node, ("num", float(take()[1])))
        return node

    def primary():
        t = peek()
        if t[0] == "num":
            take()
            return ("num", t[1])
        if t[0] == "name":
            take()
            if t[1] in FUNCTIONS:
                if peek()[1] != "(":
                    fail(f"'{t[1]}' needs its argument in parentheses")
                take()
                arg = expr()
                if peek()[1] != ")":
                    fail("a ')' is missing")
                take()
                return ("call", t[1], arg)
            return ("name", t[1])
        if t[0] == "op" and t[1] == "(":
            take()
            node = expr()
            if peek()[1] != ")":
                fail("a ')' is missing")
            take()
            return node
        fail("a number, a name or '(' is expected")

    left = expr()
    if peek()[1] == "=":
        take()
        right = expr()
        tree = ("=", left, right)
    else:
        tree = left
    if pos != len(tokens):
        fail("unexpected text")
    return tree


def names_in(tree, out=None):
    out = set() if out is None else out
    if tree[0] == "name":
        out.add(tree[1])
    elif tree[0] == "call":
        names_in(tree[2], out)
    elif tree[0] not in ("num",):
        for child in tree[1:]:
            names_in(child, out)
    return out


class Q:
    """A value with its dimension."""
    __slots__ = ("v", "d")

    def __init__(self, v, d=DIMENSIONLESS):
        self.v, self.d = v, d


def evaluate(tree, values, dims=None):
    """Evaluates with math; with dims, also checks the dimensions (raises Problem)."""
    checking = dims is not None

    def same(a, b, what):
        if checking and a.d != b.d:
            raise Problem(f"{what} of {dim_text(a.d)} and {dim_text(b.d)}")

    def pure(a, what):
        if checking and a.d != DIMENSIONLESS:
            raise Problem(f"{what} of a quantity in {dim_text(a.d)}")

    def ev(node):
        kind = node[0]
        if kind == "num":
            return Q(node[1])
        if kind == "name":
            name = node[1]
            if name in values:
                return Q(values[name], dims[name] if checking else DIMENSIONLESS)
            if name in CONSTANTS:
                return Q(CONSTANTS[name])
            raise Problem(f"no value for '{name}'")
        if kind == "neg":
            a = ev(node[1])
            return Q(-a.v, a.d)
        if kind == "call":
            f, a = node[1], ev(node[2])
            if f == "sqrt":
                return Q(math.sqrt(a.v), dim_pow(a.d, Fraction(1, 2)))
            if f == "abs":
                return Q(abs(a.v), a.d)
            pure(a, f"{f}()")
            fn = {"exp": math.exp, "ln": math.log, "log": math.log10, "sin": math.sin,
                  "cos": math.cos, "tan": math.tan, "asin": math.asin, "acos": math.acos,
                  "atan": math.atan}[f]
            return Q(fn(a.v))
        a, b = ev(node[1]), ev(node[2])
        if kind in "+-":
            same(a, b, "a sum" if kind == "+" else "a difference")
            return Q(a.v + b.v if kind == "+" else a.v - b.v, a.d)
        if kind == "*":
            return Q(a.v * b.v, dim_mul(a.d, b.d))
        if kind == "/":
            return Q(a.v / b.v, dim_mul(a.d, dim_pow(b.d, -1)))
        if kind == "^":
            pure(b, "an exponent")
            d = a.d
            if checking and d != DIMENSIONLESS:
                p = Fraction(b.v).limit_denominator(12)
                if abs(float(p) - b.v) > 1e-12:
                    raise Problem(f"a power {b.v} of a quantity in {dim_text(d)}")
                d = dim_pow(d, p)
            v = a.v ** b.v
            if isinstance(v, complex):
                raise ValueError("complex power")
            return Q(float(v), d)
        raise Problem(f"unknown node {kind}")

    if tree[0] == "=":
        left, right = ev(tree[1]), ev(tree[2])
        same(left, right, "an equation with sides")
        return left.v, right.v
    return ev(tree).v, None


# --- solving for one variable ----------------------------------------------------------------
def residual(tree, values, name, x):
    trial = dict(values)
    trial[name] = x
    try:
        left, right = evaluate(tree, trial)
        r = left - right
    except (ValueError, ZeroDivisionError, OverflowError):
        return None
    return r if math.isfinite(r) else None


def brent(f, a, b, fa, fb):
    """A bracketing root search (bisection guarded secant) to full double precision."""
    for _ in range(400):
        if fa == 0:
            return a
        if fb == 0:
            return b
        m = 0.5 * (a + b)
        if m == a or m == b:
            return a if abs(fa) < abs(fb) else b
        x = b - fb * (b - a) / (fb - fa)
        if not (min(a, b) < x < max(a, b)):
            x = m
        fx = f(x)
        if fx is None:
            x, fx = m, f(m)
            if fx is None:
                return None
        if (fx < 0) == (fa < 0):
            a, fa = x, fx
        else:
            b, fb = x, fx
        # keep the bracket shrinking: bisect if the secant step made little progress
        fm = f(0.5 * (a + b))
        if fm is not None:
            if (fm < 0) == (fa < 0):
                a, fa = 0.5 * (a + b), fm
            else:
                b, fb = 0.5 * (a + b), fm
    return 0.5 * (a + b)


def solve_back(tree, values, name):
    """Shows that `name` can be solved from the others: a sign change of left - right brackets
    its check value, and refining from a wider bracket gives the value back."""
    x0 = values[name]
    f = lambda x: residual(tree, values, name, x)
    for width in (1e-3, 1e-6, 1e-9):
        a, b = x0 * (1 - width), x0 * (1 + width)
        fa, fb = f(a), f(b)
        if fa is not None and fb is not None and (fa < 0) != (fb < 0):
            root = brent(f, a, b, fa, fb)
            if root is None or abs(root - x0) > SOLVE_TOLERANCE * abs(x0):
                raise Problem(f"solving for {name} gave {root}, not {x0}")
            return
    raise Problem(f"{name} cannot be solved: no sign change of the equation across {x0}")


# --- the checks ------------------------------------------------------------------------------
def cp1252_size(text, what):
    try:
        return len(text.encode("cp1252"))
    except UnicodeEncodeError as err:
        raise Problem(f"{what} holds '{text[err.start]}', which Windows-1252 cannot store")


def check_entry(entry):
    if not isinstance(entry, dict) or list(entry.keys()) != KEYS:
        raise Problem(f"the keys must be exactly {KEYS} in that order")
    if entry["subject"] not in SUBJECTS:
        raise Problem(f"subject '{entry['subject']}' is not one of {SUBJECTS}")
    lines = entry["variables"]
    if not isinstance(lines, list) or not lines or not all(isinstance(s, str) for s in lines):
        raise Problem("variables must be a non-empty array of lines")
    for key in ("name", "equation", "description"):
        if not isinstance(entry[key], str) or not entry[key].strip():
            raise Problem(f"{key} must be a non-empty string")
    for key in ("name", "equation", "description", "subject"):
        if re.search(r"[\x00-\x1f\x7f]", entry[key]) or entry[key] != entry[key].strip():
            raise Problem(f"{key} holds a control character or outer spaces")
    stored = {"name": entry["name"], "equation": entry["equation"],
              "variables": "\r\n".join(lines), "description": entry["description"]}
    for key, limit in LIMITS.items():
        size = cp1252_size(stored[key], key)
        if size > limit:
            raise Problem(f"{key} is {size} bytes as stored, more than {limit}")

    definitions = {}
    for line in lines:
        if re.search(r"[\x00-\x1f\x7f]", line) or line != line.strip():
            raise Problem(f"definition '{line}' holds a control character or outer spaces")
        m = DEFINITION_RE.match(line)
        if not m:
            raise Problem(f"definition '{line}' is not 'name = meaning: unit' or 'name = meaning'")
        name, meaning, unit = m.groups()
        if re.search(r"[()]| in |=", meaning):
            raise Problem(f"meaning '{meaning}' holds '(', ')', '=' or ' in ' (read as a unit)")
        if name in definitions:
            raise Problem(f"'{name}' is defined twice")
        definitions[name] = parse_unit(unit) if unit is not None else DIMENSIONLESS
        if unit is not None and UDUNITS is not None:
            UDUNITS.check(unit, definitions[name])

    tree = parse(entry["equation"])
    if tree[0] != "=":
        raise Problem("the equation has no '='")
    for name in definitions:
        if name.lower() in FUNCTIONS or name.lower() == "pi" or name == "e":
            raise Problem(f"'{name}' is (or looks like) a function or constant name")
    variables = names_in(tree) - set(CONSTANTS)
    if variables != set(definitions):
        raise Problem(f"equation names {sorted(variables)} but definitions {sorted(definitions)}")

    check = entry["check"]
    if not isinstance(check, dict) or set(check) != variables:
        raise Problem(f"check must give exactly the variables {sorted(variables)}")
    for name, value in check.items():
        if isinstance(value, bool) or not isinstance(value, (int, float)) or value == 0 \
                or not math.isfinite(value):
            raise Problem(f"check value of {name} must be a finite nonzero number")
    values = {k: float(v) for k, v in check.items()}

    try:
        evaluate(tree, values, definitions)  # dimensions
        left, right = evaluate(tree, values)
    except (ValueError, ZeroDivisionError, OverflowError) as err:
        raise Problem(f"the check values leave the domain: {err}")
    scale = max(abs(left), abs(right))
    if not math.isfinite(scale) or scale == 0 or abs(left - right) > EQUALITY_TOLERANCE * scale:
        raise Problem(f"check values give {left!r} = {right!r}")
    for name in sorted(variables):
        solve_back(tree, values, name)


def main(argv):
    global UDUNITS
    path = Path(argv[1]) if len(argv) > 1 else Path(__file__).with_name("library.json")
    try:
        UDUNITS = Udunits()
    except OSError as err:
        print(f"note: units not checked with UDUNITS-2 ({err})")
    with open(path, encoding="utf-8") as f:
        library = json.load(f)
    errors = []
    if not isinstance(library, dict) or set(library) != {"version", "equations"}:
        errors.append("the top level must be {\"version\": n, \"equations\": [...]}")
        library = {"version": 0, "equations": []}
    if not isinstance(library["version"], int) or library["version"] < 1:
        errors.append("version must be a positive integer")
    counts = {s: 0 for s in SUBJECTS}
    seen = {}
    for i, entry in enumerate(library["equations"], 1):
        label = f"#{i}"
        try:
            label = f"#{i} {entry.get('name', '?')}"
            check_entry(entry)
            if entry["name"] in seen:
                raise Problem(f"the name is also #{seen[entry['name']]}")
            seen[entry["name"]] = i
            counts[entry["subject"]] += 1
        except Problem as problem:
            errors.append(f"{label}: {problem}")
        except Exception as err:  # noqa: BLE001 - report and carry on
            errors.append(f"{label}: {type(err).__name__}: {err}")
    for subject, count in counts.items():
        print(f"{subject:16} {count:3}")
        if count < 10:
            errors.append(f"subject {subject} has {count} entries, fewer than 10")
    print(f"{'all':16} {sum(counts.values()):3} of {len(library['equations'])} entries pass")
    for error in errors:
        print("error:", error, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
