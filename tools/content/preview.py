#!/usr/bin/python3
"""Draws a contact sheet of pictures and rigs, chosen by source file or by name (wildcards allowed)."""

import argparse
import fnmatch
import os
import sys
from pathlib import Path

from PIL import Image, ImageDraw

TOOLS = Path(__file__).resolve().parent
ROOT = TOOLS.parent.parent
POSE_MARGIN = 40


def is_chosen(name, source, patterns):
    names = name, Path(name).stem
    return any(
        Path(source.file).is_relative_to(Path(pattern).resolve()) or fnmatch.filter(names, pattern)
        for pattern in patterns
    )


def scaled(image, factor):
    return image.resize((max(1, round(image.width * factor)), max(1, round(image.height * factor))), Image.LANCZOS)


def contact_sheet(captioned, width, zoom):
    margin, caption_height = 8, 14
    places, x, y, row_height = [], margin, margin, 0
    for caption, image in captioned:
        image = scaled(image, zoom)
        cell = max(image.width, 6 * len(caption))
        if x + cell > width and x > margin:
            x, y, row_height = margin, y + row_height + margin, 0
        places.append((caption, image, x, y))
        x, row_height = x + cell + margin, max(row_height, image.height + caption_height)
    width = max(width, *(left + image.width for _, image, left, _ in places))
    sheet = Image.new("RGBA", (width, y + row_height + margin), "#27303c")
    for caption, image, x, y in places:
        sheet.alpha_composite(image, (x, y + caption_height))
        ImageDraw.Draw(sheet).text((x, y), caption, fill="#a2947e")
    return sheet


def draw_pictures(package, options):
    from content import pictures, raster

    chosen = [each for each in pictures.collect(package) if is_chosen(each.name, each.source, options.patterns)]
    for picture, png in zip(chosen, package.run(picture.job() for picture in chosen)):
        yield Path(picture.name).stem, raster.decode(png)


def draw_rigs(package, options):
    """Rigs are shown at the size they were drawn at, whatever their scale."""
    from content import posing, rigs

    chosen = [each for each in rigs.collect(package) if is_chosen(each.path, each.source, options.patterns)]
    for rig, data, parts in list(rigs.assemble_all(package, chosen)):
        left, top, width, height = rig.view
        reach = max(-left, left + width) + POSE_MARGIN
        box = [length * rig.scale for length in (-reach, top - POSE_MARGIN, 2 * reach, height + 2 * POSE_MARGIN)]
        poses = [pose.partition("@") for pose in options.poses.split(",")]
        for movement, _, share in poses:
            name = rig.name if movement == "own" else movement
            if not movement or name in data["movements"]:
                image = posing.draw_pose(data, parts, box, name, float(share or 0.5))
                yield f"{rig.name} {movement}".strip(), scaled(image, 1 / rig.scale)


def gather(package, options):
    from content import stages
    from content.errors import BuildFailed

    stages.run_stages(package, stages.STAGES[: stages.STAGES.index("texts") + 1])
    captioned = [*draw_pictures(package, options), *draw_rigs(package, options)]
    if package.errors:
        raise BuildFailed(package.errors)
    return captioned


def main():
    from content.errors import BuildFailed, SourceError
    from content.jobs import Runner
    from content.package import Package

    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("patterns", nargs="+", help="e.g. content/art/kit/buttons.svg, 'skill_*' or crusader")
    parser.add_argument("-o", "--out", type=Path, default=ROOT / "build" / "preview.png")
    parser.add_argument("--zoom", type=float, default=1)
    parser.add_argument("--width", type=int, default=1400)
    parser.add_argument("--poses", default="", help="of rigs, e.g. ',move@.25,attack@.3'; 'own' is an effect's move")
    options = parser.parse_args()

    cache = os.environ.get("BRANNOCH_CONTENT_CACHE") or ROOT / "build" / "content-cache"
    try:
        captioned = gather(Package(ROOT / "content", Runner(cache)), options)
    except (BuildFailed, SourceError) as failure:
        return str(failure)
    if not captioned:
        return "nothing matches"
    options.out.parent.mkdir(parents=True, exist_ok=True)
    contact_sheet(captioned, options.width, options.zoom).save(options.out)
    print(options.out)
    return 0


if __name__ == "__main__":
    sys.path[0] = str(TOOLS.parent)
    sys.exit(main())
