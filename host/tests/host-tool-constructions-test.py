#!/usr/bin/env python3
"""host-tool-constructions-test.py SCENARIO HOST FOLDER [GL_DRIVER]

Constructions reached from the pop-up lists of the tool bar's buttons, as a user makes them on the
virtual display that the test's registration started, one scenario a run:
  arc       an arc through three clicked points of the base plane, then the arc's angle measured
            with its tool shows a number beside the arc; the saved file holds both relations;
  crossing  a line through two raised points crosses a plane: the intersection tool clicked on
            the line and the plane makes the crossing point there, which follows a dragged point
            of the line and stays in the plane, as the saved file shows;
  sphere    the sphere through four clicked points, one of them raised, shows and follows a drag of
            a point, and is saved on the four points;
  copy      the copy tool puts its cube on three clicked points and the file holds the copy on them;
  perpendicular
            with the Super key held (Alt's stand-in, which the window manager leaves to the program
            with a click) the Perpendicular tool clicked on a line and a point beside it makes the
            line through the point perpendicular to the line, and clicked on the line, a point of it
            and the base plane the perpendicular in that plane; both show and are saved.
Clicks that a busy machine loses are made again, as a user would. The sessions, pictures and
checks are the acceptance test's, the tool menus the polar test's.
"""
import math
import os
import sys

import siblings

SCENARIO = sys.argv.pop(1) if len(sys.argv) > 1 else ""

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
polar = siblings.load("polar", "host-polar-test.py")
from acceptance import (ARROW, LINE, PARKED, POINT, STEP_BOUND, Failure, Session, check, green, made_again, place_point,
                        red, run_in_a_home, save_as, toolset_button, wait_for, xdotool)

# How long a click's effect may take to show before it counts as lost, and how often it is tried.
CLICK_BOUND = 30
ATTEMPTS = 3


def park(session):
    xdotool("mousemove", "--window", session.document, *PARKED)


def pixels(session, picture, rectangle, colour):
    """The places of a rectangle of the document window that show the colour, as window offsets."""
    left, top = session.screen(rectangle[:2])
    right, bottom = session.screen(rectangle[2:])
    ox, oy = session.origin
    return {(x - ox, y - oy) for y in range(top, bottom) for x in range(left, right) if colour(*picture.rgb(x, y))}


def dark(r, g, b):
    return max(r, g, b) < 80


def middle(places):
    return (round(sum(x for x, _ in places) / len(places)), round(sum(y for _, y in places) / len(places)))


def with_tool(session, toolset, entry, places, shows, name, keys=()):
    """The tool at the entry of the toolset's menu (the button itself for the first) clicked on the
    places with the keys held, then the arrow; all again while shows(picture) does not hold, as
    choosing a tool drops the picks of the one before. Answers the picture that shows it."""
    for attempt in range(ATTEMPTS):
        if entry == 0:
            session.click(toolset_button(toolset))
        else:
            polar.choose_tool(session, toolset, entry)
        for place in places:
            session.click(place, keys)
        session.click(ARROW)
        park(session)
        try:
            wait_for(name, lambda: shows(session.shot(name)), CLICK_BOUND)
            return session.settled(name)
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            made_again(f"the clicks of the tool at entry {entry} of the {toolset} on {places}", lost)


def plain_session(home):
    """A document without the base plane, whose clicked points are free in space and can be raised."""
    return Session(home, [acceptance.plain_document(home)], "plain.kx3",
                   lambda s, picture: picture.rgb(*s.screen(acceptance.PLANE_SPOT)) == acceptance.WHITE)


def place_points(session, places):
    session.click(POINT)
    for place in places:
        place_point(session, place)
    session.click(ARROW)


def raise_point(session, place, height):
    """The point at the place dragged up with Shift, which changes its height: its new place."""
    raised = session.drag(place, (0, -height), shift=True)
    park(session)
    wait_for(f"the point raised to {raised}", lambda: session.shot("raised").near(*session.screen(raised), red, 4),
             STEP_BOUND)
    return raised


def relations(saved, kind):
    return [element.find("object_attributes") for element in saved.elements.values() if element.tag == kind]


