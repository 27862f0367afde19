#!/usr/bin/env python3
"""host-trace-test.py HOST FOLDER [GL_DRIVER]

The trace tool as a user reaches it, on the virtual display that the test's registration started:
a point placed on the base plane, its trace made with the trace tool, the point dragged with the
arrow tool: the trace keeps a mark where the point was when the drag began, while the point
shows at the end. The saved file holds the trace's relation on the point. The
sessions, pictures and checks are the acceptance test's.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, POINT, Failure, SavedDocument, Session, check, made_again, place_point, red, save_as,
                        toolset_button)

# Where the point is placed and how far each drag takes it (offsets in the document window).
PLACE = (360, 400)
DRAG = (150, 0)
# Clicks and drags may be lost on a busy machine: a step that shows nothing is made again.
ATTEMPTS = 3


def shows_red(session, picture, place):
    return picture.near(*session.screen(place), red, 4)


def trace_and_drag(session):
    """Traces the point where it stands and drags it on, until the trace shows where the point was;
    answers where the drag began and where it ended."""
    start = PLACE
    for attempt in range(ATTEMPTS):
        session.click(toolset_button("trace_toolset"))
        session.click(start)
        session.click(ARROW)
        end = session.drag(start, DRAG)
        picture = session.settled(f"dragged-{attempt}")
        if not shows_red(session, picture, end):
            why = "the point stayed where it was"
        elif shows_red(session, picture, start):
            return start, end
        else:
            why, start = "no trace showed where the point was", end
        if attempt < ATTEMPTS - 1:
            made_again(f"the trace tool's click on the point at {start}, then its drag", why)
    raise Failure(f"no trace left where the dragged point was after {ATTEMPTS} tries")


def run(home, path):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    place_point(session, PLACE)
    session.click(ARROW)
    trace_and_drag(session)

    save_as(session, path)
    saved = SavedDocument(path)
    traces = [element.find("object_attributes") for element in saved.elements.values()
              if element.tag == "trace_of_object3"]
    check(traces, "no trace saved")
    traced_points = {attributes.findtext("in_object") for attributes in traces}
    check(traced_points <= set(saved.points), f"the traces follow {traced_points}, not the figure's point")
    session.quit("the end")


def main():
    return acceptance.run_in_a_home(lambda home: run(home, os.path.join(home, "trace.kx3")),
                                    "a point traced with the tool and dragged leaves its trace, which is saved")


if __name__ == "__main__":
    sys.exit(main())
