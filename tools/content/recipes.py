"""Turns the short recipes of the long, regular tables into plain rows."""

CURVES = "curves"


def expand(package, sources):
    return sources