def inputs_of(attributes, *names):
    return [key for name in names for key in (attributes.findtext(name) or "").split()]


# The arc from A through B to C on the base plane, bulging upwards on the screen; the angle's number
# shows in the band around the arc, where nothing is written before.
ARC_POINTS = ((354, 401), (454, 321), (554, 401))
ARC_BAND = (290, 260, 620, 470)
# The place of the arc angle tool in the measure button's menu, and of the arc tool in the circle's.
ARC_ANGLE_ENTRY = 5
ARC_ENTRY = 1


def arc(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    place_points(session, ARC_POINTS)
    points = session.settled("points")
    check(not pixels(session, points, ARC_BAND, green), "the curves' colour shows before there is an arc")
    drawn = with_tool(session, "circle_toolset", ARC_ENTRY, ARC_POINTS,
                      lambda picture: len(pixels(session, picture, ARC_BAND, green)) > 100, "arc")
    curve = pixels(session, drawn, ARC_BAND, green)
    # Only the arc's side of the chord from A to C: an arc, not the whole circle.
    check(all(y < ARC_POINTS[0][1] + 6 for _, y in curve), "the curve runs below the chord of the arc")
    text_before = pixels(session, drawn, ARC_BAND, dark)
    on_arc = min(curve, key=lambda place: math.dist(place, (ARC_POINTS[1][0] - 30, ARC_POINTS[1][1])))
    with_tool(session, "measure_toolset", ARC_ANGLE_ENTRY, (on_arc,),
              lambda picture: len(pixels(session, picture, ARC_BAND, dark) - text_before) > 5, "the arc's angle")

    saved = save_as(session, path)
    arcs = relations(saved, "circle_arc_by_three_points3")
    angles = relations(saved, "angle_by_circle_arc3")
    check(len(arcs) == 1 and len(angles) == 1, f"{len(arcs)} arcs and {len(angles)} arc angles saved, not one each")
    check(sorted(inputs_of(arcs[0], "in_points")) == sorted(saved.points),
          f"the arc stands on {inputs_of(arcs[0], 'in_points')}, not on the three points")
    check(angles[0].findtext("in_arc") == arcs[0].findtext("out_subconic"),
          f"the angle measures {angles[0].findtext('in_arc')}, not the arc {arcs[0].findtext('out_subconic')}")
    session.quit("the end")


# In a document without the base plane, a plane through three points and two more points raised
# with Shift, the second three times as high as the first: the line through them meets the plane
# beyond the first, about as far from it as the points were apart, at BEYOND. The plane is clicked
# far from everything; the second point is then dragged along the screen.
PLANE_POINTS = ((299, 241), (549, 241), (419, 461))
LOW, HIGH = (380, 361), (540, 361)
LOW_RISE, HIGH_RISE = 40, 120
BEYOND = (300, 361)
ON_PLANE = (640, 440)
CROSSING_BAND = (200, 300, 420, 440)
CROSSING_DRAG = (0, 50)


def crossing(home, path):
    session = plain_session(home)
    place_points(session, (*PLANE_POINTS, LOW, HIGH))
    low = raise_point(session, LOW, LOW_RISE)
    high = raise_point(session, HIGH, HIGH_RISE)
    with_tool(session, "line_toolset", 0, (low, high),
              lambda picture: picture.near(*session.screen(middle([low, high])), green, 3), "line")
    plane = with_tool(session, "plane_toolset", 0, PLANE_POINTS,
                      lambda picture: acceptance.blue(*picture.rgb(*session.screen(ON_PLANE))), "plane")
    reds_before = pixels(session, plane, CROSSING_BAND, red)
    made = with_tool(session, "intersection_toolset", 0, (middle([low, high]), ON_PLANE),
                     lambda picture: len(pixels(session, picture, CROSSING_BAND, red) - reds_before) > 10, "crossing")
    point = middle(pixels(session, made, CROSSING_BAND, red) - reds_before)
    check(math.dist(point, BEYOND) < 40, f"the crossing shows at {point}, not near {BEYOND}")

    moved = session.drag(high, CROSSING_DRAG)
    park(session)
    wait_for("the crossing to follow the dragged point",
             lambda: (lambda picture: not picture.near(*session.screen(point), red, 2)
                      and len(pixels(session, picture, CROSSING_BAND, red) - reds_before) > 10)(session.shot("dragged")),
             STEP_BOUND)

    saved = save_as(session, path)
    found = relations(saved, "point_by_line_and_plane3")
    lines = relations(saved, "line_by_two_points3")
    planes = relations(saved, "plane_by_three_points3")
    check(len(found) == 1 and len(lines) == 1 and len(planes) == 1,
          f"{len(found)} crossings, {len(lines)} lines and {len(planes)} planes saved, not one each")
    check(found[0].findtext("in_line") == lines[0].findtext("out_line")
          and found[0].findtext("in_plane") == planes[0].findtext("out_plane"),
          f"the crossing stands on {found[0].findtext('in_line')} and {found[0].findtext('in_plane')}, not on the line and the plane")
    a, b = (saved.points[key] for key in lines[0].findtext("in_points").split())
    x, y, z = saved.points[found[0].findtext("out_point")]
    check(abs(z) < 1e-9, f"the crossing left the plane: its height is {z}")
    t = a[2] / (a[2] - b[2])
    expected = (a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]))
    check(math.dist((x, y), expected) < 1e-6, f"the crossing is at {(x, y)}, not where the moved line meets the plane {expected}")
    check(moved != high, "the point was not dragged")
    session.quit("the end")


