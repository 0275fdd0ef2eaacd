#!/usr/bin/python3
"""Evaluates PDF functions of types 0, 2 and 3 as ISO 32000-1 7.10 defines
them, read from the PDF files with pikepdf, and compares the results with
the ones given.

Input lines (tab-separated): file, object number, generation, path from that
object to the function ("/Key" and "[index]" steps), inputs (comma-separated),
outputs (comma-separated). Order 3 sampled functions are natural cubic
splines of unit spacing along each input, applied one input at a time from
the last (for several inputs the tensor product), and linear along inputs
of three samples or fewer.

Prints one line per disagreement beyond the tolerance and then
"checked N evaluations of M functions, K disagreements".
"""
import math
import sys

import numpy
import pikepdf

TOLERANCE = 1e-6


def numbers(obj, key, default=None):
    if key not in obj:
        return default
    return [float(v) for v in obj[key]]


def clip(v, lo, hi):
    return min(max(v, lo), hi)


def natural_second_derivatives(y):
    s = len(y)
    a = numpy.zeros((s, s))
    b = numpy.zeros(s)
    a[0, 0] = a[s - 1, s - 1] = 1.0
    for i in range(1, s - 1):
        a[i, i - 1], a[i, i], a[i, i + 1] = 1.0, 4.0, 1.0
        b[i] = 6.0 * (y[i + 1] - 2.0 * y[i] + y[i - 1])
    return numpy.linalg.solve(a, b)


def along(values, e, cubic):
    """The interpolated value at position e of a line of samples."""
    s = len(values)
    lo = min(int(math.floor(e)), s - 1)
    if lo >= s - 1:
        return values[s - 1]
    t = e - lo
    if cubic and s > 3:
        m = natural_second_derivatives(values)
        u = 1.0 - t
        return (u * values[lo] + t * values[lo + 1] +
                ((u ** 3 - u) * m[lo] + (t ** 3 - t) * m[lo + 1]) / 6.0)
    return (1.0 - t) * values[lo] + t * values[lo + 1]


class Sampled:
    def __init__(self, stream):
        self.domain = numbers(stream, '/Domain')
        self.range = numbers(stream, '/Range')
        self.m = len(self.domain) // 2
        self.n = len(self.range) // 2
        self.size = [int(v) for v in stream.Size]
        self.bits = int(stream.BitsPerSample)
        self.order = int(stream.get('/Order', 1))
        self.encode = numbers(stream, '/Encode', sum(([0.0, s - 1.0] for s in self.size), []))
        self.decode = numbers(stream, '/Decode', self.range)
        total = self.n * int(numpy.prod(self.size))
        data = stream.read_bytes()
        big = int.from_bytes(data, 'big') if data else 0
        have = len(data) * 8
        largest = float((1 << self.bits) - 1)
        samples = []
        for i in range(total):
            start = i * self.bits
            if start + self.bits <= have:
                v = (big >> (have - start - self.bits)) & ((1 << self.bits) - 1)
            elif start < have:  # the bits there are, then zeros
                v = ((big & ((1 << (have - start)) - 1)) << (start + self.bits - have))
            else:
                v = 0
            samples.append(v / largest)
        # grid[i_{m-1}, ..., i_0, j]: the first input varies fastest.
        self.grid = numpy.array(samples).reshape(list(reversed(self.size)) + [self.n])

    def many(self, xs):
        if self.m != 1 or (self.order == 3 and self.size[0] > 3):
            return numpy.array([self(x) for x in xs])
        d0, d1 = self.domain
        e0, e1 = self.encode
        s = self.size[0]
        v = numpy.clip(xs[:, 0], d0, d1)
        e = numpy.clip(e0 + (v - d0) * (e1 - e0) / (d1 - d0), 0.0, s - 1.0)
        lo = numpy.minimum(numpy.floor(e).astype(int), s - 1)
        hi = numpy.minimum(lo + 1, s - 1)
        t = (e - lo)[:, None]
        table = self.grid.reshape(s, self.n)
        values = (1.0 - t) * table[lo] + t * table[hi]
        low = numpy.array(self.decode[0::2])
        high = numpy.array(self.decode[1::2])
        values = low + values * (high - low)
        return numpy.clip(values, numpy.array(self.range[0::2]), numpy.array(self.range[1::2]))

    def __call__(self, x):
        e = []
        for i in range(self.m):
            d0, d1 = self.domain[2 * i], self.domain[2 * i + 1]
            xi = clip(x[i], d0, d1)
            e0, e1 = self.encode[2 * i], self.encode[2 * i + 1]
            e.append(clip(e0 + (xi - d0) * (e1 - e0) / (d1 - d0), 0.0, self.size[i] - 1.0))
        out = []
        for j in range(self.n):
            block = self.grid[..., j]
            # The last input first: the outermost axis of the grid.
            for i in range(self.m - 1, -1, -1):
                block = numpy.apply_along_axis(along, 0, block, e[i], self.order == 3) \
                    if block.ndim > 1 else along(list(block), e[i], self.order == 3)
            v = float(block)
            v = self.decode[2 * j] + v * (self.decode[2 * j + 1] - self.decode[2 * j])
            out.append(clip(v, self.range[2 * j], self.range[2 * j + 1]))
        return out


