#!/usr/bin/env python3
"""host-style-box-test.py HOST FOLDER [GL_DRIVER]

The style palette as a user reaches it, on the virtual display that the test's registration
started: a point made with the point tool and selected with the arrow, View > Style Palette shows
the palette; its point colour button opens the colour picker, and blue chosen there shows on the
point and is written in the saved file; Edit > Undo brings the point's red back. The sessions,
pictures and checks are the acceptance test's.
"""
import os
import re
import sys
import time

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import (ARROW, ATTEMPTS, EDIT_MENU, P1, PARKED, PLANE_SPOT, POINT, STEP_BOUND, WHITE, Failure, Picture,
                        Session, blue, check, made_again, place_point, plain_document, red, save_as, show_palette,
                        wait_for, xdotool)

CAPTION = "^Styles$"
# The swatch of a colour button: the colour, or light gray crossed in red for no common colour.
LIGHT_GRAY = (192, 192, 192)


def geometry(window):
    found = dict(re.findall(r"(\w+)=(-?\d+)", xdotool("getwindowgeometry", "--shell", window)))
    return int(found["X"]), int(found["Y"]), int(found["WIDTH"]), int(found["HEIGHT"])


def centre(pixels):
    xs = [x for x, _ in pixels]
    ys = [y for _, y in pixels]
    return (min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2


def point_colour_button(palette):
    """The screen centre of the palette's first colour swatch, the point colour's: the topmost one
    at the palette's left edge, once the palette shows the selected point."""
    def found():
        x, y, width, height = geometry(palette)
        picture = Picture("palette")
        swatch = [(px, py) for py in range(max(y, 0), min(y + height, picture.height))
                  for px in range(max(x, 0), min(x + 40, picture.width))
                  if picture.rgb(px, py) == LIGHT_GRAY or red(*picture.rgb(px, py))]
        if not swatch:
            return None
        top = min(py for _, py in swatch)
        return centre([(px, py) for px, py in swatch if py < top + 16])
    return wait_for("the point colour button", found, STEP_BOUND)


def choose_colour(button, cell_rgb, shown):
    """Opens the colour picker with a click on the button, hovers over the cell of the colour and
    clicks it; again while shown() does not hold."""
    for attempt in range(ATTEMPTS):
        xdotool("mousemove", *button)
        time.sleep(0.5)
        xdotool("click", 1)

        def colour_cell():
            picture = Picture("picker")
            cells = [(px, py) for py in range(button[1] - 10, min(button[1] + 120, picture.height))
                     for px in range(button[0] - 20, min(button[0] + 200, picture.width))
                     if picture.rgb(px, py) == cell_rgb]
            return centre(cells) if len(cells) > 20 else None
        try:
            cell = wait_for(f"the colour picker's cell of {cell_rgb}", colour_cell, STEP_BOUND // ATTEMPTS)
            xdotool("mousemove", cell[0] - 2, cell[1])
            time.sleep(0.3)
            xdotool("mousemove", *cell)
            time.sleep(0.5)
            xdotool("click", 1)
            return wait_for(f"the colour {cell_rgb} chosen", shown, STEP_BOUND // ATTEMPTS)
        except Failure as lost:
            xdotool("key", "Escape")
            if attempt == ATTEMPTS - 1:
                raise
            made_again(f"the colour picker's cell of {cell_rgb}, from a click on the button at {button}", lost)


def choose_blue(session, button):
    return choose_colour(button, (0, 0, 255), lambda: point_shows(session, blue))


def point_shows(session, colour, place=P1):
    picture = session.shot("point-colour")
    return picture.near(*session.screen(place), colour, 4)


def run(home):
    session = Session(home, [plain_document(home)], "plain.kx3",
                      lambda s, picture: picture.rgb(*s.screen(PLANE_SPOT)) == WHITE)
    session.click(POINT)
    place_point(session, P1)
    session.click(ARROW)
    session.click(P1)
    xdotool("mousemove", "--window", session.document, *PARKED)

    palette = show_palette(session, "s", CAPTION)
    button = point_colour_button(palette)
    choose_blue(session, button)
    check(not point_shows(session, red), "the point still shows red beside the chosen blue")

    path = os.path.join(home, "styled.kx3")
    saved = save_as(session, path)
    check(len(saved.free_points) == 1, f"the saved file holds {len(saved.free_points)} free points, not one")
    point = saved.elements[next(iter(saved.free_points))]
    colour = point.find("object_attributes").findtext("point_color") if point.find("object_attributes") is not None else None
    check(colour and "blue" in colour, f"the saved point's colour is {colour!r}, not the blue chosen")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to bring the point's red back",
             lambda: point_shows(session, red) and not point_shows(session, blue), STEP_BOUND)
    session.quit("the end", discard=True)


def main():
    return acceptance.run_in_a_home(run, "a colour chosen in the style palette shows on the selected point, is saved, "
                                         "and Undo takes it back")


if __name__ == "__main__":
    sys.exit(main())
