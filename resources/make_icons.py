#!/usr/bin/env python3
"""Writes Zelvane's icon set (flat, 32x32 view box, one palette) into icons/.

The icons are generated so that they share one style; run it again after
changing a shape and commit the SVG files it writes."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "icons")
INK = "#1f2a36"        # outlines and glyphs
BLUE = "#2a6fb0"
BLUE_LT = "#7fb2e5"
GREEN = "#2e9d4f"
GREEN_LT = "#b9e7c6"
RED = "#d13b2e"
RED_LT = "#f3c3bd"
AMBER = "#e8a317"
GREY = "#9aa5b1"
GREY_LT = "#e3e7eb"
WHITE = "#ffffff"


def svg(body, w=32, h=32):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">{body}</svg>\n')


def tile(fill, stroke=INK):
    return f'<rect x="1.5" y="1.5" width="29" height="29" rx="6" fill="{fill}" stroke="{stroke}" stroke-width="1.5"/>'


def lamp(color, glow):
    halo = f'<circle cx="16" cy="16" r="14" fill="{glow}"/>' if glow else ""
    return svg(halo + f'<circle cx="16" cy="16" r="10" fill="{color}" stroke="{INK}" stroke-width="1.5"/>'
               '<ellipse cx="12.5" cy="12" rx="3.5" ry="2.2" fill="#ffffff" opacity="0.55"/>')


def text_button(label, fill, fg=WHITE, size=11):
    return svg(tile(fill) + f'<text x="16" y="{16 + size * 0.36:.1f}" font-family="DejaVu Sans, Arial, sans-serif" '
               f'font-weight="bold" font-size="{size}" text-anchor="middle" fill="{fg}">{label}</text>')


def unavailable_button(label, size=11):
    # Dashed and faint: a command the unit cannot take now. Drawn, not left to
    # the style's greying, so that it never looks like the available state.
    return svg('<rect x="1.5" y="1.5" width="29" height="29" rx="6" fill="#f4f6f8" stroke="#c3cad1" '
               'stroke-width="1.2" stroke-dasharray="3 2"/>'
               f'<text x="16" y="{16 + size * 0.36:.1f}" font-family="DejaVu Sans, Arial, sans-serif" '
               f'font-weight="bold" font-size="{size}" text-anchor="middle" fill="#c3cad1">{label}</text>')


def arrow(direction, fill, tile_fill):
    # A fat arrow between a PC (left) and the unit (right).
    pts = "6,13 18,13 18,8 27,16 18,24 18,19 6,19" if direction == "right" else "26,13 14,13 14,8 5,16 14,24 14,19 26,19"
    return svg(tile(tile_fill) + f'<polygon points="{pts}" fill="{fill}" stroke="{INK}" stroke-width="1.2" stroke-linejoin="round"/>')


def glyph_tile(body, fill=GREY_LT):
    return svg(tile(fill) + body)


def write(name, content):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="ascii") as f:
        f.write(content)


def gear(cx, cy, r, teeth=8, fill=GREY):
    parts = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        x, y = cx + math.cos(a) * r, cy + math.sin(a) * r
        parts.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r * 0.28:.1f}" fill="{fill}" stroke="{INK}" stroke-width="1"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}" stroke="{INK}" stroke-width="1.2"/>')
    parts.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.35:.1f}" fill="{WHITE}" stroke="{INK}" stroke-width="1"/>')
    return "".join(parts)


def glue_gun(color=BLUE):
    return (f'<rect x="5" y="9" width="16" height="8" rx="2" fill="{color}" stroke="{INK}" stroke-width="1.2"/>'
            f'<rect x="8" y="17" width="5" height="9" rx="1.5" fill="{color}" stroke="{INK}" stroke-width="1.2"/>'
            f'<polygon points="21,11 27,12.5 27,13.5 21,15" fill="{INK}"/>')


def bead_row(y, color=AMBER):
    return "".join(f'<rect x="{x}" y="{y}" width="{w}" height="3" rx="1.5" fill="{color}" stroke="{INK}" stroke-width="0.8"/>'
                   for x, w in ((4, 7), (13, 4), (19, 9)))


def main():
    os.makedirs(OUT, exist_ok=True)
    # Status lamps
    write("lamp_ready", lamp(GREEN, GREEN_LT))
    write("lamp_notready", lamp(GREY, None))
    write("lamp_remote_on", svg(f'<circle cx="16" cy="16" r="14" fill="{BLUE_LT}"/>'
                                f'<circle cx="16" cy="16" r="10" fill="{BLUE}" stroke="{INK}" stroke-width="1.5"/>'
                                f'<path d="M11 16 a5 5 0 0 1 10 0 M13.5 16 a2.5 2.5 0 0 1 5 0" fill="none" stroke="{WHITE}" stroke-width="1.6"/>'
                                f'<circle cx="16" cy="17.5" r="1.4" fill="{WHITE}"/>'))
    write("lamp_remote_off", svg(f'<circle cx="16" cy="16" r="10" fill="{GREY}" stroke="{INK}" stroke-width="1.5"/>'
                                 f'<path d="M11 16 a5 5 0 0 1 10 0 M13.5 16 a2.5 2.5 0 0 1 5 0" fill="none" stroke="{GREY_LT}" stroke-width="1.6"/>'
                                 f'<circle cx="16" cy="17.5" r="1.4" fill="{GREY_LT}"/>'))
    tri = "16,3 30,28 2,28"
    write("lamp_alert", svg(f'<polygon points="{tri}" fill="{RED}" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
                            f'<rect x="14.5" y="10" width="3" height="10" rx="1.2" fill="{WHITE}"/>'
                            f'<circle cx="16" cy="24" r="1.8" fill="{WHITE}"/>'))
    write("lamp_noalert", svg(f'<polygon points="{tri}" fill="{GREY_LT}" stroke="{GREY}" stroke-width="1.5" stroke-linejoin="round"/>'
                              f'<rect x="14.5" y="10" width="3" height="10" rx="1.2" fill="{GREY}"/>'
                              f'<circle cx="16" cy="24" r="1.8" fill="{GREY}"/>'))
    # Unit Commands bar
    write("on_lit", text_button("ON", GREEN))
    # Available but not the current state: the button's colour, light, with
    # dark lettering, so it reads as "press me" beside the lit one.
    write("on_dark", text_button("ON", GREEN_LT, fg="#14532a"))
    write("off_lit", text_button("OFF", RED, size=10))
    write("off_dark", text_button("OFF", RED_LT, fg="#7a1d15", size=10))
    write("on_unavailable", unavailable_button("ON"))
    write("off_unavailable", unavailable_button("OFF", size=10))
    write("test", glyph_tile(glue_gun() + f'<circle cx="28" cy="13" r="1.6" fill="{AMBER}"/>'
                             f'<circle cx="28" cy="18" r="1.2" fill="{AMBER}"/>'))
    write("status", glyph_tile(f'<rect x="5" y="7" width="22" height="15" rx="2" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>'
                               f'<polyline points="7,18 11,14 14,16 18,10 21,13 25,9" fill="none" stroke="{BLUE}" stroke-width="1.8"/>'
                               f'<rect x="12" y="22" width="8" height="4" fill="{INK}"/>'))
    write("get", arrow("left", BLUE, GREY_LT))
    write("send", arrow("right", BLUE, GREY_LT))
    write("send_hi", arrow("right", WHITE, AMBER))
    write("xfer_get", svg(f'<rect x="2" y="6" width="10" height="14" rx="1.5" fill="{GREY_LT}" stroke="{INK}"/>'
                          f'<rect x="20" y="8" width="10" height="16" rx="2" fill="{BLUE_LT}" stroke="{INK}"/>'
                          f'<polygon points="19,14 12,14 12,11 7,16 12,21 12,18 19,18" fill="{BLUE}" stroke="{INK}" stroke-width="0.8"/>'))
    write("xfer_send", svg(f'<rect x="2" y="6" width="10" height="14" rx="1.5" fill="{GREY_LT}" stroke="{INK}"/>'
                           f'<rect x="20" y="8" width="10" height="16" rx="2" fill="{BLUE_LT}" stroke="{INK}"/>'
                           f'<polygon points="13,14 20,14 20,11 25,16 20,21 20,18 13,18" fill="{GREEN}" stroke="{INK}" stroke-width="0.8"/>'))
    # Network control: PC and panel in their pressed and released looks
    pc = (f'<rect x="7" y="8" width="18" height="12" rx="1.5" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>'
          f'<rect x="12" y="20" width="8" height="2" fill="{INK}"/><rect x="9" y="22" width="14" height="2" rx="1" fill="{INK}"/>')
    panel = (f'<rect x="7" y="6" width="18" height="20" rx="2" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>'
             f'<rect x="10" y="9" width="12" height="6" fill="{BLUE_LT}"/>' +
             "".join(f'<circle cx="{x}" cy="{y}" r="1.5" fill="{INK}"/>' for x in (12, 16, 20) for y in (19, 23)))
    write("pc_pressed", svg(tile(GREEN) + pc))
    write("pc_released", svg(tile(GREY_LT) + pc))
    write("panel_pressed", svg(tile(GREEN) + panel))
    write("panel_released", svg(tile(GREY_LT) + panel))
    # Toolbar
    page = f'<path d="M8 4 h11 l6 6 v18 h-17 z" fill="{WHITE}" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/><path d="M19 4 v6 h6" fill="none" stroke="{INK}" stroke-width="1.3"/>'
    write("file_new", svg(page + f'<circle cx="23" cy="23" r="6" fill="{AMBER}" stroke="{INK}"/><path d="M23 20 v6 M20 23 h6" stroke="{INK}" stroke-width="1.6"/>'))
    write("file_open", svg(f'<path d="M3 9 h9 l2 3 h15 v15 h-26 z" fill="{AMBER}" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'
                           f'<path d="M3 27 l5 -10 h23 l-5 10 z" fill="#f5c75a" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'))
    write("file_save", svg(f'<rect x="4" y="4" width="24" height="24" rx="2" fill="{BLUE}" stroke="{INK}" stroke-width="1.3"/>'
                           f'<rect x="9" y="4" width="14" height="9" fill="{WHITE}" stroke="{INK}"/><rect x="18" y="6" width="3" height="5" fill="{INK}"/>'
                           f'<rect x="8" y="17" width="16" height="11" fill="{GREY_LT}" stroke="{INK}"/>'))
    write("file_print", svg(f'<rect x="9" y="3" width="14" height="9" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>'
                            f'<rect x="3" y="11" width="26" height="11" rx="2" fill="{GREY}" stroke="{INK}" stroke-width="1.3"/>'
                            f'<rect x="9" y="18" width="14" height="11" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>'
                            f'<path d="M11 22 h10 M11 25 h7" stroke="{GREY}" stroke-width="1.2"/><circle cx="25" cy="15" r="1.3" fill="{GREEN}"/>'))
    # Page tabs
    write("tab_encoder", svg(gear(16, 16, 8, 10, GREY_LT) + f'<path d="M16 16 L16 6" stroke="{BLUE}" stroke-width="2"/>'))
    write("tab_gun", svg(glue_gun() + bead_row(27)))
    write("tab_setup", svg(gear(12, 12, 6, 8, GREY_LT) + gear(22, 22, 5, 7, BLUE_LT)))
    write("tab_programs", svg(f'<rect x="4" y="4" width="24" height="24" rx="2" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>' +
                              "".join(f'<rect x="7" y="{y}" width="3" height="3" fill="{BLUE}"/><rect x="12" y="{y}" width="13" height="3" fill="{GREY}"/>'
                                      for y in (8, 14.5, 21))))
    write("tab_pattern", svg(f'<rect x="2" y="4" width="28" height="24" rx="2" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>' +
                             bead_row(9) + bead_row(15, GREEN) + bead_row(21, BLUE_LT)))
    write("tab_runup", svg(f'<path d="M4 4 v24 h24" fill="none" stroke="{INK}" stroke-width="1.5"/>'
                           f'<polyline points="5,26 12,20 18,12 27,7" fill="none" stroke="{RED}" stroke-width="2"/>'
                           f'<polyline points="5,26 14,22 21,17 27,14" fill="none" stroke="{BLUE}" stroke-width="2"/>'))
    write("tab_options", svg(f'<rect x="4" y="5" width="24" height="22" rx="2" fill="{WHITE}" stroke="{INK}" stroke-width="1.2"/>' +
                             "".join(f'<rect x="7" y="{y}" width="5" height="5" fill="{WHITE}" stroke="{INK}"/><path d="M14 {y + 2.5} h11" stroke="{GREY}" stroke-width="1.5"/>'
                                     for y in (8, 17)) + f'<path d="M8 10 l1.5 2 l3 -4" fill="none" stroke="{GREEN}" stroke-width="1.6"/>'))
    # Animation of splash and About: a gun laying a bead, frame by frame
    for i in range(10):
        beads = "".join(f'<rect x="{3 + k * 3}" y="24" width="2.2" height="3" rx="1" fill="{AMBER}"/>' for k in range(i))
        drop = f'<circle cx="{5 + i * 2.4:.1f}" cy="{19 + (i % 2)}" r="1.4" fill="{AMBER}"/>' if i < 9 else ""
        write(f"anim_{i}", svg(f'<g transform="translate({i * 2.4:.1f},0)"><rect x="1" y="6" width="12" height="6" rx="1.5" fill="{BLUE}" stroke="{INK}"/>'
                                f'<rect x="3" y="12" width="4" height="5" fill="{BLUE}" stroke="{INK}"/></g>' + drop + beads +
                                f'<path d="M1 28 h30" stroke="{INK}" stroke-width="1"/>'))
    # Firmware upgrade animation: a chip filling up
    for i in range(5):
        fill_h = 4 * (i + 1)
        write(f"upgrade_{i}", svg(f'<rect x="6" y="6" width="20" height="20" rx="2" fill="{GREY_LT}" stroke="{INK}" stroke-width="1.3"/>'
                                  f'<rect x="8" y="{24 - fill_h}" width="16" height="{fill_h}" fill="{GREEN}"/>' +
                                  "".join(f'<path d="M{x} 2 v4 M{x} 26 v4 M2 {x} h4 M26 {x} h4" stroke="{INK}" stroke-width="1.5"/>' for x in (11, 16, 21))))
    # Network scan animation (four signal pictures and a blank one) and the listed / not listed pictures
    for i in range(4):
        write(f"scan_{i}", svg(f'<circle cx="16" cy="16" r="{3 + i * 3.5}" fill="none" stroke="{BLUE}" stroke-width="2.2" opacity="{1 - i * 0.18:.2f}"/>'
                               f'<circle cx="16" cy="16" r="2.5" fill="{BLUE}"/>'))
    write("scan_blank", svg(""))
    write("unit_listed", lamp(GREEN, None))
    write("unit_unlisted", lamp(GREY_LT, None))
    # Re-enable pictures of the More Setup page: a product passing the trigger
    def reenable(next_product):
        line = f'<path d="M2 40 h116" stroke="{INK}" stroke-width="2"/><path d="M60 10 v36" stroke="{RED}" stroke-width="2" stroke-dasharray="4 3"/>'
        boxes = (f'<rect x="22" y="20" width="30" height="20" fill="{GREEN_LT if not next_product else GREY_LT}" stroke="{INK}"/>'
                 f'<rect x="68" y="20" width="30" height="20" fill="{GREEN_LT if next_product else GREY_LT}" stroke="{INK}"/>')
        mark = 37 if not next_product else 83
        return svg(line + boxes + f'<polygon points="{mark - 5},8 {mark + 5},8 {mark},15" fill="{GREEN}"/>'
                   f'<text x="60" y="56" font-family="DejaVu Sans, Arial, sans-serif" font-size="9" text-anchor="middle" fill="{INK}">trigger</text>', 120, 60)
    write("reenable_current", reenable(False))
    write("reenable_next", reenable(True))
    # Backgrounds behind the project windows (500 x 350 each)
    stripes = "".join(f'<rect x="0" y="{y}" width="500" height="{350 // 16 + 1}" fill="rgb(0,0,{255 - 4 * (y // 22) * 2})"/>'
                      for y in range(0, 350, 22))
    write("background_fill", svg(stripes, 500, 350))
    write("background_logo", svg(
        f'<g opacity="0.9"><rect x="60" y="120" width="380" height="110" rx="18" fill="none" stroke="{BLUE_LT}" stroke-width="3"/>'
        + "".join(f'<rect x="{x}" y="200" width="{w}" height="10" rx="5" fill="{AMBER}"/>' for x, w in ((90, 80), (190, 40), (250, 150)))
        + f'<text x="250" y="180" font-family="DejaVu Serif, Times New Roman, serif" font-weight="bold" font-size="52" text-anchor="middle" fill="{WHITE}">Zelvane</text></g>',
        500, 350))
    # Design team picture: four hard hats on a line
    team = "".join(f'<circle cx="{x}" cy="70" r="18" fill="#f1d2b6" stroke="{INK}"/><path d="M{x - 22} 58 a22 16 0 0 1 44 0 z" fill="{c}" stroke="{INK}"/>'
                   f'<rect x="{x - 20}" y="90" width="40" height="50" rx="8" fill="{c}" stroke="{INK}"/>'
                   for x, c in ((60, BLUE), (140, AMBER), (220, GREEN), (300, RED)))
    write("team", svg(f'<rect width="360" height="180" fill="{GREY_LT}"/>' + team +
                      f'<text x="180" y="168" font-family="DejaVu Sans, Arial, sans-serif" font-size="14" text-anchor="middle" fill="{INK}">The Zelvane design team</text>', 360, 180))
    # Trigger: a photo eye whose beam meets a passing product
    write("trigger", svg(f'<rect x="2" y="10" width="9" height="12" rx="2" fill="{BLUE}" stroke="{INK}" stroke-width="1.5"/>'
                         f'<line x1="11" y1="16" x2="21" y2="16" stroke="{RED}" stroke-width="2" stroke-dasharray="2,1.5"/>'
                         f'<rect x="21" y="6" width="9" height="20" rx="1.5" fill="{AMBER}" stroke="{INK}" stroke-width="1.5"/>'))
    write("zelvane", svg(tile(BLUE) + bead_row(20) + glue_gun(BLUE_LT).replace('x="5"', 'x="5" transform="translate(0,-2)"')))


def write_qrc():
    names = sorted(n for n in os.listdir(OUT) if n.endswith(".svg"))
    with open(os.path.join(os.path.dirname(OUT), "zelvane.qrc"), "w", encoding="ascii") as f:
        f.write('<!DOCTYPE RCC><RCC version="1.0">\n<qresource prefix="/">\n')
        f.writelines(f"  <file>icons/{n}</file>\n" for n in names)
        f.write("</qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
    write_qrc()
