"""Stage: refuses a package whose parts do not fit together, or that the game could not be played with."""

import os

from . import fixed, levels, references, skills, tasks, wording
from .catalogue import Catalogue

CHECKS = (fixed, references, skills, levels, tasks, wording)


def build(package):
    catalogue = Catalogue(package.facts)
    problems = [problem for module in CHECKS for problem in module.check(catalogue)]
    # PENDING: fail on every problem once the pictures and the screens' words are all in.
    if os.environ.get("BRANNOCH_CONTENT_STRICT"):
        package.errors += problems
    elif problems:
        print(f"content: {len(problems)} open references; BRANNOCH_CONTENT_STRICT=1 lists them")
