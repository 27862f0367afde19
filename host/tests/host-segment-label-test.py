#!/usr/bin/env python3
"""host-segment-label-test.py HOST FOLDER [GL_DRIVER]

A segment's length as a user measures it, on the virtual display that the test's registration
started: two points of the base plane, the segment tool on them and the length tool of the measure
button's menu clicked a quarter of the way along the segment show the length's text standing on
the segment where it was clicked. A click on an end point, Edit > Delete and Edit > Undo bring the
text back to its place on the segment, and the file saved then holds where the segment's label
sits on it; Edit > Select All, Copy and Paste put a copy down lower on the plane, whose text stands
on the copy of the segment as the first stands on its own, and the file saved then holds both
places; that file opened again shows both texts on their segments and saves both places again.
Clicks that a busy machine loses are made again, as a user would. The sessions, pictures and
checks are the acceptance test's, the tool menu the polar test's.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
polar = siblings.load("polar", "host-polar-test.py")
from acceptance import (ARROW, EDIT_MENU, PARKED, POINT, STEP_BOUND, VIEW, Failure, Session, at_rest, check, choose,
                        green, made_again, place_point, red, run_in_a_home, save_as, wait_for, xdotool)

# The segment tool's button, after the point, line and plane tools.
SEGMENT = (151, 21)
# Two points at one height on the screen, so at one depth: the segment lies level on the screen.
# Its length is clicked a quarter of the way along, where the length's text then starts.
A, B = (299, 241), (549, 241)
ON_SEGMENT = (361, 241)
QUARTER = (ON_SEGMENT[0] - A[0]) / (B[0] - A[0])
# The length tool's place in the measure button's menu, after the distance and the dot product.
LENGTH_ENTRY = 2
# Where the pointer puts the pasted copy down, which follows it by its middle: lower on the plane.
PASTED = (400, 420)
# The view within its frame, as window offsets.
INSIDE = (VIEW[0] + 4, VIEW[1] + 4, VIEW[2] - 4, VIEW[3] - 4)
# A segment is a run of the curves' colour at least this long on a row; the plane's edges cross a
# row in a few pixels.
SEGMENT_RUN = 150
# How far from a quarter of its segment's length a text may start, as a part of that length, and
# how far above the segment's middle row its lowest row may lie, in pixels (the letters reach into
# the segment's upper rows).
ALONG = 0.04
ABOVE = (-4, 14)
# How long a click's effect may take to show before it counts as lost, and how often it is tried.
CLICK_BOUND = 30 * acceptance.PATIENCE
ATTEMPTS = 3


def dark(r, g, b):
    return max(r, g, b) < 80


def runs(columns, gap=3):
    """The runs of the sorted columns, each (first, last), broken where more than gap lie between."""
    found = []
    for x in columns:
        if found and x - found[-1][1] <= gap:
            found[-1][1] = x
        else:
            found.append([x, x])
    return found


def groups(rows):
    """The rows, sorted, in groups of rows next to one another."""
    found = []
    for y in sorted(rows):
        if found and y - found[-1][-1] <= 3:
            found[-1].append(y)
        else:
            found.append([y])
    return found


def figure(session, picture):
    """The texts and segments the view shows, as window offsets: each text as its box (left, top,
    right, bottom) of written rows next to one another, each segment as (left, right, middle row)
    of its long runs of the curves' colour."""
    ox, oy = session.origin
    written, curves = {}, {}
    for y in range(INSIDE[1], INSIDE[3]):
        for x in range(INSIDE[0], INSIDE[2]):
            colour = picture.rgb(ox + x, oy + y)
            if dark(*colour):
                written.setdefault(y, []).append(x)
            elif green(*colour):
                curves.setdefault(y, []).append(x)
    texts = [(min(min(written[y]) for y in rows), rows[0], max(max(written[y]) for y in rows), rows[-1])
             for rows in groups(written)]
    long = {y: [run for run in runs(curves[y]) if run[1] - run[0] >= SEGMENT_RUN] for y in curves}
    segments = [(min(run[0] for y in rows for run in long[y]), max(run[1] for y in rows for run in long[y]),
                 (rows[0] + rows[-1]) / 2)
                for rows in groups(y for y in long if long[y])]
    return texts, segments


def stands_on(text, segment):
    """Whether the text stands on the segment as the first was put there: starting a quarter of the
    way along it, its lowest row just above it."""
    left, _, _, bottom = text
    first, last, row = segment
    return abs((left - first) / (last - first) - QUARTER) < ALONG and ABOVE[0] <= row - bottom <= ABOVE[1]


def texts_on_segments(session, name, count):
    """A look: whether the view shows count segments and count texts, each text standing on its own
    segment where the first was put."""
    def look():
        texts, segments = figure(session, session.shot(name))
        return (len(texts) == count and len(segments) == count
                and all(sum(stands_on(t, s) for t in texts) == 1 for s in segments))
    return look


