#!/usr/bin/env python3
# Reference values of whole-number matrices of orders 40 and 60 for
# values/tests/ExactValuesTests.cpp: the matrices come from splitmix64 as
# the test draws them; the determinant, the inverse and the triangular and
# diagonal forms (the program's elimination: the diagonal cell when its size
# reaches the tolerance, else the first cell below above it; no scaling)
# are computed over exact rationals (real) or Gaussian rationals (complex),
# rounded once to nearest and upward, and hashed (FNV-1a over the doubles'
# bits, cells in row order, a complex cell's real part first).
#   python3 values/tests/data/MakeExactValueReferences.py
import math
import struct
import sys
from fractions import Fraction

MASK = (1 << 64) - 1
TOLERANCE = 1e-255


def splitmix(state):
    state[0] = (state[0] + 0x9E3779B97F4A7C15) & MASK
    z = state[0]
    z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
    z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
    return z ^ (z >> 31)


def matrix(n, seed, bits, complex_cells):
    state = [seed]
    def draw():
        return (splitmix(state) >> (64 - bits)) - (1 << (bits - 1))
    return [[(draw(), draw() if complex_cells else 0) for _ in range(n)] for _ in range(n)]


# Gaussian rationals as pairs of Fractions.
def add(a, b): return (a[0] + b[0], a[1] + b[1])
def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def mul(a, b): return (a[0] * b[0] - a[1] * b[1], a[0] * b[1] + a[1] * b[0])
def div(a, b):
    norm = b[0] * b[0] + b[1] * b[1]
    return ((a[0] * b[0] + a[1] * b[1]) / norm, (a[1] * b[0] - a[0] * b[1]) / norm)
def zero(a): return a[0] == 0 and a[1] == 0


def rounded(x, mode):
    if x == 0:
        return 0.0
    try:
        f = float(x)  # correctly rounded to nearest
    except OverflowError:
        # Beyond the doubles: infinity, or the largest double upward of a
        # negative value.
        return -sys.float_info.max if mode == "up" and x < 0 else (math.inf if x > 0 else -math.inf)
    if math.isinf(f):
        return -sys.float_info.max if mode == 'up' and x < 0 else f
    if mode == 'up' and Fraction(f) < x:
        f = math.nextafter(f, math.inf)
    return f


def size(x):
    return abs(complex(rounded(x[0], 'nearest'), rounded(x[1], 'nearest')))


def inverse(a):
    n = len(a)
    w = [[(Fraction(c[0]), Fraction(c[1])) for c in row] + [(Fraction(int(i == j)), Fraction(0)) for j in range(n)]
         for i, row in enumerate(a)]
    det = (Fraction(1), Fraction(0))
    for k in range(n):
        p = next(i for i in range(k, n) if not zero(w[i][k]))
        if p != k:
            w[p], w[k] = w[k], w[p]
            det = sub((Fraction(0), Fraction(0)), det)
        pivot = w[k][k]
        det = mul(det, pivot)
        w[k] = [div(c, pivot) for c in w[k]]
        for i in range(n):
            if i != k and not zero(w[i][k]):
                f = w[i][k]
                w[i] = [sub(c, mul(f, d)) for c, d in zip(w[i], w[k])]
    return det, [row[n:] for row in w]


def form(a, triangular):
    r, c = len(a), len(a[0])
    w = [[(Fraction(x[0]), Fraction(x[1])) for x in row] for row in a]
    def subtract(target, pivot):
        f = div(w[target][pivot], w[pivot][pivot])
        for k in range(pivot, c):
            w[target][k] = sub(w[target][k], mul(f, w[pivot][k]))
    pivot_at = [False] * min(r, c)
    for i in range(min(r - 1, c)):
        if not (not zero(w[i][i]) and size(w[i][i]) >= TOLERANCE):
            j = i + 1
            while j < r and not (not zero(w[j][i]) and size(w[j][i]) > TOLERANCE):
                j += 1
            if j == r:
                continue
            w[i], w[j] = w[j], w[i]
        pivot_at[i] = True
        for j in range(i + 1, r):
            subtract(j, i)
    if r - 1 < c:
        pivot_at[r - 1] = not zero(w[r - 1][r - 1]) and size(w[r - 1][r - 1]) >= TOLERANCE
    if not triangular:
        for d in range(min(r, c) - 1, -1, -1):
            if pivot_at[d]:
                for i in range(d - 1, -1, -1):
                    subtract(i, d)
    return w


def cxx(x):
    return ('-' if x < 0 else '') + 'INFINITY' if math.isinf(x) else x.hex()


def fnv(values):
    h = 14695981039346656037
    for v in values:
        h ^= struct.unpack('<Q', struct.pack('<d', v))[0]
        h = (h * 1099511628211) & MASK
    return h


def cells(rows, complex_cells, mode):
    out = []
    for row in rows:
        for x in row:
            out.append(rounded(x[0], mode))
            if complex_cells:
                out.append(rounded(x[1], mode))
    return out


def main():
    for n, seed, bits, complex_cells in [(40, 4001, 52, False), (40, 4002, 40, True), (60, 6001, 52, False),
                                         (60, 6002, 30, True)]:
        a = matrix(n, seed, bits, complex_cells)
        det, inv = inverse(a)
        tri, diag = form(a, True), form(a, False)
        row = []
        for mode in ('nearest', 'up'):
            d = [rounded(det[0], mode), rounded(det[1], mode)]
            row.append('{%s, %s, 0x%016xull, 0x%016xull, 0x%016xull}' % (
                cxx(d[0]), cxx(d[1]), fnv(cells(inv, complex_cells, mode)),
                fnv(cells(tri, complex_cells, mode)), fnv(cells(diag, complex_cells, mode))))
        print('    {%d, %du, %d, %s, %s, %s},' % (n, seed, bits, 'true' if complex_cells else 'false', row[0], row[1]))
        sys.stdout.flush()


main()
