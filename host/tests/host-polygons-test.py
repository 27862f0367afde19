#!/usr/bin/env python3
"""host-polygons-test.py HOST FOLDER [GL_DRIVER]

Polygons as a user makes them, on the virtual display that the test's registration started. On
the plane through three points made with the plane tool, the polygon tool takes four clicks and a
click on the first point again: the quadrilateral's sides show. The square tool of the regular
polygons takes the plane, a centre and a vertex on it: the square shows; dragging that vertex with
the arrow turns and scales it (pictures before and after are kept). The saved file holds the
polygon on its four points and the square with its symbol; Edit > Undo takes the drag back and
then the square away. The cube tool of the solids on a plane then puts a cube there, which a
drag of a top corner turns, saved with its symbol. The sessions, pictures and checks are the acceptance test's.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, P1, P2, P3, PLANE, POINT, STEP_BOUND, Session, check, part,
                        plain_document, run_in_a_home, save_as, toolset_button, wait_for)

# The quadrilateral's corners on the plane, left of the three points; a stretch of its top side,
# whose edge shows on the plane's own colour.
CORNERS = ((130, 300), (250, 300), (250, 400), (130, 400))
TOP_SIDE = part((170, 294, 210, 306))
# The square's centre and first vertex, right of the points, and the drag of that vertex: a
# quarter turn on and farther out.
CENTRE, VERTEX = (660, 330), (720, 330)
DRAG = (-60, 60)
AROUND = part((560, 180, 790, 470))
# The cube's top corner above the square's left corner, and its drag aside.
TOP_CORNER, CORNER_DRAG = (600, 250), (-50, 10)


def placed_and_turned(session, toolset, name, before, grip, by):
    """The toolset's first tool clicked on the plane, on the centre and on the vertex: the figure
    must show about the centre, and the drag of its grip by the offset must change it. Answers
    the picture of the figure as it was made."""
    session.click(toolset_button(toolset))
    for place in (CENTRE, CENTRE, VERTEX):
        session.click(place)
    session.click(ARROW)
    made = session.settled(name)
    check(AROUND(session, made) != AROUND(session, before), f"the {name} does not show about its centre")
    session.drag(grip, by)
    check(AROUND(session, session.settled(f"{name}-turned")) != AROUND(session, made), f"the drag of the {name} leaves it as it was")
    return made


def saved_as(saved, tag):
    return [e for e in saved.elements.values() if e.tag == tag]


def run(home):
    session = Session(home, [plain_document(home)], "plain.kx3", lambda s, picture: True)
    session.click(POINT)
    for place in (P1, P2, P3):
        session.click(place)
    session.click(PLANE)
    for place in (P1, P2, P3):
        session.click(place)
    session.click(ARROW)
    plane_only = session.settled("plane")

    session.click(toolset_button("polygon_toolset"))
    for place in (*CORNERS, CORNERS[0]):
        session.click(place)
    session.click(ARROW)
    polygon = session.settled("polygon")
    check(TOP_SIDE(session, polygon) != TOP_SIDE(session, plane_only), "the quadrilateral's side does not show")

    square = placed_and_turned(session, "regular_polygon_toolset", "square", polygon, VERTEX, DRAG)

    saved = save_as(session, os.path.join(home, "polygons.kx3"))
    polygons = saved_as(saved, "polygon_by_n_coplanar_points3")
    check(len(polygons) == 1, f"{len(polygons)} polygons through points saved, not one")
    corners = polygons[0].find("object_attributes").findtext("in_points").split()
    check(len(corners) == 4 and all(saved.elements[key].tag == "point3" for key in corners),
          f"the polygon stands on {corners}, not on four points")
    squares = saved_as(saved, "regular_polygon_on_plane_by_center_and_point3")
    check(len(squares) == 1, f"{len(squares)} regular polygons saved, not one")
    check(squares[0].findtext("symbol") == "{4}", f"the regular polygon is saved as {squares[0].findtext('symbol')}")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the drag back", lambda: AROUND(session, session.shot("drag undone")) == AROUND(session, square),
             STEP_BOUND)
    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the square away",
             lambda: AROUND(session, session.shot("square undone")) == AROUND(session, polygon), STEP_BOUND)
    undone = save_as(session, os.path.join(home, "undone.kx3"))
    check(not saved_as(undone, "regular_polygon_on_plane_by_center_and_point3"), "the regular polygon stays after Undo")
    check(saved_as(undone, "polygon_by_n_coplanar_points3"), "Undo took the polygon through points away too")

    # Where the square was, the cube tool of the solids on a plane puts a cube on the plane; a top
    # corner, off the plane, dragged aside turns the cube about its axis.
    placed_and_turned(session, "solid_on_plane_toolset", "cube", polygon, TOP_CORNER, CORNER_DRAG)
    with_cube = save_as(session, os.path.join(home, "cube.kx3"))
    solids = saved_as(with_cube, "reference_polynet_on_plane_by_face_center_and_point3")
    check(len(solids) == 1 and solids[0].findtext("symbol") == "cube",
          f"the solids saved are {[e.findtext('symbol') for e in solids]}, not one cube")
    session.quit("the end")


def main():
    return run_in_a_home(run, "a quadrilateral, a square and a cube made with the tools, the square and the cube "
                              "turned by a vertex, saved and undone")


if __name__ == "__main__":
    sys.exit(main())
