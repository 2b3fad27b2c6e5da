"""The one-line notation for what a bone or node does in a clip: ".2 r=-40 y=3 | .6 r=15 | 1"."""

# letter: (channels, value at rest)
_LETTERS = {
    "x": (("x",), 0), "y": (("y",), 0), "r": (("rotation",), 0), "o": (("opacity",), 1),
    "s": (("scaleX", "scaleY"), 1), "sx": (("scaleX",), 1), "sy": (("scaleY",), 1),
}
REST = {channel: rest for channels, rest in _LETTERS.values() for channel in channels}


def parse_poses(text, loop):
    """[(share of the clip's time, {channel: value})] from 0 to 1. Raises ValueError.

    A clip starts at rest unless it says otherwise; then a loop returns to its start and any other clip holds.
    """
    poses = []
    for key in str(text).split("|"):
        moment, *settings = key.split() or [""]
        pose = {}
        for setting in settings:
            letter, _, value = setting.partition("=")
            if letter not in _LETTERS:
                raise ValueError(f"'{setting}' sets none of {', '.join(_LETTERS)}")
            pose.update(dict.fromkeys(_LETTERS[letter][0], float(value)))
        if not 0 <= float(moment) <= 1 or (poses and float(moment) <= poses[-1][0]):
            raise ValueError(f"moments must rise from 0 to 1, and '{moment}' does not")
        poses.append((float(moment), pose))
    if poses[0][0] > 0:
        poses.insert(0, (0, {}))
    if loop and poses[-1][0] < 1:
        poses.append((1, poses[0][1]))
    return poses


def track(poses, duration, eased, factors=None):
    """The compiled channels. `factors` scales channels, e.g. {"y": -1} for a drawing whose y points down."""
    channels = sorted({channel for _, pose in poses for channel in pose})
    return {
        channel: [
            [round(moment * duration, 4), round(pose.get(channel, REST[channel]) * (factors or {}).get(channel, 1), 3)]
            + [1] * eased
            for moment, pose in poses
        ]
        for channel in channels
    }


def sample(keys, time):
    """A compiled channel's value at a time, as the engine plays it."""
    for key, following in zip(keys, keys[1:]):
        if time < following[0]:
            share = max(0, (time - key[0]) / (following[0] - key[0]))
            share = share * share * (3 - 2 * share) if len(key) > 2 else share
            return key[1] + (following[1] - key[1]) * share
    return keys[-1][1]
