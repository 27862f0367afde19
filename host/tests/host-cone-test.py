#!/usr/bin/env python3
"""host-cone-test.py HOST FOLDER [GL_DRIVER]

The cone tool as a user reaches it, on the virtual display that the test's registration started.
Three points clicked on the base plane are saved; the file gains the circle of the sphere centred
on the first through the second, cut by the upright plane through both, the one tool that makes a
circle being another's. Opened again, the cone tool takes the circle, clicked
across from the second point, and the third point as apex: the cone fills the picture between the
apex and the circle's centre; Edit > Undo takes it away and Redo brings it back; the saved file
holds the cone's relation on the circle and the apex. The sessions, pictures and checks are the
acceptance test's.
"""
import importlib.util
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

_spec = importlib.util.spec_from_file_location(
    "acceptance", os.path.join(os.path.dirname(os.path.abspath(__file__)), "host-acceptance-test.py"))
acceptance = importlib.util.module_from_spec(_spec)
sys.modules["acceptance"] = acceptance
_spec.loader.exec_module(acceptance)
from acceptance import (ARROW, EDIT_MENU, FILE_MENU, HOST, POINT, STEP_BOUND, Failure, SavedDocument, Session, check,
                        wait_for, window_name, xdotool)

FOLDER = acceptance.FOLDER

# The circle's centre and a point on it, at one height on the screen, and the apex nearer the
# viewer. The view projects in parallel: the circle's point across from the second one is where
# the centre's mirror of it falls on the screen, on the sphere's outline too, which the tool
# refuses. The cone covers the axis from apex to centre.
CENTRE, ON_IT, APEX = (424, 341), (504, 341), (424, 461)
ACROSS = (2 * CENTRE[0] - ON_IT[0], 2 * CENTRE[1] - ON_IT[1])
ON_AXIS = (409, 386, 439, 416)


def cone_button():
    """The cone toolset's button, where the full tool bar lists it."""
    with open(os.path.join(os.path.dirname(os.path.dirname(HOST)), "etc", "tools.kx3"), encoding="utf-8") as tools:
        toolsets = re.search(r"<toolsets>([^<]*)</toolsets>", tools.read()).group(1).split()
    check("cone_toolset" in toolsets, f"the tool bar has no cone toolset: {toolsets}")
    return (18 + 33 * toolsets.index("cone_toolset") + 1, 21)


def on_axis(session, picture):
    left, top = session.screen(ON_AXIS[:2])
    right, bottom = session.screen(ON_AXIS[2:])
    return picture.region((left, top, right, bottom))


def save_as(session, path):
    session.menu(FILE_MENU, "a")
    wait_for("the Save As dialog", session.other_window, STEP_BOUND)
    acceptance.time.sleep(1.0)
    xdotool("type", "--delay", 20, path)
    xdotool("key", "Return")
    wait_for("the saved file", lambda: not session.other_window() and os.path.exists(path), STEP_BOUND)
    wait_for("the document window named after the file", lambda: window_name(session.document) == os.path.basename(path),
             STEP_BOUND)


def element(tag, key, children, layer=None):
    made = ET.Element(tag)
    ET.SubElement(made, "object_id").text = key
    values = {k: v for k, v in children.items() if k == "value"}
    for name, text in values.items():
        ET.SubElement(made, name).text = text
    attributes = ET.SubElement(made, "object_attributes")
    for name, text in children.items():
        if name != "value":
            ET.SubElement(attributes, name).text = text
    if layer:
        ET.SubElement(attributes, "engine_attribute_2064").text = layer
    return made


