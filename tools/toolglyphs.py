#!/usr/bin/python3
"""Draws the glyphs of the tool buttons (24 x 24) and of the Undo and Redo
buttons (16 x 16, beside their drop-down arrows) as BMP files.

Usage: toolglyphs.py <output folder>

Writes one <NAME>.bmp per glyph resource that kestrel/shell/toolglyphs.rc
names, the same picture as tools/<class>-<icon key>.bmp of the tool it
shows, then toolglyphs.stamp (the build's mark that the set is complete).
The background is magenta: the buttons treat the bottom-left pixel's colour
as transparent, so nothing is drawn there.
"""
import os
import sys

from PIL import Image, ImageDraw

SIZE = 24
# The Undo and Redo buttons are 28 pixels wide and keep room for the arrow
# of their drop-down list of steps.
SMALL_GLYPHS = {"UNDO": 16, "REDO": 16}
BACK = (255, 0, 255)
INK = (0, 0, 0)
RED = (200, 0, 0)
BLUE = (0, 0, 200)
GREEN = (0, 140, 0)
GREY = (128, 128, 128)
WHITE = (255, 255, 255)
YELLOW = (230, 200, 0)


def dashed_rect(d, box, colour=INK, dash=2):
    x0, y0, x1, y1 = box
    for x in range(x0, x1 + 1):
        if (x - x0) // dash % 2 == 0:
            d.point((x, y0), colour)
            d.point((x, y1), colour)
    for y in range(y0, y1 + 1):
        if (y - y0) // dash % 2 == 0:
            d.point((x0, y), colour)
            d.point((x1, y), colour)


def round_brush(d, r):
    d.ellipse((12 - r, 12 - r, 12 + r, 12 + r), fill=INK)


def square_brush(d, r):
    d.rectangle((12 - r, 12 - r, 12 + r, 12 + r), fill=INK)


def brush_any(d, shape):
    # The current size: the shape with arrows pointing out of it.
    shape(d, 4)
    d.line((2, 2, 6, 6), fill=RED)
    d.line((2, 2, 2, 5), fill=RED)
    d.line((2, 2, 5, 2), fill=RED)
    d.line((21, 21, 17, 17), fill=RED)
    d.line((21, 21, 21, 18), fill=RED)
    d.line((21, 21, 18, 21), fill=RED)


# The fixed-size brushes: 3, 11 and 21 pixels across.
BUILT_IN_BRUSHES = {
    "P_brush_crc-3x3": (round_brush, 1), "P_brush_crc-11x11": (round_brush, 5),
    "P_brush_crc-21x21": (round_brush, 10), "P_brush_box-3x3": (square_brush, 1),
    "P_brush_box-11x11": (square_brush, 5), "P_brush_box-21x21": (square_brush, 10),
}


def pen_tip(d, x, y):
    d.polygon([(x, y), (x + 3, y - 7), (x + 7, y - 3)], fill=YELLOW, outline=INK)
    d.line((x + 3, y - 7, x + 12, y - 16), fill=INK)
    d.line((x + 7, y - 3, x + 16, y - 12), fill=INK)


def turning_arrow(d, left):
    # A half turn over the top with the head at its end: back (left) or
    # forward (right).
    d.arc((2, 3, 13, 14), 180, 360, fill=BLUE, width=2)
    if left:
        d.polygon([(0, 8), (6, 8), (3, 13)], fill=BLUE)
    else:
        d.polygon([(9, 8), (15, 8), (12, 13)], fill=BLUE)
    d.line((2, 14, 13, 14), fill=GREY)


