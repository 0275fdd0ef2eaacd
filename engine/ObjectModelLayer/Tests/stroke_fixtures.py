"""Draws stroked paths with reportlab, one page of 200 x 200 points each.

Usage: stroke_fixtures.py SPEC OUT.pdf

Each line of SPEC is one page: the line state, the matrix and the path, as
tokens
    w WIDTH J CAP j JOIN M MITERLIMIT D DASH,DASH,... PHASE T A,B,C,D,E,F P PATH...
where D may be "D - 0" for a solid line and PATH is a run of
"m x y", "l x y", "c x1 y1 x2 y2 x3 y3" and "h". The path is stroked, not
filled.
"""
import sys

from reportlab.pdfgen import canvas


def main(spec_path, out_path):
    c = canvas.Canvas(out_path, pagesize=(200, 200), pageCompression=0)
    with open(spec_path) as spec:
        for line in spec:
            tokens = line.split()
            if not tokens:
                continue
            values = {}
            i = 0
            while tokens[i] != 'P':
                key = tokens[i]
                if key == 'D':
                    values['D'] = (tokens[i + 1], float(tokens[i + 2]))
                    i += 3
                else:
                    values[key] = tokens[i + 1]
                    i += 2
            path_tokens = tokens[i + 1:]
            c.saveState()
            c.transform(*[float(v) for v in values['T'].split(',')])
            c.setLineWidth(float(values['w']))
            c.setLineCap(int(values['J']))
            c.setLineJoin(int(values['j']))
            c.setMiterLimit(float(values['M']))
            dashes, phase = values['D']
            if dashes != '-':
                c.setDash([float(v) for v in dashes.split(',')], phase)
            p = c.beginPath()
            k = 0
            while k < len(path_tokens):
                op = path_tokens[k]
                if op == 'm':
                    p.moveTo(float(path_tokens[k + 1]), float(path_tokens[k + 2]))
                    k += 3
                elif op == 'l':
                    p.lineTo(float(path_tokens[k + 1]), float(path_tokens[k + 2]))
                    k += 3
                elif op == 'c':
                    p.curveTo(*[float(v) for v in path_tokens[k + 1:k + 7]])
                    k += 7
                elif op == 'h':
                    p.close()
                    k += 1
                else:
                    raise ValueError('unknown path operator ' + op)
            c.drawPath(p, stroke=1, fill=0)
            c.restoreState()
            c.showPage()
    c.save()


if __name__ == '__main__':
    main(sys.argv[1], sys.argv[2])
