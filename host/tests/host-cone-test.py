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
import math
import os
import shutil
import sys
import xml.etree.ElementTree as ET

import siblings

acceptance = siblings.load("acceptance", "host-acceptance-test.py")
from acceptance import ARROW, POINT, SavedDocument, Session, check, made_undone_and_redone, part, save_as

FOLDER = acceptance.FOLDER

# The circle's centre and a point on it, at one height on the screen, and the apex nearer the
# viewer. The circle is clicked at its top: where it meets the base plane, at the ends of its
# row, a click takes the point the two have in common. The cone covers the axis from apex to
# centre.
CENTRE, ON_IT, APEX = (424, 341), (504, 341), (424, 461)
TOP = (424, 267)
ON_AXIS = (409, 386, 439, 416)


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
    # The plane and the sphere stay on the page's hidden layer: drawn, they would cover the circle
    # and take the tool's clicks.
    hidden = next(e.findtext("object_id") for e in root if e.tag == "page") + "/hidden_layer"
    added = [
        element("plane3", "-100", {"value": plane}, hidden),
        element("sphere_by_center_and_point3", "-101", {"in_center": points[0], "in_point": points[1], "out_quadric": "-102"}),
        element("quadric3", "-102", {}, hidden),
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
    before = part(ON_AXIS)(session, session.settled("circle"))
    # The cone fills the picture between its apex and its base's centre.
    made_undone_and_redone(session, "cone_toolset", (TOP, APEX), "cone", part(ON_AXIS), before)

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
    return acceptance.run_in_a_home(run, "a cone made with the tool on a circle and a point, undone, redone and saved on them")


if __name__ == "__main__":
    sys.exit(main())