def draw(kind):
    size = SMALL_GLYPHS.get(kind, SIZE)
    img = Image.new("RGB", (size, size), BACK)
    d = ImageDraw.Draw(img)
    if kind == "UNDO":
        turning_arrow(d, True)
    elif kind == "REDO":
        turning_arrow(d, False)
    elif kind in BUILT_IN_BRUSHES:
        shape, radius = BUILT_IN_BRUSHES[kind]
        shape(d, radius)
    elif kind == "P_brush_crc-CircBrushIcon":
        brush_any(d, round_brush)
    elif kind == "P_brush_box-RectBrushIcon":
        brush_any(d, square_brush)
    elif kind == "P_pen_cont-ContFhandIcon":
        d.line([(2, 18), (6, 12), (10, 16), (14, 10)], fill=BLUE, width=2)
        pen_tip(d, 14, 10)
    elif kind == "P_pen_disc-DotFhandIcon":
        for x, y in [(2, 18), (6, 13), (10, 16)]:
            d.ellipse((x - 1, y - 1, x + 1, y + 1), fill=BLUE)
        pen_tip(d, 14, 10)
    elif kind == "P_pen_one-SingleFhandIcon":
        d.ellipse((3, 15, 7, 19), fill=BLUE)
        pen_tip(d, 14, 10)
    elif kind == "P_line-SingleLineIcon":
        d.line((3, 20, 20, 3), fill=INK, width=2)
    elif kind == "P_line_cont-ContLineIcon":
        d.line([(3, 20), (8, 5), (14, 16), (20, 3)], fill=INK, width=2)
    elif kind == "P_spline-SingleCurveIcon":
        d.arc((2, 4, 21, 30), 200, 340, fill=INK, width=2)
    elif kind == "P_spline_cont-ContCurveIcon":
        d.arc((2, 3, 13, 16), 180, 360, fill=INK, width=2)
        d.arc((11, 8, 22, 21), 0, 180, fill=INK, width=2)
    elif kind == "P_box_rect-BoxRectIcon":
        d.rectangle((3, 5, 20, 18), outline=INK, width=2)
    elif kind == "P_box_rectf-BoxRectfIcon":
        d.rectangle((3, 5, 20, 18), fill=BLUE, outline=INK)
    elif kind == "P_box_sqr-BoxSqrIcon":
        d.rectangle((4, 4, 19, 19), outline=INK, width=2)
    elif kind == "P_box_sqrf-BoxSqrfIcon":
        d.rectangle((4, 4, 19, 19), fill=BLUE, outline=INK)
    elif kind == "P_circle-CircleIcon":
        d.ellipse((3, 3, 20, 20), outline=INK, width=2)
    elif kind == "P_circlef-CirclefIcon":
        d.ellipse((3, 3, 20, 20), fill=BLUE, outline=INK)
    elif kind == "P_ellipse-EllipseIcon":
        d.ellipse((2, 6, 21, 17), outline=INK, width=2)
    elif kind == "P_ellipsef-EllipsefIcon":
        d.ellipse((2, 6, 21, 17), fill=BLUE, outline=INK)
    elif kind == "P_fill_draw-ShapefIcon":
        d.polygon([(4, 12), (7, 4), (13, 6), (20, 3), (19, 13), (14, 20), (6, 18)], fill=GREEN, outline=INK)
    elif kind == "P_fill_poly-PolygonfIcon":
        d.polygon([(3, 19), (8, 4), (20, 8), (15, 20)], fill=GREEN, outline=INK)
    elif kind == "P_spray-SprayIcon":
        d.rectangle((14, 10, 20, 21), fill=GREY, outline=INK)
        d.rectangle((16, 7, 18, 9), fill=INK)
        for x, y in [(3, 4), (7, 3), (5, 7), (10, 5), (2, 10), (8, 9), (12, 8), (6, 12), (3, 15)]:
            d.point((x, y), RED)
    elif kind == "P_airbrush-ABrushIcon":
        d.polygon([(12, 20), (20, 12), (22, 14), (14, 22)], fill=GREY, outline=INK)
        for r, colour in [(7, (240, 180, 180)), (5, (230, 120, 120)), (3, RED)]:
            d.ellipse((8 - r, 8 - r, 8 + r, 8 + r), fill=colour)
    elif kind == "P_fill_solid-SolidFillIcon":
        d.polygon([(4, 10), (12, 3), (19, 10), (11, 17)], fill=WHITE, outline=INK)
        d.polygon([(19, 10), (21, 16), (20, 19), (18, 16)], fill=BLUE)
    elif kind == "P_fill_pattern-PatFillIcon":
        d.polygon([(4, 10), (12, 3), (19, 10), (11, 17)], fill=WHITE, outline=INK)
        for x in range(6, 18, 3):
            for y in range(6, 16, 3):
                d.point((x, y), BLUE)
        d.polygon([(19, 10), (21, 16), (20, 19), (18, 16)], fill=BLUE)
    elif kind == "P_text-TextIcon":
        d.polygon([(11, 3), (13, 3), (20, 20), (17, 20), (12, 7), (7, 20), (4, 20)], fill=INK)
        d.line((8, 14, 16, 14), fill=INK, width=2)
    elif kind == "P_cut_box-CutRectIcon":
        dashed_rect(d, (3, 4, 20, 19))
    elif kind == "P_cut_draw-CutFhandIcon":
        pts = [(4, 10), (7, 3), (14, 5), (20, 4), (19, 14), (13, 20), (5, 17), (4, 10)]
        for i in range(len(pts) - 1):
            if i % 2 == 0:
                d.line(pts[i] + pts[i + 1], fill=INK)
    elif kind == "P_cut_poly-CutPolygonIcon":
        pts = [(3, 19), (8, 4), (20, 8), (15, 20), (3, 19)]
        for a, b in zip(pts, pts[1:]):
            d.line(a + b, fill=INK)
        for x, y in pts[:-1]:
            d.rectangle((x - 1, y - 1, x + 1, y + 1), fill=RED)
    elif kind == "P_cut_wand-CutWandIcon":
        d.line((4, 20, 15, 9), fill=INK, width=2)
        d.line((15, 9, 18, 6), fill=WHITE, width=2)
        for a, b in [((18, 1), (18, 4)), ((20, 6), (23, 6)), ((20, 3), (22, 1)), ((14, 3), (15, 4))]:
            d.line(a + b, fill=YELLOW)
    elif kind == "P_cut_resize-CutPredefRectIcon":
        dashed_rect(d, (3, 4, 20, 19))
        d.line((7, 12, 16, 12), fill=RED)
        d.line((7, 10, 7, 14), fill=RED)
        d.line((16, 10, 16, 14), fill=RED)
    elif kind == "P_clone-CloneIcon":
        d.rectangle((2, 2, 11, 11), fill=GREEN, outline=INK)
        d.rectangle((12, 12, 21, 21), fill=GREEN, outline=INK)
        d.line((11, 6, 16, 6), fill=RED)
        d.line((16, 6, 16, 12), fill=RED)
    elif kind == "P_get_col-GetColIcon":
        d.line((4, 20, 13, 11), fill=INK, width=2)
        d.ellipse((13, 4, 20, 11), fill=GREY, outline=INK)
        d.rectangle((2, 19, 5, 22), fill=RED)
    elif kind == "P_ch_col-ChangeColIcon":
        d.rectangle((2, 4, 9, 11), fill=RED, outline=INK)
        d.rectangle((14, 12, 21, 19), fill=BLUE, outline=INK)
        d.line((8, 15, 13, 15), fill=INK)
        d.polygon([(13, 13), (13, 17), (15, 15)], fill=INK)
    elif kind == "P_grid-GridIcon":
        for v in range(3, 22, 6):
            d.line((v, 2, v, 21), fill=GREY)
            d.line((2, v, 21, v), fill=GREY)
    elif kind == "P_clear-ClrImageIcon":
        d.rectangle((4, 2, 19, 21), fill=WHITE, outline=INK)
        d.line((8, 7, 15, 16), fill=RED, width=2)
        d.line((15, 7, 8, 16), fill=RED, width=2)
    else:
        raise SystemExit("no drawing for " + kind)
    # The transparent key must survive at the bottom-left corner.
    img.putpixel((0, size - 1), BACK)
    return img