# In a document without the base plane, three points and a fourth raised above them; the sphere
# through them shows in the band around them and changes there when a point is dragged.
SPHERE_POINTS = ((384, 381), (524, 381), (454, 331))
RAISED = (454, 421)
SPHERE_BAND = (250, 180, 660, 520)
SPHERE_ENTRY = 2
SPHERE_DRAG = (40, 0)


def sphere(home, path):
    session = plain_session(home)
    place_points(session, (*SPHERE_POINTS, RAISED))
    top = raise_point(session, RAISED, 60)
    look = acceptance.part(SPHERE_BAND)
    before = look(session, session.settled("points"))
    made = with_tool(session, "sphere_toolset", SPHERE_ENTRY, (*SPHERE_POINTS, top),
                     lambda picture: look(session, picture) != before, "sphere")
    shown = look(session, made)
    session.drag(SPHERE_POINTS[0], SPHERE_DRAG)
    park(session)
    wait_for("the sphere to follow the dragged point",
             lambda: (lambda picture: look(session, picture) not in (shown, before))(session.settled("dragged")), STEP_BOUND)

    saved = save_as(session, path)
    spheres = relations(saved, "sphere_by_four_points3")
    check(len(spheres) == 1, f"{len(spheres)} spheres through four points saved, not one")
    check(sorted(inputs_of(spheres[0], "in_points")) == sorted(saved.points),
          f"the sphere stands on {inputs_of(spheres[0], 'in_points')}, not on the four points")
    session.quit("the end")


# Three points of the base plane, the cube copied onto them standing above them.
COPY_POINTS = ((394, 401), (514, 401), (514, 341))
COPY_BAND = (300, 200, 640, 440)
COPY_ENTRY = 4


