#!/usr/bin/env python3
"""Writes the SVG art of the shipped publisher feed (assets/promo/art): for each made-up app an
icon (square), a card (landscape) and a poster (portrait), in the kit's look: bright top-lit
gradients, the navy outline, a white gloss spot, no letters. tools/promo-feed.sh --render turns
them into the PNG and JPEG pictures the feed serves."""
import os

NAVY = "#2B2A4C"
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "promo", "art")

APPS = {
    # name: (light, mid, dark background colours, motif)
    "dino_dig": ("#9BE7A0", "#4CD35B", "#2E9E45", "dino"),
    "rocket_paint": ("#9FD4FF", "#3D9BFF", "#2A63D9", "rocket"),
    "puppy_pit_stop": ("#FFD79A", "#FFAA33", "#E07A12", "puppy"),
    "ocean_sub": ("#A0F0F0", "#2EC4C4", "#188C9E", "sub"),
    "robot_workshop": ("#E0C8FF", "#A070F0", "#6B44C0", "robot"),
}


def gradient(gid, light, mid, dark):
    return (f'<linearGradient id="{gid}" gradientUnits="objectBoundingBox" x1="0%" y1="0%" '
            f'x2="0%" y2="100%"><stop offset="0" stop-color="{light}"/>'
            f'<stop offset="0.55" stop-color="{mid}"/><stop offset="1" stop-color="{dark}"/>'
            f'</linearGradient>')


def motif(kind):
    """A motif on a 200 x 200 grid centred at (100, 100)."""
    s = f'stroke="{NAVY}" stroke-width="7" stroke-linejoin="round"'
    if kind == "dino":
        return (f'<path d="M40 140 L55 118 L70 130 L85 105 L100 122 L115 100 L128 118 L60 150 Z" fill="#FFC928" {s}/>'
                f'<ellipse cx="95" cy="140" rx="55" ry="32" fill="#6FD86F" {s}/>'
                f'<circle cx="150" cy="100" r="28" fill="#6FD86F" {s}/>'
                f'<circle cx="158" cy="94" r="6" fill="{NAVY}"/>'
                f'<rect x="62" y="160" width="18" height="26" rx="6" fill="#6FD86F" {s}/>'
                f'<rect x="108" y="160" width="18" height="26" rx="6" fill="#6FD86F" {s}/>')
    if kind == "rocket":
        return (f'<path d="M100 20 C130 50 135 95 130 140 L70 140 C65 95 70 50 100 20 Z" fill="#FFFFFF" {s}/>'
                f'<path d="M70 110 L45 150 L72 140 Z" fill="#FF5A4E" {s}/>'
                f'<path d="M130 110 L155 150 L128 140 Z" fill="#FF5A4E" {s}/>'
                f'<circle cx="100" cy="80" r="16" fill="#5BC0FF" {s}/>'
                f'<path d="M82 145 L100 190 L118 145 Z" fill="#FFC928" {s}/>')
    if kind == "puppy":
        return (f'<ellipse cx="52" cy="85" rx="20" ry="40" fill="#8B5A2B" {s}/>'
                f'<ellipse cx="148" cy="85" rx="20" ry="40" fill="#8B5A2B" {s}/>'
                f'<circle cx="100" cy="105" r="55" fill="#E8B27A" {s}/>'
                f'<circle cx="80" cy="95" r="8" fill="{NAVY}"/><circle cx="120" cy="95" r="8" fill="{NAVY}"/>'
                f'<ellipse cx="100" cy="125" rx="14" ry="10" fill="{NAVY}"/>'
                f'<path d="M88 140 Q100 152 112 140" fill="none" {s}/>')
    if kind == "sub":
        return (f'<rect x="100" y="45" width="12" height="40" fill="#FFC928" {s}/>'
                f'<rect x="25" y="80" width="150" height="70" rx="35" fill="#FFC928" {s}/>'
                f'<circle cx="70" cy="115" r="14" fill="#5BC0FF" {s}/>'
                f'<circle cx="110" cy="115" r="14" fill="#5BC0FF" {s}/>'
                f'<path d="M175 100 L195 88 L195 142 L175 130 Z" fill="#FF5A4E" {s}/>')
    # robot: the running app's own entry, so feeds can show that it is left out
    return (f'<rect x="55" y="40" width="90" height="70" rx="16" fill="#C0C5D0" {s}/>'
            f'<circle cx="82" cy="75" r="10" fill="#5BC0FF"/><circle cx="118" cy="75" r="10" fill="#5BC0FF"/>'
            f'<rect x="65" y="118" width="70" height="62" rx="12" fill="#99A1B4" {s}/>'
            f'<rect x="95" y="18" width="10" height="24" fill="#FF5A4E" {s}/>')


def svg(width, height, colours, kind, motif_box, rounded=True):
    light, mid, dark = colours
    x, y, size = motif_box
    # Cards and posters are also served as JPEG, which has no transparency: they fill their
    # whole rectangle so no corner turns black.
    radius = min(width, height) // 8 if rounded else 0
    inset = 6 if rounded else 3
    scale = size / 200.0
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n<defs>{gradient("bg", light, mid, dark)}</defs>\n'
            f'<rect x="{inset}" y="{inset}" width="{width - 2 * inset}" height="{height - 2 * inset}" rx="{radius}" '
            f'fill="url(#bg)" stroke="{NAVY}" stroke-width="7"/>\n'
            f'<ellipse cx="{width * 0.3:.0f}" cy="{height * 0.16:.0f}" rx="{width * 0.16:.0f}" '
            f'ry="{height * 0.05:.0f}" fill="#FFFFFF" fill-opacity="0.45"/>\n'
            f'<g transform="translate({x} {y}) scale({scale:.4f})">{motif(kind)}</g>\n</svg>\n')


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (light, mid, dark, kind) in APPS.items():
        colours = (light, mid, dark)
        files = {
            f"{name}_icon.svg": svg(128, 128, colours, kind, (14, 14, 100)),
            f"{name}_card.svg": svg(400, 240, colours, kind, (110, 30, 180), rounded=False),
            f"{name}_poster.svg": svg(554, 654, colours, kind, (77, 150, 400), rounded=False),
        }
        for file, text in files.items():
            with open(os.path.join(OUT, file), "w") as f:
                f.write(text)


if __name__ == "__main__":
    main()