# Each glyph resource pictures the tool the tool buttons bind to it, named
# here by the tool's class and icon key (the icon key alone is shared by the
# round and square brushes of one size).
GLYPHS = {
    "BRUSH1": "P_brush_crc-CircBrushIcon", "BRUSH11": "P_brush_crc-3x3", "BRUSH12": "P_brush_crc-11x11",
    "BRUSH13": "P_brush_crc-21x21", "BRUSH2": "P_brush_box-RectBrushIcon", "BRUSH21": "P_brush_box-3x3",
    "BRUSH22": "P_brush_box-11x11", "BRUSH23": "P_brush_box-21x21", "PEN1": "P_pen_cont-ContFhandIcon",
    "PEN2": "P_pen_disc-DotFhandIcon", "PEN3": "P_pen_one-SingleFhandIcon", "LINE1": "P_line-SingleLineIcon",
    "LINE2": "P_line_cont-ContLineIcon", "SPLINE1": "P_spline-SingleCurveIcon", "SPLINE2": "P_spline_cont-ContCurveIcon",
    "RECT1": "P_box_rectf-BoxRectfIcon", "RECT2": "P_box_rect-BoxRectIcon", "RECT3": "P_box_sqrf-BoxSqrfIcon",
    "RECT4": "P_box_sqr-BoxSqrIcon", "CRC1": "P_circle-CircleIcon", "CRC2": "P_circlef-CirclefIcon",
    "CRC3": "P_ellipse-EllipseIcon", "CRC4": "P_ellipsef-EllipsefIcon", "FILLDRAW": "P_fill_draw-ShapefIcon",
    "FILLPOLY": "P_fill_poly-PolygonfIcon", "SPRAY1": "P_spray-SprayIcon", "SPRAY2": "P_airbrush-ABrushIcon",
    "FILL1": "P_fill_solid-SolidFillIcon", "FILL2": "P_fill_pattern-PatFillIcon", "TEXT": "P_text-TextIcon",
    "CUT1": "P_cut_box-CutRectIcon", "CUT2": "P_cut_resize-CutPredefRectIcon", "CUT3": "P_cut_draw-CutFhandIcon",
    "CUT4": "P_cut_poly-CutPolygonIcon", "CUT5": "P_cut_wand-CutWandIcon", "CLONE": "P_clone-CloneIcon",
    "GETCOL": "P_get_col-GetColIcon", "CHCOL": "P_ch_col-ChangeColIcon", "GRID": "P_grid-GridIcon",
    "CLEAR": "P_clear-ClrImageIcon",
    "UNDO": "UNDO", "REDO": "REDO",
}


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    os.makedirs(os.path.join(out, "tools"), exist_ok=True)
    seen = {}
    for name, tool in GLYPHS.items():
        img = draw(tool)
        data = img.tobytes()
        if data in seen:
            raise SystemExit("glyphs %s and %s look the same" % (seen[data], name))
        seen[data] = name
        img.save(os.path.join(out, name + ".bmp"), "BMP")
        # The same picture under the tool's name, for checking which tool a
        # button's glyph shows.
        img.save(os.path.join(out, "tools", tool + ".bmp"), "BMP")
    with open(os.path.join(out, "toolglyphs.stamp"), "w") as stamp:
        stamp.write("%d glyphs\n" % len(GLYPHS))


if __name__ == "__main__":
    main()
