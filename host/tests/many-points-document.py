#!/usr/bin/env python3
"""many-points-document.py TEMPLATE OUT COUNT [lines] [planes] [segments]

A large document for the window tests: the template with COUNT free points in space on a widening
spiral, and on request a line through each pair of them (the first and second, the third and
fourth, ...), a plane through three of every ten, and a segment from each point to the next.
Object ids run from #101 on, clear of the template's own.
"""
import math
import sys


def ref(i):
    return "#%d" % (101 + i)


def relation(key, points, output_key, output_class, output):
    return ("<{key}><object_attributes><in_points>{points}</in_points><{out}>{id}</{out}></object_attributes></{key}>"
            "<{cls}><object_id>{id}</object_id></{cls}>").format(
                key=key, points=" ".join(ref(i) for i in points), out=output_key, cls=output_class, id=ref(output))


def main(template, out, count, *kinds):
    n = int(count)
    parts = []
    for i in range(n):
        t = 0.001 * i
        value = "(%r,%r,%r,1)" % (math.cos(7 * t) * (1 + t), math.sin(7 * t) * (1 + t), math.sin(3 * t))
        parts.append("<free_point_in_space3><position>%s</position><object_attributes><out_point>%s</out_point>"
                     "</object_attributes></free_point_in_space3><point3><object_id>%s</object_id><value>%s</value>"
                     "</point3>" % (value, ref(i), ref(i), value))
    made = n
    if "lines" in kinds:
        for i in range(0, n - 1, 2):
            parts.append(relation("line_by_two_points3", (i, i + 1), "out_line", "line3", made))
            made += 1
    if "planes" in kinds:
        for i in range(0, n - 2, 10):
            parts.append(relation("plane_by_three_points3", (i, i + 1, i + 2), "out_plane", "plane3", made))
            made += 1
    if "segments" in kinds:
        for i in range(n - 1):
            parts.append(relation("segment_by_two_points3", (i, i + 1), "out_subline", "subline3", made))
            made += 1
    with open(template) as source:
        text = source.read()
    with open(out, "w") as target:
        target.write(text.replace("</document>", "\n".join(parts) + "\n</document>"))


if __name__ == "__main__":
    main(*sys.argv[1:])
