#!/usr/bin/env python3
"""host-hidden-parts-style-test.py HOST FOLDER [GL_DRIVER]

The hidden-parts style of the preferences as a user sees it drawn, on the virtual display that the
test's registration started: a document with the base plane and a line that crosses it, half above
and half below, opened once with the settings that a new user has and once with the user's
settings giving lines a red hidden-parts style. Only the second draws the half behind the plane
tinted red (faded, as every hidden part is drawn); the half in front keeps its own colour. The
sessions, pictures and checks are the acceptance test's.
"""
import os
import sys

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import HOST, Session, blue, check, run_in_a_home

# The line through a point below the plane and one above it, both in the view.
ENDS = ("(-4,-1,-3,1)", "(4,1,3,1)")
# The user's settings as the preferences write them: lines' hidden parts in the red of the colours.
RED_HIDDEN_LINES = ('<?xml version="1.0" encoding="UTF-8"?>\n<settings><engine_class_2067><object_id>'
                    'line3_hidden_style</object_id><object_attributes><curve_color>red_color</curve_color>'
                    '</object_attributes></engine_class_2067></settings>\n')
# Pixels of red faded over the blue plane: they stay bluish, but redder than green, which neither
# the plane, the line's own grey green nor the points' plain red are.
TINTED_ENOUGH = 50


def crossing_document(home):
    template = os.path.join(os.path.dirname(os.path.dirname(HOST)), "templates", "Empty.kx3")
    with open(template, encoding="utf-8") as text:
        document = text.read()
    parts = [f"<free_point_in_space3><position>{end}</position><object_attributes><out_point>#{101 + i}</out_point>"
             f"</object_attributes></free_point_in_space3><point3><object_id>#{101 + i}</object_id><value>{end}</value>"
             "</point3>" for i, end in enumerate(ENDS)]
    parts.append("<line_by_two_points3><object_attributes><in_points>#101 #102</in_points><out_line>#103</out_line>"
                 "</object_attributes></line_by_two_points3><line3><object_id>#103</object_id></line3>")
    path = os.path.join(home, "crossing.kx3")
    with open(path, "w", encoding="utf-8") as text:
        text.write(document.replace("</document>", "\n".join(parts) + "\n</document>"))
    return path


def tinted(r, g, b):
    return b > r > g + 15


def view_pixels(home, path, name):
    """The pixels of the view once it stands still, as (r, g, b) triples."""
    session = Session(home, [path], "crossing.kx3", lambda s, picture: any(
        blue(*picture.view[at:at + 3]) for at in range(0, len(picture.view), 3)))
    view = session.settled(name).view
    session.quit(name)
    return [tuple(view[at:at + 3]) for at in range(0, len(view), 3)]


def run(home):
    path = crossing_document(home)
    plain = view_pixels(home, path, "own-style")
    check(sum(tinted(*p) for p in plain) < TINTED_ENOUGH // 5, "red-tinted pixels behind the plane without a style")
    folder = os.path.join(home, ".Tivra3D-2.1")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    with open(os.path.join(folder, "settings.kx3"), "w", encoding="utf-8") as settings:
        settings.write(RED_HIDDEN_LINES)
    red = view_pixels(home, path, "red-hidden-style")
    # What the style changed: the half behind the plane, tinted, and nothing else of the figure.
    changed = [after for before, after in zip(plain, red) if before != after]
    tints = sum(tinted(*p) for p in changed)
    check(tints >= TINTED_ENOUGH, f"only {tints} red-tinted pixels behind the plane with the red hidden-parts style")
    check(tints * 10 >= len(changed) * 8, f"the style changed {len(changed)} pixels, of which only {tints} are the "
                                          "red-tinted hidden half")


def main():
    return run_in_a_home(run, "a red hidden-parts style of lines tints the half of a line behind the plane red")


if __name__ == "__main__":
    sys.exit(main())
