"""Draws a compiled rig in one pose, as the engine would, for contact sheets."""

import math

from PIL import Image

from . import clips, raster


def _multiply(m, n):
    return (
        m[0] * n[0] + m[1] * n[3], m[0] * n[1] + m[1] * n[4], m[0] * n[2] + m[1] * n[5] + m[2],
        m[3] * n[0] + m[4] * n[3], m[3] * n[1] + m[4] * n[4], m[3] * n[2] + m[4] * n[5] + m[5],
    )


def _invert(m):
    det = m[0] * m[4] - m[1] * m[3]
    a, b, d, e = m[4] / det, -m[1] / det, -m[3] / det, m[0] / det
    return a, b, -a * m[2] - b * m[5], d, e, -d * m[2] - e * m[5]


def draw_pose(data, pictures, box, movement=None, share=0):
    """`box` is (left, top, width, height) in pixels around the origin, y down."""
    clip = data["movements"].get(movement, {"duration": 0, "tracks": {}})
    size = round(box[2]), round(box[3])
    placed, layers = {None: ((1, 0, -box[0], 0, 1, -box[1]), 1)}, []
    for bone in data["bones"]:
        pose = {**clips.REST, "display": bone.get("display", 0)}
        for channel, keys in clip["tracks"].get(bone["name"], {}).items():
            pose[channel] = clips.sample(keys, share * clip["duration"])
        sin, cos = math.sin(math.radians(pose["rotation"])), math.cos(math.radians(pose["rotation"]))
        own = (
            cos * pose["scaleX"], -sin * pose["scaleY"], bone["pos"][0] + pose["x"],
            sin * pose["scaleX"], cos * pose["scaleY"], -bone["pos"][1] - pose["y"],
        )
        matrix, opacity = placed[bone.get("parent")]
        matrix, opacity = placed[bone["name"]] = _multiply(matrix, own), opacity * pose["opacity"]
        has_area = matrix[0] * matrix[4] != matrix[1] * matrix[3]
        if "displays" in bone and pose["display"] >= 0 and opacity > 0 and has_area:
            layers.append((bone["z"], bone["displays"][0], matrix, opacity))

    canvas = Image.new("RGBA", size)
    for _, display, matrix, opacity in sorted(layers, key=lambda layer: layer[0]):
        part = raster.decode(pictures[display["frame"]][0])
        part.putalpha(part.getchannel("A").point([round(alpha * min(opacity, 1)) for alpha in range(256)]))
        scale = display.get("scale", 1)
        matrix = _multiply(matrix, (scale, 0, -display["pivot"][0], 0, scale, display["pivot"][1] - part.height * scale))
        canvas.alpha_composite(part.transform(size, Image.AFFINE, _invert(matrix), Image.BICUBIC))
    return canvas.crop(canvas.getbbox())