def copy(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    place_points(session, COPY_POINTS)
    look = acceptance.part(COPY_BAND)
    before = look(session, session.settled("points"))
    with_tool(session, "polyhedron_toolset", COPY_ENTRY, COPY_POINTS, lambda picture: look(session, picture) != before, "copy")

    saved = save_as(session, path)
    copies = relations(saved, "polynet_copy_by_three_points3")
    check(len(copies) == 1, f"{len(copies)} copies saved, not one")
    check(sorted(inputs_of(copies[0], "in_points")) == sorted(saved.points),
          f"the copy stands on {inputs_of(copies[0], 'in_points')}, not on the three points")
    source = copies[0].findtext("in_polynet") or ""
    check(source.endswith("polyhedron_copy_tool/copied_cube"), f"the copy names {source!r}, not the tool's cube")
    cube = saved.elements.get(copies[0].findtext("out_polynet"))
    check(cube is not None and cube.findtext("value", "").count("F(R(4,") == 6, "the copy saved is no cube")
    session.quit("the end")


# On the base plane of a new document: a line through two points, a point beside it and a place of
# the plane away from them all, each perpendicular shows in a band about its point, across the line.
PERPENDICULAR_LINE = ((300, 441), (400, 441))
ON_PERPENDICULAR_LINE = (620, 441)
BESIDE = (330, 361)
ON_BASE_PLANE = (560, 330)
BESIDE_BAND = (315, 300, 345, 430)
AT_END_BAND = (385, 300, 415, 430)
PERPENDICULAR_ENTRY = 1


def perpendicular(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    a, b = PERPENDICULAR_LINE
    place_points(session, (a, b, BESIDE))
    with_tool(session, "line_toolset", 0, (a, b),
              lambda picture: picture.near(*session.screen(ON_PERPENDICULAR_LINE), green, 2), "line")

    def across(band, before):
        return lambda picture: len(pixels(session, picture, band, green) - before) > 40

    greens = pixels(session, session.settled("line"), BESIDE_BAND, green)
    made = with_tool(session, "line_toolset", PERPENDICULAR_ENTRY, (ON_PERPENDICULAR_LINE, BESIDE),
                     across(BESIDE_BAND, greens), "perpendicular to the line", keys=("super",))
    greens = pixels(session, made, AT_END_BAND, green)
    with_tool(session, "line_toolset", PERPENDICULAR_ENTRY, (ON_PERPENDICULAR_LINE, b, ON_BASE_PLANE),
              across(AT_END_BAND, greens), "perpendicular in the plane", keys=("super",))

    saved = save_as(session, path)
    lines = relations(saved, "line_by_two_points3")
    to_line = relations(saved, "line_perpendicular_to_line_by_point3")
    in_plane = relations(saved, "line_perpendicular_to_line_in_plane_by_point3")
    check(len(lines) == 1 and len(to_line) == 1 and len(in_plane) == 1,
          f"{len(lines)} lines, {len(to_line)} perpendiculars to a line and {len(in_plane)} in a plane saved, "
          "not one each")
    kinds = {key: element.tag for key, element in saved.elements.items()}
    line = lines[0].findtext("out_line")
    ends = inputs_of(lines[0], "in_points")
    check(to_line[0].findtext("in_line") == line and kinds.get(to_line[0].findtext("in_point")) == "point3"
          and to_line[0].findtext("in_point") not in ends,
          f"the perpendicular to the line stands on {inputs_of(to_line[0], 'in_line', 'in_point')}, "
          "not on the line and the point beside it")
    check(in_plane[0].findtext("in_line") == line and in_plane[0].findtext("in_point") in ends
          and kinds.get(in_plane[0].findtext("in_plane")) == "plane3",
          f"the perpendicular in the plane stands on {inputs_of(in_plane[0], 'in_line', 'in_point', 'in_plane')}, "
          "not on the line, its point and the plane")
    session.quit("the end")


SCENARIOS = {
    "arc": (arc, "an arc made through three points has its angle measured, and both are saved"),
    "crossing": (crossing, "the crossing of a line and the plane follows the line, stays in the plane and is saved"),
    "sphere": (sphere, "a sphere through four points shows, follows a drag and is saved"),
    "copy": (copy, "the copy tool puts its cube on three points, saved on them"),
    "perpendicular": (perpendicular, "with Super held the Perpendicular tool makes the perpendicular to a line "
                                     "and the perpendicular in a plane, both saved"),
}


def main():
    if SCENARIO not in SCENARIOS:
        print(f"usage: {os.path.basename(sys.argv[0])} {'|'.join(SCENARIOS)} HOST FOLDER [GL_DRIVER]")
        return 2
    run, done = SCENARIOS[SCENARIO]
    return run_in_a_home(lambda home: run(home, os.path.join(home, SCENARIO + ".kx3")), done)


if __name__ == "__main__":
    sys.exit(main())
