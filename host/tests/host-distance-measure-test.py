#!/usr/bin/env python3
"""host-distance-measure-test.py HOST FOLDER [GL_DRIVER]

A distance as a user measures it, on the virtual display that the test's registration started:
two points of the base plane, then the measure tool clicked on both, shows the distance mark
between them with its label written above it, from the mark's middle on: the distance's wording,
then its number; dragging a point moves the mark and its label along; the saved file holds the
distance on the two points with its number, mark and label, whose text is the wording with the
live number; Edit > Undo, once for the drag and once for the measure, brings back the picture of
the two points alone. Clicks that a busy machine loses are made again, as a user would. The sessions, pictures
and checks are the acceptance test's.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, EDIT_MENU, PARKED, POINT, STEP_BOUND, Failure, Session, check, green, made_again,
                        place_point, run_in_a_home, same_view, save_as, toolset_button, wait_for, xdotool)

# Two points at one height on the screen, so at one depth: the mark lies level between them,
# raised above the plane, and its number sits at its middle. The second point is dragged along the
# screen's horizontal.
A, B = (374, 361), (534, 361)
DRAG = (80, 0)
# The band above the points where the mark and its number show, as offsets of the document window.
BAND = (340, 290, 680, 352)
# How long a click's effect may take to show before it counts as lost, and how often it is tried.
CLICK_BOUND = 30 * acceptance.PATIENCE
ATTEMPTS = 3


def dark(r, g, b):
    return max(r, g, b) < 80


def band_pixels(session, picture, colour):
    """The places in the band that show the colour, as window offsets."""
    left, top = session.screen(BAND[:2])
    right, bottom = session.screen(BAND[2:])
    ox, oy = session.origin
    return [(x - ox, y - oy) for y in range(top, bottom) for x in range(left, right) if colour(*picture.rgb(x, y))]


# The label's text as the distance's wording gives it, its number live, and the least width on the
# screen that the wording takes before the number.
WORDING = "Distance: <t3object index=0 facet=x precision=2 approx=1></t3object>"
WORDING_WIDTH = 50


def label_from(session, picture, x):
    """Whether the band shows written text that starts within a few pixels of x and is as wide as
    the wording and a number."""
    columns = [place[0] for place in band_pixels(session, picture, dark)]
    return len(columns) > 5 and abs(min(columns) - x) < 12 and max(columns) - min(columns) > WORDING_WIDTH


def mark_shows(session, picture, start, end):
    """Whether the band shows the mark's colour all along from start to end on the screen's
    horizontal."""
    columns = {place[0] for place in band_pixels(session, picture, green)}
    return all(any(x + dx in columns for dx in range(-2, 3)) for x in range(start + 4, end - 4, 8))


def measured(session, name, a, b):
    return lambda: (lambda picture: mark_shows(session, picture, a[0], b[0])
                    and label_from(session, picture, (a[0] + b[0]) / 2))(session.shot(name))


def measure_distance(session):
    """The distance between the points at A and B measured with the tool, made again from the start
    while its mark and label do not show: choosing a tool drops the picks of the one before.
    Answers the middle of the label, where a click takes the number, as a window offset."""
    for attempt in range(ATTEMPTS):
        session.click(toolset_button("measure_toolset"))
        session.click(A)
        session.click(B)
        session.click(ARROW)
        xdotool("mousemove", "--window", session.document, *PARKED)
        try:
            wait_for("the distance's mark and label", measured(session, "measured", A, B), CLICK_BOUND)
            break
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            made_again("the measure tool's clicks on the two points", lost)
    text = band_pixels(session, session.settled("measured"), dark)
    return round(sum(x for x, y in text) / len(text)), round(sum(y for x, y in text) / len(text))


def undo_drag_and_tool(session, drag_undone, before, made):
    """Edit > Undo once, which must bring back what the drag changed (drag_undone answers when
    it shows), then once more, which must bring back the view as it was before the tool made what
    it made."""
    session.menu(EDIT_MENU, "u")
    wait_for(f"Undo to take back the drag of {made}", drag_undone, STEP_BOUND)
    session.menu(EDIT_MENU, "u")

    def as_before():
        try:
            same_view(session.settled("undone"), before, f"after Undo of {made}")
            return True
        except Failure:
            return False

    wait_for(f"Undo to take {made} away", as_before, STEP_BOUND)


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (A, B):
        place_point(session, place)
    session.click(ARROW)
    points = session.settled("points")
    check(not band_pixels(session, points, dark), "written text shows above the points before any measure")
    check(not mark_shows(session, points, A[0], B[0]), "a mark shows between the points before any measure")

    measure_distance(session)

    moved = session.drag(B, DRAG)
    xdotool("mousemove", "--window", session.document, *PARKED)
    wait_for("the mark and its label to follow the dragged point", measured(session, "dragged", A, moved), STEP_BOUND)
    check(not label_from(session, session.settled("dragged"), (A[0] + B[0]) / 2),
          "the label stayed where the middle was before the drag")

    saved = save_as(session, path)
    kinds = {key: element.tag for key, element in saved.elements.items()}
    distances = [e.find("object_attributes") for e in saved.elements.values()
                 if e.tag == "distance_between_two_objects3"]
    check(len(distances) == 1, f"{len(distances)} distances saved, not one")
    attributes = distances[0]
    measured_points = attributes.findtext("in_objects").split()
    check(sorted(measured_points) == sorted(saved.points), f"the distance measures {measured_points}, not the two points "
          f"{sorted(saved.points)}")
    number, mark = attributes.findtext("out_real"), attributes.findtext("out_distance_mark")
    check(kinds.get(number) == "real" and kinds.get(mark) == "distance_mark3",
          f"the distance's outputs are {number} ({kinds.get(number)}) and {mark} ({kinds.get(mark)})")
    labels = [e.find("object_attributes") for e in saved.elements.values() if e.tag == "label_of_distance_mark3"]
    check(len(labels) == 1 and labels[0].findtext("in_object") == mark, "the mark has no label of its own saved")
    text = saved.elements.get(labels[0].findtext("label_text"))
    shown = text.findtext("value") if text is not None and text.tag == "text" else None
    check(shown == WORDING, f"the label's text is saved as {shown!r}, not the distance's wording {WORDING!r}")

    # Undo goes back through the drag to the picture of the two points alone.
    undo_drag_and_tool(session, measured(session, "undone-drag", A, B), points, "the measure")
    session.quit("the end", discard=True)


def main():
    return run_in_a_home(lambda home: run(home, os.path.join(home, "distance.kx3")),
                         "a distance measured with the tool shows its mark and number, follows a drag, is saved and undone")


if __name__ == "__main__":
    sys.exit(main())
