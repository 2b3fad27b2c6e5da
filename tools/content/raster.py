"""Pixels: rendering SVG and packing pictures into sheets."""

import io

from PIL import Image

from .jobs import JobError, run_tool

SHEET_SIDE = 2048
_GUTTER = 2


def encode(image):
    stream = io.BytesIO()
    image.save(stream, "PNG", compress_level=3)
    return stream.getvalue()


def decode(data):
    return Image.open(io.BytesIO(data)).convert("RGBA")


def render(svg):
    """PNG bytes."""
    return run_tool(["rsvg-convert"], svg.encode())


def render_trimmed(svg):
    """(PNG bytes, the box that was kept), with a clear pixel all round for smooth edges when it is turned."""
    image = decode(render(svg))
    box = image.getchannel("A").getbbox() or (0, 0, 1, 1)
    box = (box[0] - 1, box[1] - 1, box[2] + 1, box[3] + 1)
    return encode(image.crop(box)), box


def arrange(sizes, side=SHEET_SIDE):
    """Shelves the (width, height) of `sizes`, tallest first. Gives for each sheet {name: (x, y)}."""
    sheets = []  # (places, shelves), a shelf being [top, height, used width]
    for name in sorted(sizes, key=lambda name: (-sizes[name][1], -sizes[name][0], name)):
        width, height = (length + 2 * _GUTTER for length in sizes[name])
        if max(width, height) > side:
            raise JobError(f"'{name}' is too large for a sheet of {side} x {side}")
        for places, shelves in sheets + [({}, [])]:
            shelf = next((shelf for shelf in shelves if shelf[2] + width <= side), None)
            top = sum(shelves[-1][:2]) if shelves else 0
            if shelf is None and top + height <= side:
                shelf = [top, height, 0]
                shelves.append(shelf)
            if shelf:
                if not places:
                    sheets.append((places, shelves))
                places[name] = (shelf[2] + _GUTTER, shelf[0] + _GUTTER)
                shelf[2] += width
                break
    return [places for places, _ in sheets]


def compose(places, *pictures):
    """One sheet as PNG bytes; `places` are the corners of `pictures`, in order."""
    images = [decode(picture) for picture in pictures]
    width = max(x + image.width for (x, _), image in zip(places, images)) + _GUTTER
    height = max(y + image.height for (_, y), image in zip(places, images)) + _GUTTER
    sheet = Image.new("RGBA", (width, height))
    for (x, y), image in zip(places, images):
        # Repeating the rim into the gutter keeps filtering from opening seams in tiled and stretched frames.
        for dx, dy in ((-1, -1), (1, -1), (-1, 1), (1, 1), (-1, 0), (1, 0), (0, -1), (0, 1), (0, 0)):
            sheet.paste(image, (x + dx, y + dy))
    return encode(sheet)
