"""Pixels: rendering SVG and packing pictures into sheets."""

import io
import struct
import zlib

from PIL import Image

from .jobs import JobError, run_tool

SHEET_SIDE = 2048
_GUTTER = 2


def _chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def encode(image):
    """RGBA PNG bytes with every row left unfiltered. The game reads such a sheet in half the time of one whose rows
    are filtered to predict their neighbours, and for this art zlib alone packs it as small or smaller."""
    image = image if image.mode == "RGBA" else image.convert("RGBA")
    width, height = image.size
    pixels, stride = image.tobytes(), width * 4
    rows = b"".join(b"\0" + pixels[start : start + stride] for start in range(0, len(pixels), stride))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8 bits of RGBA, deflate, no interlacing
    chunks = _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(rows, 6)) + _chunk(b"IEND", b"")
    return b"\x89PNG\r\n\x1a\n" + chunks


# A 4 x 4 ordered dither, in sixteenths of a step: even across a smooth sky, with no crawling pattern of its own.
_BAYER = ((0, 8, 2, 10), (12, 4, 14, 6), (3, 11, 1, 9), (15, 7, 13, 5))


def encode_565(data):
    """An opaque picture dithered down to 5, 6 and 5 bits of red, green and blue, as RGB PNG bytes whose sBIT chunk
    says so: the game keeps such a picture at two bytes a pixel. Each channel's bits are repeated into its low bits,
    so the file still shows the picture as it will look."""
    picture = decode(data)
    image = Image.alpha_composite(Image.new("RGBA", picture.size, "black"), picture).convert("RGB")
    width, height = image.size
    channels = []
    for channel, bits in zip(image.split(), (5, 6, 5)):
        top, dithered = (1 << bits) - 1, Image.new("L", image.size)
        for row, thresholds in enumerate(_BAYER):
            for column, sixteenths in enumerate(thresholds):
                levels = (min(top, int(value * top / 255 + (sixteenths + 0.5) / 16)) for value in range(256))
                table = [level << (8 - bits) | level >> (2 * bits - 8) for level in levels]
                dithered.paste(channel.point(table), mask=_every_fourth(image.size, column, row))
        channels.append(dithered)
    pixels, stride = Image.merge("RGB", channels).tobytes(), width * 3
    rows = b"".join(b"\0" + pixels[start : start + stride] for start in range(0, len(pixels), stride))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8 bits of RGB, deflate, no interlacing
    chunks = _chunk(b"IHDR", header) + _chunk(b"sBIT", bytes((5, 6, 5))) + _chunk(b"IDAT", zlib.compress(rows, 6))
    return b"\x89PNG\r\n\x1a\n" + chunks + _chunk(b"IEND", b"")