def add_circle(path):
    """Adds the circle on the first two points, in the upright plane through them; answers the
    circle's key."""
    tree = ET.parse(path)
    root = tree.getroot()
    points = [e.find("object_attributes").findtext("out_point") for e in root if e.tag == "free_point_on_plane3"]
    check(len(points) == 3, f"{len(points)} points saved, not three")
    values = {e.findtext("object_id"): e.findtext("value") for e in root if e.tag == "point3"}
    (ax, ay, _), (bx, by, _) = (acceptance.coordinates(values[key]) for key in points[:2])
    # The plane through both points that holds the vertical: its normal lies in the base plane.
    nx, ny = by - ay, ax - bx
    norm = math.hypot(nx, ny)
    plane = f"({nx / norm!r},{ny / norm!r},0,{-(nx * ax + ny * ay) / norm!r})"
    layer = next(e.find("object_attributes").findtext("engine_attribute_2064") for e in root if e.tag == "point3")
    added = [
        element("plane3", "-100", {"value": plane}),
        element("sphere_by_center_and_point3", "-101", {"in_center": points[0], "in_point": points[1], "out_quadric": "-102"}),
        element("quadric3", "-102", {}),
        element("conic_by_quadric_and_plane3", "-103", {"in_quadric": "-102", "in_plane": "-100", "out_conic": "-104"}),
        element("conic3", "-104", {}, layer),
    ]
    at = [i for i, e in enumerate(root) if e.tag == "settings"][0]
    for offset, made in enumerate(added):
        root.insert(at + offset, made)
    tree.write(path, encoding="UTF-8", xml_declaration=True)
    return points


def run(home):
    base = os.path.join(home, "base.kx3")
    session = Session(home, [], "Untitled 1", lambda s, picture: True)
    session.click(POINT)
    for place in (CENTRE, ON_IT, APEX):
        session.click(place)
    session.click(ARROW)
    session.settled("points")
    save_as(session, base)
    session.quit("the points saved")
    points = add_circle(base)

    session = Session(home, [base], "base.kx3", lambda s, picture: True)
    before = on_axis(session, session.settled("circle"))
    session.click(cone_button())
    for place in (ACROSS, APEX):
        session.click(place)
    session.click(ARROW)
    drawn = on_axis(session, session.settled("cone"))
    check(drawn != before, "the cone leaves the picture between its apex and its base's centre as it was")

    session.menu(EDIT_MENU, "u")
    wait_for("Undo to take the cone away", lambda: on_axis(session, session.shot("undone")) == before, STEP_BOUND)
    session.menu(EDIT_MENU, "r")
    wait_for("Redo to bring the cone back", lambda: on_axis(session, session.shot("redone")) == drawn, STEP_BOUND)

    path = os.path.join(home, "cone.kx3")
    save_as(session, path)
    saved = SavedDocument(path)
    shutil.copy(path, os.path.join(FOLDER, "saved.kx3"))
    cones = [e for e in saved.elements.values() if e.tag == "cone_by_conic_and_point3"]
    check(len(cones) == 1, f"{len(cones)} cones saved, not one")
    attributes = cones[0].find("object_attributes")
    base_conic, apex = attributes.findtext("in_conic"), attributes.findtext("in_point")
    sections = [e.find("object_attributes").findtext("out_conic") for e in saved.elements.values()
                if e.tag == "conic_by_quadric_and_plane3"]
    check(sections == [base_conic], f"the cone stands on {base_conic}, not on the circle {sections}")
    placed = [e.find("object_attributes").findtext("out_point") for e in saved.elements.values()
              if e.tag == "free_point_on_plane3"]
    check(len(placed) == 3 and apex == placed[2], f"the cone's apex is {apex}, not the third point of {placed}")
    check(points == placed, f"the points {placed} are not those of the first file {points}")
    session.quit("the end")


def main():
    os.makedirs(FOLDER, exist_ok=True)
    for old in os.listdir(FOLDER):
        if old.endswith((".png", ".txt", ".kx3")):
            os.remove(os.path.join(FOLDER, old))
    home = tempfile.mkdtemp(prefix="home-", dir=FOLDER)
    window_manager = subprocess.Popen(["openbox"], env=dict(os.environ, HOME=home),
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        run(home)
        print("a cone made with the tool on a circle and a point, undone, redone and saved on them")
        return 0
    except Failure as failure:
        print(f"FAILED: {failure}")
        return 1
    finally:
        for process in acceptance.RUNNING:
            if process.poll() is None:
                process.kill()
                process.wait()
        window_manager.terminate()
        window_manager.wait()
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
