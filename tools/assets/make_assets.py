#!/usr/bin/env python3
"""Writes the application's image assets into resources/images: one SVG per drawn asset and
catalogue.json, the table from asset name to SVG file or emoji pictogram that the application
reads. Run it again after changing a drawing or the table, and commit what it writes."""

import json
import math
from pathlib import Path

OUT = Path(__file__).resolve().parents[2] / "resources" / "images"

# The theme colours (src/ui/Colors.cpp).
APP, APP2, APP3 = "#8B5CFF", "#FF6A9B", "#3FC3FF"
BG, BG2, BG3 = "#0D0D12", "#181820", "#23232D"
GREY06, GREY20 = "#1A1A1F", "#33333A"

catalogue = {}


def svg(width, height, body, defs=""):
    defs_block = f"<defs>{defs}</defs>" if defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{defs_block}{body}</svg>\n')


def write(name, file_name, content):
    (OUT / file_name).write_text(content, encoding="utf-8")
    catalogue[name] = {"svg": file_name}


def stroke(d, width=2):
    return (f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="{width}" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def fill(d, colour="#FFFFFF", rule="nonzero"):
    return f'<path d="{d}" fill="{colour}" fill-rule="{rule}"/>'


def line_icon(name, *paths, size=24):
    """A white outline icon (a template image: a tint recolours it)."""
    write(name, f"{name}.svg", svg(size, size, "".join(paths)))


def linear(ident, stops, x1=0, y1=0, x2=1, y2=0):
    stop_tags = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return (f'<linearGradient id="{ident}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
            f"{stop_tags}</linearGradient>")


def radial(ident, colour, opacity):
    return (f'<radialGradient id="{ident}" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{colour}" stop-opacity="{opacity}"/>'
            f'<stop offset="1" stop-color="{colour}" stop-opacity="0"/></radialGradient>')


def sparkle(cx, cy, r, waist=0.18):
    """A four-pointed star with curved sides."""
    w = r * waist
    return (f"M{cx} {cy - r} C{cx + w} {cy - w} {cx + w} {cy - w} {cx + r} {cy} "
            f"C{cx + w} {cy + w} {cx + w} {cy + w} {cx} {cy + r} "
            f"C{cx - w} {cy + w} {cx - w} {cy + w} {cx - r} {cy} "
            f"C{cx - w} {cy - w} {cx - w} {cy - w} {cx} {cy - r} Z")


def five_point_star(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(-90 + i * 36)
        points.append(f"{cx + radius * math.cos(angle):.2f} {cy + radius * math.sin(angle):.2f}")
    return "M" + " L".join(points) + " Z"


def rounded_rect(x, y, w, h, r):
    return (f"M{x + r} {y} H{x + w - r} A{r} {r} 0 0 1 {x + w} {y + r} V{y + h - r} "
            f"A{r} {r} 0 0 1 {x + w - r} {y + h} H{x + r} A{r} {r} 0 0 1 {x} {y + h - r} "
            f"V{y + r} A{r} {r} 0 0 1 {x + r} {y} Z")


def circle_path(cx, cy, r):
    return f"M{cx - r} {cy} A{r} {r} 0 1 0 {cx + r} {cy} A{r} {r} 0 1 0 {cx - r} {cy} Z"


def cross_polygon(cx, cy, arm, half_width):
    """An X made of two bars, as one outline (so that it can be cut out of a shape)."""
    d = half_width / math.sqrt(2)
    a = arm / math.sqrt(2)
    pts = [(0, -2 * d), (a - d, -a - d), (a + d, -a + d), (2 * d, 0), (a + d, a - d), (a - d, a + d),
           (0, 2 * d), (-a + d, a + d), (-a - d, a - d), (-2 * d, 0), (-a - d, -a + d), (-a + d, -a - d)]
    return "M" + " L".join(f"{cx + x:.2f} {cy + y:.2f}" for x, y in pts) + " Z"


def common_icons():
    line_icon("back", stroke("M15 5 L8 12 L15 19", 2.2))
    line_icon("arrow.right", stroke("M9 5 L16 12 L9 19", 2.2))
    line_icon("cross", stroke("M7 7 L17 17 M17 7 L7 17", 2.2))
    line_icon("done", stroke("M5 12.5 L10 17.5 L19 7", 2.4))
    line_icon("save", stroke("M12 4 V15 M7.5 10.5 L12 15 L16.5 10.5 M5 19.5 H19"))
    line_icon("replay", stroke("M12 3.5 V14 M7.5 8 L12 3.5 L16.5 8 M8 11 H6.5 V20 H17.5 V11 H16"))
    line_icon("reload", stroke("M19.5 12 A7.5 7.5 0 1 1 16.9 6.3 M19 3.8 V7.8 H15"))
    line_icon("camera", stroke(rounded_rect(3, 7, 18, 13, 3)), stroke("M8.5 7 L10 4.5 H14 L15.5 7"),
              stroke(circle_path(12, 13.5, 3.6)))
    line_icon("gallery", stroke(rounded_rect(3, 4, 18, 16, 3)), stroke(circle_path(9, 9.5, 1.8)),
              stroke("M3.5 17 L9 12.5 L13 15.8 L16 13.5 L20.5 17"))
    line_icon("plus", stroke("M12 4.5 V19.5 M4.5 12 H19.5", 2.4))
    line_icon("generate", fill(sparkle(10.5, 12, 8.5)), fill(sparkle(19, 5, 3.2)), fill(sparkle(19.5, 19, 2.6)))
    line_icon("star", fill(five_point_star(12, 12.6, 10, 4.4)))
    line_icon("doc.on.clipboard.fill",
              fill(rounded_rect(4, 4, 16, 18, 3) + " " + rounded_rect(8, 9, 8, 1.8, 0.9) + " "
                   + rounded_rect(8, 13, 8, 1.8, 0.9) + " " + rounded_rect(8, 17, 5, 1.8, 0.9), rule="evenodd"),
              f'<path d="{rounded_rect(8, 2, 8, 4.5, 1.5)}" fill="#FFFFFF" stroke="{BG}" stroke-width="1"/>')
    line_icon("xmark.circle.fill", fill(circle_path(12, 12, 10) + " " + cross_polygon(12, 12, 5, 1.1), rule="evenodd"))


def tab_icons():
    line_icon("tab.home", stroke("M4 10.5 L12 4 L20 10.5 V19 A1.5 1.5 0 0 1 18.5 20.5 H5.5 A1.5 1.5 0 0 1 4 19 Z"),
              stroke("M10 20.5 V14.5 H14 V20.5"))
    line_icon("tab.tools", stroke("M4 20 L14.5 9.5"), fill(sparkle(17, 7, 4.5)), fill(sparkle(8, 5.5, 2.2)))
    line_icon("tab.playground", stroke(circle_path(7.5, 7.5, 3.5)), stroke(rounded_rect(13.5, 13.5, 7, 7, 1.5)),
              stroke("M17 3.5 L21 10.5 H13 Z"), stroke("M4 20.5 L11 13.5 M4 13.5 L11 20.5"))
    line_icon("tab.create", stroke(rounded_rect(3.5, 3.5, 17, 17, 5)), stroke("M12 8 V16 M8 12 H16"))
    line_icon("tab.dress", stroke("M9 3.5 C9.5 5.5 14.5 5.5 15 3.5 L20.5 6.5 L18.5 11 L16.5 10 V20.5 H7.5 V10 "
                                  "L5.5 11 L3.5 6.5 Z"))
    teeth = []
    for i in range(8):
        angle = math.radians(i * 45)
        x1, y1 = 12 + 6.5 * math.cos(angle), 12 + 6.5 * math.sin(angle)
        x2, y2 = 12 + 9 * math.cos(angle), 12 + 9 * math.sin(angle)
        teeth.append(f"M{x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f}")
    line_icon("tab.settings", stroke(circle_path(12, 12, 6.5)), stroke(" ".join(teeth), 2.6),
              stroke(circle_path(12, 12, 2.5)))


def settings_icons():
    line_icon("history", stroke("M4.5 12 A7.5 7.5 0 1 0 6.7 6.7 M4 4 V8 H8"), stroke("M12 8 V12 L15 14"))
    line_icon("contact", stroke(rounded_rect(3, 5.5, 18, 13, 2.5)), stroke("M4 7 L12 13 L20 7"))
    line_icon("rate", stroke(five_point_star(12, 12.6, 9.5, 4.2)))
    line_icon("share", stroke(circle_path(17.5, 6, 2.5)), stroke(circle_path(6.5, 12, 2.5)),
              stroke(circle_path(17.5, 18, 2.5)), stroke("M8.7 10.8 L15.3 7.2 M8.7 13.2 L15.3 16.8"))
    line_icon("privacy", stroke("M12 3 L19.5 6 V11.5 C19.5 16 16.5 19.5 12 21 C7.5 19.5 4.5 16 4.5 11.5 V6 Z"),
              stroke("M8.8 12 L11 14.2 L15.4 9.8"))
    line_icon("terms", stroke("M6 3.5 H14.5 L19 8 V20.5 H6 Z"), stroke("M14 3.5 V8.5 H19"),
              stroke("M9 12 H16 M9 15 H16 M9 18 H13"))


def ratio_icons():
    ratios = ["1:1", "2:3", "3:2", "3:4", "4:3", "16:9", "9:16"]
    for ratio in ratios:
        w_units, h_units = (int(part) for part in ratio.split(":"))
        scale = 30 / max(w_units, h_units)
        w, h = w_units * scale, h_units * scale
        x, y = (40 - w) / 2, (40 - h) / 2
        inner = min(w, h) * 0.45
        body = (f'<path d="{rounded_rect(x, y, w, h, 3)}" fill="none" stroke="#FFFFFF" stroke-width="2" '
                f'stroke-dasharray="3 2.5"/>'
                f'<path d="{rounded_rect(20 - inner / 2, 20 - inner / 2, inner, inner, 2)}" fill="#FFFFFF"/>')
        file_name = "exapnd-" + ratio.replace(":", "x") + ".svg"
        write("exapnd." + ratio, file_name, svg(40, 40, body))


CARD_COLOURS = ["#FF9F0A", "#8A8F3C", "#2E8B7A", "#B59CFF", "#55555F",
                "#FFB3C7", "#FFD60A", "#8FE3D0", "#2A4BA8", "#8B5A2B"]


def shade(colour, factor):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    mix = (lambda c: round(c * factor)) if factor < 1 else (lambda c: round(c + (255 - c) * (factor - 1)))
    return "#{:02X}{:02X}{:02X}".format(*(min(255, mix(c)) for c in (r, g, b)))


def cards():
    """The box colours: an isometric box in the card's colour on a dark tile."""
    for number, colour in enumerate(CARD_COLOURS, start=1):
        top = "M80 22 L124 44 L80 66 L36 44 Z"
        left = "M36 44 L80 66 V112 L36 90 Z"
        right = "M80 66 L124 44 V90 L80 112 Z"
        defs = linear("tile", [(0, BG3, 1), (1, GREY06, 1)], 0, 0, 0, 1)
        body = (f'<rect width="160" height="128" rx="16" fill="url(#tile)"/>'
                f'<ellipse cx="80" cy="112" rx="50" ry="8" fill="#000000" fill-opacity="0.35"/>'
                + fill(top, shade(colour, 1.25)) + fill(left, colour) + fill(right, shade(colour, 0.72))
                + f'<path d="M58 33 L102 55 V68" fill="none" stroke="{shade(colour, 0.6)}" stroke-width="5" '
                  f'stroke-opacity="0.6"/>')
        write(f"card.{number}", f"card-{number}.svg", svg(160, 128, body, defs))


def person(cx, top, height, colour, opacity=1.0):
    """A simple standing figure: head, body and legs."""
    u = height / 10
    head = circle_path(cx, top + u, u)
    body = rounded_rect(cx - 1.6 * u, top + 2.3 * u, 3.2 * u, 4 * u, 1.2 * u)
    legs = (rounded_rect(cx - 1.35 * u, top + 5.8 * u, 1.15 * u, 4.2 * u, 0.55 * u) + " "
            + rounded_rect(cx + 0.2 * u, top + 5.8 * u, 1.15 * u, 4.2 * u, 0.55 * u))
    return f'<path d="{head} {body} {legs}" fill="{colour}" fill-opacity="{opacity}"/>'


def tips():
    defs = linear("photo", [(0, "#3A3550", 1), (1, GREY06, 1)], 0, 0, 0, 1)
    frame = '<rect width="160" height="200" rx="18" fill="url(#photo)"/>'
    ok = (frame + '<circle cx="80" cy="60" r="46" fill="#FFE9A8" fill-opacity="0.18"/>'
          + person(80, 38, 140, "#F2F2F7")
          + f'<circle cx="132" cy="28" r="16" fill="#2CD359"/>'
          + stroke("M124 28.5 L130 34 L140 23", 3.5))
    bad = (frame + '<rect width="160" height="200" rx="18" fill="#000000" fill-opacity="0.45"/>'
           + person(48, 78, 84, "#8E8E99", 0.55) + person(112, 80, 82, "#8E8E99", 0.55)
           + person(80, 66, 96, "#A5A5B0", 0.7)
           + f'<circle cx="132" cy="28" r="16" fill="#FF463A"/>'
           + stroke("M125 21 L139 35 M139 21 L125 35", 3.5))
    write("tips.ok", "tips-ok.svg", svg(160, 200, ok, defs))
    write("tips.bad", "tips-bad.svg", svg(160, 200, bad, defs))


def badges():
    spark_defs = linear("spark", [(0, APP, 1), (1, APP2, 1)], 0, 1, 1, 0.5)
    write("spark", "spark.svg", svg(32, 32, fill(sparkle(14, 17, 13), "url(#spark)")
                                    + fill(sparkle(26.5, 6, 4.5), "url(#spark)"), spark_defs))
    logo_defs = linear("logo", [(0, APP, 1), (1, APP3, 1)], 0, 0, 1, 1)
    write("watermark", "watermark.svg",
          svg(64, 64, f'<rect width="64" height="64" rx="16" fill="url(#logo)"/>'
                      + fill(sparkle(30, 34, 20)) + fill(sparkle(48, 15, 6)), logo_defs))
    # The maker's other application, a translator: speech bubbles on its own gradient.
    other_defs = linear("other", [(0, APP3, 1), (1, "#2F6BFF", 1)], 0, 0, 1, 1)
    write("icon.morvenly", "icon-morvenly.svg",
          svg(88, 88, '<rect width="88" height="88" rx="20" fill="url(#other)"/>'
                      + fill(rounded_rect(12, 16, 42, 32, 10) + " M22 46 L20 58 L34 46 Z")
                      + f'<path d="{rounded_rect(36, 36, 40, 32, 10)} M64 66 L68 76 L54 66 Z" fill="#1E3FA8" '
                        f'stroke="#FFFFFF" stroke-width="2.5" stroke-linejoin="round"/>'
                      + f'<path d="M23 26 H43 M33 23 V26 M27 26 C29 33 35 37 41 38 M40 26 C38 33 32 37 25 38" '
                        f'fill="none" stroke="#1E3FA8" stroke-width="2.6" stroke-linecap="round"/>'
                      + stroke("M47 60 L56 43 L65 60 M50.5 54 H61.5", 2.6), other_defs))
    history = (f'<path d="{rounded_rect(30, 14, 52, 44, 8)}" fill="#FFFFFF" fill-opacity="0.45"/>'
               f'<path d="{rounded_rect(14, 26, 56, 48, 9)}" fill="#FFFFFF"/>'
               + fill(circle_path(30, 42, 5), BG) + fill("M20 68 L36 52 L46 61 L54 54 L64 64 V68 Z", BG))
    write("placeholder.history", "placeholder-history.svg", svg(96, 88, history))


def onboarding_background(number, glows, art):
    """A full-screen dark background with soft colour glows and a centred drawing."""
    defs = "".join(radial(f"glow{i}", colour, opacity) for i, (_, _, _, colour, opacity) in enumerate(glows))
    defs += linear("fade", [(0, BG2, 0), (1, BG2, 1)], 0, 0, 0, 1)
    body = f'<rect width="390" height="844" fill="{BG2}"/>'
    for i, (cx, cy, r, _, _) in enumerate(glows):
        body += f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#glow{i})"/>'
    body += art + '<rect y="560" width="390" height="284" fill="url(#fade)"/>'
    write(f"onb.bg.{number}", f"onb-bg-{number}.svg", svg(390, 844, body, defs))


def photo_card(x, y, w, h, rotate, colour):
    return (f'<g transform="rotate({rotate} {x + w / 2} {y + h / 2})">'
            f'<path d="{rounded_rect(x, y, w, h, 22)}" fill="{BG3}" stroke="#FFFFFF" stroke-opacity="0.12" '
            f'stroke-width="2"/>'
            f'<path d="{rounded_rect(x + 12, y + 12, w - 24, h - 24, 14)}" fill="{colour}" fill-opacity="0.35"/>'
            + person(x + w / 2, y + h * 0.3, h * 0.62, "#FFFFFF", 0.85) + "</g>")


def onboarding():
    onboarding_background(1, [(80, 200, 260, APP, 0.55), (330, 420, 240, APP3, 0.4)],
                          fill(sparkle(195, 330, 120), "#FFFFFF") + fill(sparkle(300, 190, 34), APP3)
                          + fill(sparkle(90, 470, 26), APP2))
    onboarding_background(2, [(300, 220, 250, APP2, 0.45), (60, 460, 230, APP, 0.5)],
                          photo_card(60, 190, 170, 230, -8, APP3) + photo_card(170, 250, 170, 230, 7, APP)
                          + fill(sparkle(250, 210, 30), "#FFFFFF") + fill(sparkle(140, 500, 22), APP2))
    tiles = ""
    for row in range(3):
        for column in range(3):
            x, y = 60 + column * 95, 180 + row * 95
            colour = [APP, APP2, APP3][(row + column) % 3]
            tiles += (f'<path d="{rounded_rect(x, y, 80, 80, 22)}" fill="{colour}" fill-opacity="0.28" '
                      f'stroke="#FFFFFF" stroke-opacity="0.14" stroke-width="2"/>'
                      + fill(sparkle(x + 40, y + 40, 18), "#FFFFFF"))
    onboarding_background(3, [(195, 320, 300, APP3, 0.4), (40, 120, 180, APP, 0.45)], tiles)
    shirt = ("M140 200 C150 240 240 240 250 200 L330 245 L300 320 L270 305 V500 H120 V305 L90 320 L60 245 Z")
    onboarding_background(5, [(100, 280, 260, APP, 0.5), (330, 500, 220, APP2, 0.45)],
                          fill(shirt, APP2) + f'<path d="{shirt}" fill="none" stroke="#FFFFFF" stroke-opacity="0.3" '
                                              f'stroke-width="3"/>'
                          + stroke("M195 150 V175 M160 195 L195 175 L230 195", 6)
                          + fill(sparkle(300, 180, 28), "#FFFFFF") + fill(sparkle(95, 470, 20), APP3))
    hands = stroke("M195 330 V250 M195 330 L250 365", 10)
    onboarding_background(6, [(290, 240, 260, APP3, 0.45), (90, 480, 240, APP2, 0.4)],
                          f'<circle cx="195" cy="330" r="130" fill="{BG3}" stroke="#FFFFFF" stroke-opacity="0.2" '
                          f'stroke-width="4"/>' + f'<circle cx="195" cy="330" r="112" fill="none" stroke="{APP}" '
                                                  f'stroke-width="10" stroke-dasharray="60 22"/>'
                          + hands + fill(circle_path(195, 330, 9)) + fill(sparkle(320, 190, 30), "#FFFFFF"))


ITEM_EMOJI = {
    "pumpkin": "🎃", "ghost": "👻", "spider": "🕷️", "spider_web": "🕸️", "bat": "🦇", "coffin": "⚰️",
    "tombstone": "🪦", "crystal_ball": "🔮", "vampire": "🧛", "zombie": "🧟", "witch": "🧙‍♀️",
    "broom": "🧹", "candle": "🕯️", "skull": "💀", "magic_wand": "🪄", "candy": "🍬", "laptop": "💻",
    "headphone": "🎧", "smartphone": "📱", "joystick": "🕹️", "smartwatch": "⌚", "keyboard": "⌨️",
    "power_bank": "🔋", "microphone": "🎤", "lipstick": "💄", "perfume": "🧴", "sunglasses": "🕶️",
    "mirror": "🪞", "jewelry": "💍", "hairbrush": "🪮", "heels": "👠", "makeup_bag": "👝",
    "soccer_ball": "⚽", "bastekball": "🏀", "snowboard": "🏂", "skis": "🎿", "skateboard": "🛹",
    "diving_mask": "🤿", "kick_scooter": "🛴", "tennis_ball": "🎾", "coffee_cup": "☕", "book": "📖",
    "yoga_mat": "🧘", "water_bottle": "🥤", "tote_bag": "🛍️", "sleep_mask": "😴", "socks": "🧦",
    "suitcase": "🧳", "money": "💵", "camera": "📷", "cap": "🧢", "map": "🗺️", "sneakers": "👟",
    "car": "🚗", "backpack": "🎒", "sketchbook": "📓", "paintbrushes": "🖌️", "pen": "🖊️",
    "artboard": "🖼️", "polaroid": "📸", "yearn_ball": "🧶", "scissors": "✂️", "color_swatches": "🎨",
}

GENDER_EMOJI = {"female": "👩", "male": "👨", "other": "🧑", "cat": "🐱", "dog": "🐶"}


def pictograms():
    for item, emoji in ITEM_EMOJI.items():
        catalogue[f"item.{item}"] = {"emoji": emoji}
    for gender, emoji in GENDER_EMOJI.items():
        catalogue[f"gender.{gender}"] = {"emoji": emoji}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for old in OUT.glob("*.svg"):
        old.unlink()
    for step in (common_icons, tab_icons, settings_icons, ratio_icons, cards, tips, badges, onboarding, pictograms):
        step()
    text = json.dumps(dict(sorted(catalogue.items())), ensure_ascii=False, indent=1)
    (OUT / "catalogue.json").write_text(text + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
