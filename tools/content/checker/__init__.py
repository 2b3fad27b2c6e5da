"""Stage: refuses a package whose parts do not fit together, or that the game could not be played with."""

from . import chinese, fixed, languages, levels, naming, references, skills, tasks, typography, wording
from .catalogue import Catalogue

CHECKS = (fixed, references, skills, levels, tasks, naming, wording, languages, typography, chinese)


def build(package):
    catalogue = Catalogue(package.facts)
    package.errors += [problem for module in CHECKS for problem in module.check(catalogue)]