def expect_texts_on_segments(session, name, count, what):
    """Waits until the view shows count texts each on its own segment; a failure says what it shows."""
    try:
        wait_for(what, texts_on_segments(session, name, count), STEP_BOUND)
    except Failure:
        texts, segments = figure(session, session.settled(name))
        raise Failure(f"{what}: the view shows the texts {texts} and the segments {segments}, not {count} texts "
                      f"each a quarter of the way along its segment") from None


def park(session):
    xdotool("mousemove", "--window", session.document, *PARKED)


def again_while_lost(what, act, look):
    """act(), made again while look() does not answer within the bound of a click: a busy machine
    can lose a click."""
    for attempt in range(ATTEMPTS):
        act()
        try:
            wait_for(what, look, CLICK_BOUND)
            return
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            made_again(what, lost)


def make_segment_and_length(session):
    session.click(POINT)
    for place in (A, B):
        place_point(session, place)

    def segment():
        session.click(SEGMENT)
        for place in (A, B):
            session.click(place)
        session.click(ARROW)
        park(session)

    again_while_lost("the segment", segment, lambda: len(figure(session, session.shot("segment"))[1]) == 1)

    def length():
        polar.choose_tool(session, "measure_toolset", LENGTH_ENTRY)
        session.click(ON_SEGMENT)
        session.click(ARROW)
        park(session)

    again_while_lost("the length's text on the segment", length, texts_on_segments(session, "measured", 1))


def delete_end_and_undo(session):
    def delete():
        session.click(A)
        session.menu(EDIT_MENU, "d")
        park(session)

    again_while_lost("Edit > Delete to take the segment and its text away", delete,
                     lambda: figure(session, session.shot("deleted")) == ([], []))
    session.menu(EDIT_MENU, "u")
    expect_texts_on_segments(session, "undone", 1, "Edit > Undo to bring the length's text back onto its segment")


def copy_and_paste(session):
    choose(session, EDIT_MENU, "a")
    choose(session, EDIT_MENU, "c")

    # The first move once the paste is done starts the copy's move; the copy then follows the
    # pointer, and its end points show beside it, where no point was. A paste whose copy does not
    # follow is taken back with Escape and made again.
    for attempt in range(ATTEMPTS):
        choose(session, EDIT_MENU, "p")
        for place in ((PASTED[0] - 40, PASTED[1] - 40), PASTED):
            at_rest(session.process)
            xdotool("mousemove", "--window", session.document, *place)
        try:
            wait_for("the pasted copy to follow the pointer",
                     lambda: points_near(session, session.shot("following"), PASTED), CLICK_BOUND)
            break
        except Failure as lost:
            if attempt == ATTEMPTS - 1:
                raise
            xdotool("key", "Escape")
            made_again("Edit > Paste", lost)
    session.click(PASTED)
    # The copy put down is selected, drawn glowing: Escape clears the selection.
    xdotool("key", "Escape")
    park(session)
    expect_texts_on_segments(session, "pasted", 2, "the copy put down with Edit > Paste")


def points_near(session, picture, place):
    """Whether the points' colour shows on the row of the place, within the view."""
    ox, oy = session.origin
    return any(red(*picture.rgb(ox + x, oy + y)) for x in range(INSIDE[0], INSIDE[2]) for y in range(place[1] - 4, place[1] + 5))


def segment_labels_anchored(saved, count, where):
    """The saved labels on segments: count of them, each on a segment, each with where it sits on
    its segment, which is the same for all."""
    segments = {output for _, output in saved.relations("segment_by_two_points3", "out_subline")}
    labels = [element for element in saved.elements.values() if element.tag == "label_of_subline3"]
    check(len(labels) == count, f"{where}: {len(labels)} labels on segments saved, not {count}")
    for label in labels:
        name = label.findtext("object_id")
        on = label.find("object_attributes").findtext("in_object")
        check(on in segments, f"{where}: the label {name} is saved on {on}, not on a segment of {sorted(segments)}")
        check(label.findtext("label_anchor"), f"{where}: the label {name} on the segment {on} is saved without its "
              "label_anchor")
    places = {label.findtext("label_anchor") for label in labels}
    check(len(places) == 1, f"{where}: the labels are saved at {places}, not at one place along their segments")


def run(home):
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    make_segment_and_length(session)
    delete_end_and_undo(session)
    segment_labels_anchored(save_as(session, os.path.join(home, "undone.kx3")), 1, "after Delete and Undo")
    copy_and_paste(session)
    pasted = os.path.join(home, "pasted.kx3")
    segment_labels_anchored(save_as(session, pasted), 2, "after Paste")
    session.quit("the first session")

    session = Session(home, [pasted], os.path.basename(pasted), lambda s, picture: True)
    expect_texts_on_segments(session, "reopened", 2, "the file opened again")
    segment_labels_anchored(save_as(session, os.path.join(home, "reopened.kx3")), 2, "after opening the file again")
    session.quit("the second session")


def main():
    return run_in_a_home(run, "a segment's length stays on its segment through Delete and Undo, Paste, Save and opening "
                              "the file again")


if __name__ == "__main__":
    sys.exit(main())
