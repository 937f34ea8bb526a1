#!/usr/bin/python3
"""Writes the two DXF plates with ezdxf (run: python3 make-plates.py, in this folder).

The plate: 40 x 20 mm, corners of radius 4, a hole of diameter 8 in its middle.
"""
import math

import ezdxf

BULGE = math.tan(math.radians(90.0) / 4.0)  # a quarter circle

# Counter-clockwise, bulge on the vertex that starts each corner arc.
OUTLINE = [
    (4, 0, 0), (36, 0, BULGE), (40, 4, 0), (40, 16, BULGE),
    (36, 20, 0), (4, 20, BULGE), (0, 16, 0), (0, 4, BULGE),
]


def clockwise(points):
    """The same outline walked the other way: the arcs turn clockwise."""
    reversed_points = []
    count = len(points)
    for index in range(count):
        x, y, _ = points[(count - index) % count]
        bulge = points[(count - index - 1) % count][2]
        reversed_points.append((x, y, -bulge))
    return reversed_points


def r2000():
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 4  # millimetres
    msp = doc.modelspace()
    msp.add_lwpolyline(OUTLINE, format="xyb", close=True)
    msp.add_circle((20, 10), 4)
    doc.saveas("rounded-plate-r2000.dxf")


def r12():
    doc = ezdxf.new("R12")
    msp = doc.modelspace()
    polyline = msp.add_polyline2d([(x, y) for x, y, _ in clockwise(OUTLINE)], close=True)
    for vertex, (_, _, bulge) in zip(polyline.vertices, clockwise(OUTLINE)):
        vertex.dxf.bulge = bulge
    msp.add_circle((20, 10), 4)
    doc.saveas("rounded-plate-r12.dxf")


if __name__ == "__main__":
    print("ezdxf", ezdxf.__version__)
    r2000()
    r12()
