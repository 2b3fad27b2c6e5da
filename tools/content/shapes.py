"""Geometry for the painter: the measure of a shape, and the shapes that SVG lacks."""

import math
import random
import re

from .markup import NUMBER

_ARGUMENT_COUNTS = {"m": 2, "l": 2, "t": 2, "h": 1, "v": 1, "q": 4, "s": 4, "c": 6, "a": 7}


def _control_polygons(data):
    """A path's end and control points, sub-path by sub-path: near enough to measure it by."""
    polygons, x, y = [], 0.0, 0.0
    for letter, rest in re.findall(r"([MmLlTtHhVvQqSsCcAaZz])([^MmLlTtHhVvQqSsCcAaZz]*)", data):
        command, relative = letter.lower(), letter.islower()
        if command == "m" or not polygons:
            polygons.append([])
        if command == "z":
            x, y = polygons[-1][0] if polygons[-1] else (x, y)
            continue
        values, count = [float(word) for word in NUMBER.findall(rest)], _ARGUMENT_COUNTS[command]
        if not values or len(values) % count:
            raise ValueError(f"path command '{letter}{rest.strip()}' takes its numbers in groups of {count}")
        for start in range(0, len(values), count):
            group = values[start : start + count]
            left, top = (x, y) if relative else (0, 0)
            if command == "h":
                points = [(left + group[0], y)]
            elif command == "v":
                points = [(x, top + group[0])]
            else:
                group = group[-2:] if command == "a" else group
                points = [(left + a, top + b) for a, b in zip(group[::2], group[1::2])]
            polygons[-1] += points
            x, y = points[-1]
    return polygons


def path_thickness(data):
    """Twice the area over the perimeter: the width of a strip, the radius of a disc."""
    area = perimeter = 0.0
    for polygon in _control_polygons(data):
        edges = list(zip(polygon, polygon[1:] + polygon[:1]))
        area += abs(sum(a[0] * b[1] - b[0] * a[1] for a, b in edges)) / 2
        perimeter += sum(math.dist(a, b) for a, b in edges)
    return 2 * area / perimeter if perimeter else 0.0


def _blend(a, b, amount):
    return tuple(x + (y - x) * amount for x, y in zip(a, b))


def _round_corners(points, cut, passes):
    for _ in range(passes):
        inner = [_blend(b, other, cut) for a, b, c in zip(points, points[1:], points[2:]) for other in (a, c)]
        points, cut = [points[0], *inner, points[-1]], 0.25
    return points


def limb_outline(joints, supple):
    """The outline around a line of (x, y, radius): an arm keeps its elbow, a supple tail flows."""
    points = _round_corners(joints, 0.3, 4) if supple else _round_corners(joints, 0.16, 2)
    left, right = [], []
    for index, (x, y, radius) in enumerate(points):
        before, after = points[max(index - 1, 0)], points[min(index + 1, len(points) - 1)]
        heading = math.atan2(after[1] - before[1], after[0] - before[0])
        dx, dy = math.sin(heading) * radius, -math.cos(heading) * radius
        left.append(f"{x + dx:.1f} {y + dy:.1f}")
        right.insert(0, f"{x - dx:.1f} {y - dy:.1f}")
    first, last = max(points[0][2], 0.1), max(points[-1][2], 0.1)
    return f"M{' '.join(left)}A{last} {last} 0 0 1 {right[0]}L{' '.join(right[1:])}A{first} {first} 0 0 1 {left[0]}Z"


def star_outline(rays, outer, inner, seed=None):
    """With a seed the rays are uneven, as those of a splash are."""
    dice = random.Random(seed)
    corners = []
    for index in range(rays * 2):
        radius = inner if index % 2 else outer * (dice.uniform(0.55, 1) if seed else 1)
        angle = math.pi * index / rays
        corners.append(f"{math.sin(angle) * radius:.1f} {-math.cos(angle) * radius:.1f}")
    return f"M{' '.join(corners)}Z"


def masonry(width, height, block_width, block_height, seed):
    """Yields (outline, lit upper edge, tone from -1 to 1) for courses of stone that tile sideways."""
    dice = random.Random(seed)
    rows = max(1, round(height / block_height))
    for row in range(rows):
        top, bottom = height * row / rows + 1.5, height * (row + 1) / rows - 1.5
        shares = [dice.uniform(0.7, 1.3) for _ in range(max(1, round(width / block_width)))]
        x = -dice.uniform(0.2, 0.8) * block_width
        for share in shares:
            length = width * share / sum(shares)
            chips = [dice.uniform(1, min(7, block_height / 5)) for _ in range(4)]
            tone = dice.uniform(-1, 1)
            for start in (x, x + width) if x < 0 else (x,):
                a, b = start + 1.5, start + length - 1.5
                corners = (
                    (a, top + chips[0]), (a + chips[0], top), (b - chips[1], top), (b, top + chips[1]),
                    (b, bottom - chips[2]), (b - chips[2], bottom), (a + chips[3], bottom), (a, bottom - chips[3]),
                )
                outline = "M" + " ".join(f"{px:.0f} {py:.0f}" for px, py in corners) + "Z"
                yield outline, f"M{a + 7:.0f} {top + 2:.0f}H{b - 7:.0f}", tone
            x += length
