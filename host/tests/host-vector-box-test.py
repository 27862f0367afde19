#!/usr/bin/env python3
"""host-vector-box-test.py HOST FOLDER [GL_DRIVER]

The vector and box tools as a user reaches them, on the virtual display that the test's
registration started: four points on the base plane; the vector tool on the first two and the box
tool on the last two each change the picture, go with Edit > Undo and come back with Redo; the
saved file holds the vector and the box on the points clicked. The arrow tool then drags a vertex
of the flat box that is neither corner: the corner that gives the vertex its x and the one that
gives it its y move, each in that coordinate only. The sessions, pictures and checks are the
acceptance test's.
"""
import os
import shutil
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, POINT, VIEW, Session, check, made_again, made_undone_and_redone, part, place_point, red,
                        save_as)

FOLDER = acceptance.FOLDER

# The vector's origin and end at one height on the screen; the box's corners below them, on the
# base plane, far apart along both axes of the plane, so that each vertex of the box lies well
# away from the others.
ORIGIN, END = (299, 241), (549, 241)
CORNER_A, CORNER_B = (250, 330), (560, 440)
ALONG_VECTOR = (400, 231, 450, 251)
# Around the middle of the flat box's edge from the first corner, which the box draws as its outline.
ON_BOX_EDGE = (421, 350, 451, 380)
# How far the vertex is dragged on the screen.
DRAG = (40, 25)


def solve(rows, values):
    """The solution of the square linear system rows · x = values, by elimination with pivoting."""
    n = len(values)
    m = [list(row) + [value] for row, value in zip(rows, values)]
    for column in range(n):
        pivot = max(range(column, n), key=lambda r: abs(m[r][column]))
        check(abs(m[pivot][column]) > 1e-12, "the clicked points do not fix the view's projection of the plane")
        m[column], m[pivot] = m[pivot], m[column]
        for r in range(n):
            if r != column:
                factor = m[r][column] / m[column][column]
                m[r] = [a - factor * b for a, b in zip(m[r], m[column])]
    return [m[r][n] / m[r][r] for r in range(n)]


def plane_to_window(plane_points, window_points):
    """The projective map from (x, y) on the plane z = 0 to window offsets, fitted to four points."""
    rows, values = [], []
    for (x, y), (u, v) in zip(plane_points, window_points):
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        values.append(u)
        rows.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        values.append(v)
    h = solve(rows, values)

    def to_window(x, y):
        w = h[6] * x + h[7] * y + 1
        return round((h[0] * x + h[1] * y + h[2]) / w), round((h[3] * x + h[4] * y + h[5]) / w)
    return to_window


def placed_points(saved):
    """The out_point of each free point of the file, in the order of the file."""
    return [element.find("object_attributes").findtext("out_point") for element in saved.elements.values()
            if element.tag.startswith("free_point_") and element.find("object_attributes") is not None]


def only(saved, tag):
    found = [element for element in saved.elements.values() if element.tag == tag]
    check(len(found) == 1, f"{len(found)} {tag} saved, not one")
    return found[0].find("object_attributes")


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    clicked = (ORIGIN, END, CORNER_A, CORNER_B)
    session.click(POINT)
    for place in clicked:
        place_point(session, place)
    session.click(ARROW)
    points = session.settled("points")

    made_undone_and_redone(session, "vector_toolset", (ORIGIN, END), "vector", part(ALONG_VECTOR),
                           part(ALONG_VECTOR)(session, points))
    made_undone_and_redone(session, "box_toolset", (CORNER_A, CORNER_B), "box", part(ON_BOX_EDGE),
                           part(ON_BOX_EDGE)(session, points))

    saved = save_as(session, path)
    shutil.copy(path, os.path.join(FOLDER, "made.kx3"))
    placed = placed_points(saved)
    check(len(placed) == 4, f"{len(placed)} points saved, not the four clicked")
    for point in placed:
        check(abs(saved.points[point][2]) < 1e-9, f"the clicked point {point} is not on the base plane")
    vector = only(saved, "vector_by_two_points3")
    check([vector.findtext("in_origin"), vector.findtext("in_end")] == placed[:2],
          "the vector does not run from the first point to the second")
    corners = only(saved, "box_by_two_points3").findtext("in_points").split()
    check(corners == placed[2:], f"the box stands on {corners}, not on the last two points {placed[2:]}")

    # The vertex that takes its x from the second corner and its y from the first, found on the
    # screen through the projection that the four clicked points give.
    to_window = plane_to_window([saved.points[point][:2] for point in placed], clicked)
    a, b = (saved.points[corner] for corner in corners)
    vertex = to_window(b[0], a[1])
    left, top, right, bottom = VIEW
    check(left + 20 < vertex[0] < right - 20 and top + 20 < vertex[1] < bottom - 20,
          f"the box's vertex at {vertex} is not inside the view")
    # The vertex takes its y from the first corner, which leaves its place on the screen; a drag
    # that a busy machine lost is made again.
    for attempt in range(2):
        if attempt:
            made_again(f"the drag of the vertex at {vertex}", "the first corner stayed in its place")
        session.drag(vertex, DRAG)
        if not session.settled("dragged").near(*session.screen(CORNER_A), red, 2):
            break
    moved = save_as(session, os.path.join(home, "dragged.kx3"))
    a2, b2 = (moved.points[corner] for corner in corners)
    check(abs(a2[0] - a[0]) < 1e-9 and abs(b2[1] - b[1]) < 1e-9,
          f"a coordinate that the vertex does not take moved: {a} to {a2}, {b} to {b2}")
    check(abs(a2[1] - a[1]) > 1e-3 and abs(b2[0] - b[0]) > 1e-3,
          f"the drag of the vertex left its corners in place: {a} to {a2}, {b} to {b2}")
    check(abs(a2[2]) < 1e-9 and abs(b2[2]) < 1e-9, "a corner left the base plane")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(lambda home: run(home, os.path.join(home, "vector-box.kx3")),
                                    "a vector and a box made with the tools, undone, redone, saved; a vertex of the box dragged")


if __name__ == "__main__":
    sys.exit(main())