class Exponential:
    def __init__(self, d):
        self.domain = numbers(d, '/Domain')
        self.range = numbers(d, '/Range', [])
        self.c0 = numbers(d, '/C0', [0.0])
        self.c1 = numbers(d, '/C1', [1.0])
        self.exponent = float(d.N)

    def __call__(self, x):
        t = clip(x[0], self.domain[0], self.domain[1])
        try:
            p = t ** self.exponent
        except ZeroDivisionError:
            p = math.inf
        if isinstance(p, complex):
            p = math.nan
        out = [a + p * (b - a) for a, b in zip(self.c0, self.c1)]
        if self.range:
            out = [clip(v, self.range[2 * j], self.range[2 * j + 1]) for j, v in enumerate(out)]
        return out


    def many(self, xs):
        t = numpy.clip(xs[:, 0], self.domain[0], self.domain[1])
        with numpy.errstate(all='ignore'):
            p = numpy.power(t, self.exponent)
        c0 = numpy.array(self.c0)
        c1 = numpy.array(self.c1)
        with numpy.errstate(all='ignore'):
            out = c0 + p[:, None] * (c1 - c0)
        if self.range:
            out = numpy.clip(out, numpy.array(self.range[0::2]), numpy.array(self.range[1::2]))
        return out


class Stitching:
    def __init__(self, d):
        self.domain = numbers(d, '/Domain')
        self.range = numbers(d, '/Range', [])
        self.bounds = numbers(d, '/Bounds', [])
        self.encode = numbers(d, '/Encode')
        self.functions = [make(f) for f in d.Functions]

    def __call__(self, x):
        d0, d1 = self.domain
        v = clip(x[0], d0, d1)
        k = len(self.functions)
        i = 0
        while i < len(self.bounds) and not v < self.bounds[i]:
            i += 1
        lo = d0 if i == 0 else self.bounds[i - 1]
        hi = d1 if i == k - 1 else self.bounds[i]
        e0, e1 = self.encode[2 * i], self.encode[2 * i + 1]
        out = self.functions[i]([e0 + (v - lo) * (e1 - e0) / (hi - lo)])
        if self.range:
            out = [clip(o, self.range[2 * j], self.range[2 * j + 1]) for j, o in enumerate(out)]
        return out


    def many(self, xs):
        d0, d1 = self.domain
        v = numpy.clip(xs[:, 0], d0, d1)
        k = len(self.functions)
        index = numpy.searchsorted(numpy.array(self.bounds), v, side='right') if self.bounds else \
            numpy.zeros(len(v), dtype=int)
        out = None
        for i in range(k):
            chosen = index == i
            if not chosen.any():
                continue
            lo = d0 if i == 0 else self.bounds[i - 1]
            hi = d1 if i == k - 1 else self.bounds[i]
            e0, e1 = self.encode[2 * i], self.encode[2 * i + 1]
            sub = self.functions[i].many((e0 + (v[chosen] - lo) * (e1 - e0) / (hi - lo))[:, None])
            if out is None:
                out = numpy.zeros((len(v), sub.shape[1]))
            out[chosen] = sub
        if self.range:
            out = numpy.clip(out, numpy.array(self.range[0::2]), numpy.array(self.range[1::2]))
        return out


def make(obj):
    kind = int(obj.FunctionType)
    return {0: Sampled, 2: Exponential, 3: Stitching}[kind](obj)


def locate(pdf, number, generation, path):
    obj = pdf.get_object((number, generation))
    step = ''
    for ch in path + '/':
        if ch in '/[' and step:
            obj = obj[int(step[1:-1])] if step.startswith('[') else obj['/' + step[1:]]
            step = ''
        step += ch
    return obj


def main():
    pdfs = {}
    points = {}
    for line in open(sys.argv[1], encoding='utf-8'):
        name, number, generation, path, inputs, outputs = line.rstrip('\n').split('\t')
        points.setdefault((name, number, generation, path), []).append(
            ([float(v) for v in inputs.split(',')], [float(v) for v in outputs.split(',')]))
    checked = 0
    wrong = 0
    for (name, number, generation, path), cases in points.items():
        if name not in pdfs:
            pdfs[name] = pikepdf.open(name)
        function = make(locate(pdfs[name], int(number), int(generation), path))
        xs = numpy.array([x for x, _ in cases])
        given = numpy.array([g for _, g in cases])
        expected = numpy.asarray(function.many(xs), dtype=float)
        checked += len(cases)
        if expected.shape != given.shape:
            wrong += len(cases)
            print('%s %s %s %s: %d outputs, expected %d' % (name, number, generation, path, given.shape[1],
                                                             expected.shape[1]))
            continue
        # A result that is not a number by the definition may be anything.
        bad = ~(numpy.isnan(expected) | (numpy.abs(expected - given) <= TOLERANCE * numpy.maximum(1.0, numpy.abs(expected))))
        for row in numpy.nonzero(bad.any(axis=1))[0]:
            wrong += 1
            if wrong <= 20:
                print('%s %s %s %s at %s: %s, expected %s' % (name, number, generation, path, list(xs[row]),
                                                              list(given[row]), list(expected[row])))
    print('checked %d evaluations of %d functions, %d disagreements' % (checked, len(points), wrong))


if __name__ == '__main__':
    main()