def _every_fourth(size, column, row):
    """A mask of the pixels at (column, row) of every 4 x 4 tile."""
    width, height = size
    line = bytes(255 if at == column else 0 for at in range(4))
    lit, dark = (line * (width // 4 + 1))[:width], b"\0" * width
    return Image.frombytes("L", size, b"".join(lit if y % 4 == row else dark for y in range(height)))


def opaque_box(data):
    """The box (left, top, right, bottom) around the fully opaque pixels, or None."""
    return decode(data).getchannel("A").point(lambda alpha: 255 if alpha == 255 else 0).getbbox()


def see_through_box(data):
    """The box (left, top, right, bottom) around the pixels that are not fully opaque, or None."""
    return decode(data).getchannel("A").point(lambda alpha: 255 if alpha < 255 else 0).getbbox()


# A hole is cut out of a picture only where it spares at least this many pixels, and a quarter of the picture's box.
_LEAST_HOLE = 8192


def _largest_clear_box(alpha, box):
    """The largest box of fully transparent pixels within `box` of an alpha channel (its bytes, its width), or None."""
    pixels, width = alpha
    left, top, right, bottom = box
    heights, best, best_area = [0] * (right - left), None, 0
    for y in range(top, bottom):
        row = pixels[y * width + left : y * width + right]
        heights = [height + 1 if value == 0 else 0 for height, value in zip(heights, row)]
        stack = []  # (first column, height), heights rising
        for x, height in enumerate(heights + [0]):
            start = x
            while stack and stack[-1][1] >= height:
                start, tall = stack.pop()
                if tall * (x - start) > best_area:
                    best_area, best = tall * (x - start), (left + start, y + 1 - tall, left + x, y + 1)
            stack.append((start, height))
    return best


def around_hole(data, box=None, depth=2):
    """Boxes (left, top, right, bottom) that together cover `box` of a picture (all of it by default) but for the large
    transparent middle of a ring or an arch, which a sheet would otherwise hold as it is: the bands above and below
    that hole and the pieces at its sides, each cut again around a hole of its own. They keep a clear pixel of the hole
    all round, into which the picture's edges fade when it is filtered, so together they show just what the box shows.
    A picture with no such hole is the box alone."""
    image = decode(data).getchannel("A")
    alpha = image.tobytes(), image.width
    pieces = []

    def cut(part, depth):
        area = (part[2] - part[0]) * (part[3] - part[1])
        hole = _largest_clear_box(alpha, part) if depth else None
        if hole:
            hole = (hole[0] + 1, hole[1] + 1, hole[2] - 1, hole[3] - 1)
        spared = max(hole[2] - hole[0], 0) * max(hole[3] - hole[1], 0) if hole else 0
        if spared < max(_LEAST_HOLE, area / 4):
            pieces.append(part)
            return
        left, top, right, bottom = part
        for each in ((left, top, right, hole[1]), (left, hole[3], right, bottom),
                     (left, hole[1], hole[0], hole[3]), (hole[2], hole[1], right, hole[3])):
            if each[0] < each[2] and each[1] < each[3]:
                cut(each, depth - 1)

    cut(box or (0, 0, image.width, image.height), depth)
    return pieces


def crop(data, box):
    return encode(decode(data).crop(box))


def decode(data):
    return Image.open(io.BytesIO(data)).convert("RGBA")


def _drawn(svg):
    return decode(run_tool(["rsvg-convert"], svg.encode()))


def render(svg):
    """PNG bytes."""
    return encode(_drawn(svg))


def render_trimmed(svg):
    """(PNG bytes, the box that was kept), with a clear pixel all round for smooth edges when it is turned."""
    image = _drawn(svg)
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


def pack_tightly(sizes, side=SHEET_SIDE):
    """All of `sizes` on one sheet of the least area, {name: (x, y)}; tried at a few widths, each filled skyline-wise."""
    if not sizes:
        raise JobError("there is nothing to pack")
    widest = max(width for width, _ in sizes.values()) + 2 * _GUTTER
    if widest > side or max(height for _, height in sizes.values()) + 2 * _GUTTER > side:
        raise JobError("a picture is too large for a sheet")
    step = max(8, (side - widest) // 32)
    best = None
    for width in range(widest, side + 1, step):
        places = _skyline(sizes, width)
        right = max(places[name][0] + sizes[name][0] for name in places) + _GUTTER
        bottom = max(places[name][1] + sizes[name][1] for name in places) + _GUTTER
        if bottom <= side and (best is None or right * bottom < best[0]):
            best = right * bottom, places
    if best is None:
        raise JobError("the pictures do not fit one sheet")
    return best[1]


def _skyline(sizes, width):
    """Each picture, tallest first, goes where its top is highest (then leftmost) on the outline of those before it."""
    outline, places = [(0, 0, width)], {}  # segments (x, y, width) from left to right
    for name in sorted(sizes, key=lambda name: (-sizes[name][1], -sizes[name][0], name)):
        across, down = (length + 2 * _GUTTER for length in sizes[name])
        best = None
        for first, (x, _, _) in enumerate(outline):
            if x + across > width:
                break
            y, covered, index = 0, 0, first
            while covered < across:
                y, covered, index = max(y, outline[index][1]), covered + outline[index][2], index + 1
            if best is None or (y + down, x) < (best[1] + down, best[0]):
                best = x, y
        x, y = best
        places[name] = x + _GUTTER, y + _GUTTER
        kept = []
        for left, top, length in outline:
            if left < x:
                kept.append((left, top, min(length, x - left)))
            if left + length > x + across:
                start = max(left, x + across)
                kept.append((start, top, left + length - start))
        kept.append((x, y + down, across))
        outline = []
        for segment in sorted(kept):
            if outline and outline[-1][1] == segment[1] and sum(outline[-1][::2]) == segment[0]:
                outline[-1] = (outline[-1][0], segment[1], outline[-1][2] + segment[2])
            else:
                outline.append(segment)
    return places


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
