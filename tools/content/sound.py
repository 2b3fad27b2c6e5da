"""Stage: music from ABC tunes and effects from synthesis recipes, all brought to an even loudness.

Adds a row to facts["tables"]["sounds"] for each effect.
"""

import math
import re
import tempfile
from array import array
from pathlib import Path

from .jobs import Job, JobError, run_tool
from .source import Mapping, load_yaml

SOUND_FONT = "/usr/share/sounds/sf2/TimGM6mb.sf2"
RATE = 44100
TICKS_A_QUARTER = 480
MUSIC_DECIBELS, EFFECT_DECIBELS, PEAK_DECIBELS = -21, -16, -1.5
LOUDNESS_WINDOW = RATE // 10


def build(package):
    tunes = package.find("sound/music/*.abc")
    jobs = {f"bgm/{path.stem}.mp3": Job(render_music, path, origin=(path, 0)) for path in tunes}
    for path in package.find("sound/effects.yaml"):
        for name, recipe in load_yaml(path).items():
            recipe.allow_only(("layers", "decibels"))
            layers = [layer if isinstance(layer, str) else dict(layer) for layer in recipe.require("layers")]
            file = f"effect/{name}.wav"
            jobs[file] = Job(render_effect, layers, recipe.get("decibels", 0), origin=(path, recipe.line))
            package.facts["tables"]["sounds"].append(Mapping(name=name, path=file, type="effect").placed_like(recipe))
    for file, data in zip(jobs, package.run(jobs.values())):
        package.add(f"sound/{file}", data)


def render_music(path):
    """What rings on after the last bar is mixed into the first, so that the loop has no seam."""
    source = path.read_text()
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        played = _perform(source, folder / "played")
        frames = round(_length_in_seconds(source, played.with_suffix(".mid")) * RATE)
        body, tail, loop = folder / "body.wav", folder / "tail.wav", folder / "loop.wav"
        _sox(played, body, "pad", 0, 1, "trim", 0, f"{frames}s")
        _sox(played, tail, "pad", 0, 1, "trim", f"{frames}s")
        _sox("-m", body, tail, loop)

        samples = _samples(loop)
        gain = _gain(_decibels(samples[::7]), samples, MUSIC_DECIBELS)
        _sox(loop, "-b", 16, folder / "even.wav", "gain", gain)
        # Into a file, not a pipe: only then does the encoder note its padding for the player to skip.
        run_tool(["lame", "--silent", "-q", 5, "-b", 112, folder / "even.wav", folder / "music.mp3"])
        return (folder / "music.mp3").read_bytes()


def render_effect(layers, decibels):
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        mixed, even = folder / "mixed.wav", folder / "even.wav"
        files = [_render_layer(layer, folder / f"layer{index}") for index, layer in enumerate(layers)]
        _sox(*(["-m"] if len(files) > 1 else []), *files, mixed)

        samples = _samples(mixed)
        windows = (samples[start : start + LOUDNESS_WINDOW] for start in range(0, len(samples), LOUDNESS_WINDOW // 2))
        gain = _gain(max(map(_decibels, windows)), samples, EFFECT_DECIBELS + decibels)
        _sox(mixed, "-b", 16, "-e", "signed", even, "gain", gain)
        return even.read_bytes()


def _render_layer(layer, stem):
    """A layer is a chain of sox effects, or a few notes on a General MIDI instrument."""
    file = stem.with_suffix(".layer.wav")
    if isinstance(layer, str):
        _sox("-n", "-r", RATE, "-c", 1, "-b", 32, "-e", "float", file, *layer.split())
    else:
        voice = "%%MIDI channel 10" if layer["program"] == "drums" else f"%%MIDI program {layer['program']}"
        tune = f"X:1\nM:none\nL:1/8\nQ:1/4={layer.get('tempo', 120)}\nK:C\n{voice}\n!ff!{layer['notes']}\n"
        seconds = layer["seconds"]
        ending = ("pad", 0, seconds, "fade", "q", 0, seconds, seconds / 3)
        _sox(_perform(tune, stem), "-c", 1, file, "remix", "-", "gain", "-n", layer.get("decibels", 0) - 1, *ending)
    return file


def _perform(tune, stem):
    """Leaves the tune as STEM.mid and gives its recording."""
    abc, midi, wave = (stem.with_suffix(suffix) for suffix in (".abc", ".mid", ".wav"))
    abc.write_text(tune)
    report = run_tool(["abc2midi", abc, "-o", midi]).decode()
    if complaint := re.search(r"^(Error|Warning).*", report, re.MULTILINE):
        raise JobError(complaint[0])
    room = ["-o", "synth.reverb.room-size=0.75", "-o", "synth.reverb.level=0.7"]
    run_tool(["fluidsynth", "-niq", "-g", 0.4, "-r", RATE, "-O", "float", *room, "-F", wave, SOUND_FONT, midi])
    return wave


def _length_in_seconds(tune, midi):
    """Up to the last note's end, to the nearest bar."""
    tempo = re.search(r"^Q:\s*1/4=(\d+)", tune, re.MULTILINE)
    metre = re.search(r"^M:\s*(\d+)/(\d+)", tune, re.MULTILINE)
    if not tempo or not metre:
        raise JobError("a tune needs a metre such as M:3/4 and a tempo such as Q:1/4=90")
    ticks = max(map(int, re.findall(r"Time=(\d+)\s+Note", run_tool(["mftext", midi]).decode())))
    quarters_a_bar = 4 * int(metre[1]) / int(metre[2])
    return round(ticks / TICKS_A_QUARTER / quarters_a_bar) * quarters_a_bar * 60 / int(tempo[1])


def _sox(*arguments):
    # -R and -D: the same noise every time, and no dither.
    return run_tool(["sox", "-R", "-D", *arguments])


def _samples(wave):
    return array("f", _sox(wave, "-t", "f32", "-"))


def _decibels(samples):
    return 10 * math.log10(sum(sample * sample for sample in samples) / len(samples) + 1e-12)


def _gain(loudness, samples, target):
    """Brings a sound to the target, or as near as it gets without clipping."""
    peak = max(max(samples), -min(samples))
    if peak == 0:
        raise JobError("the sound is silent")
    return round(min(target - loudness, PEAK_DECIBELS - 20 * math.log10(peak)), 2)
