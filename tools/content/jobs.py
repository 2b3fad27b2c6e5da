"""Runs the slow steps in parallel and remembers their results by the hash of what went in."""

import functools
import hashlib
import os
import pickle
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path
from types import ModuleType

from .errors import BuildFailed, SourceError


class Job:
    """A call of a module-level function whose result depends on nothing but its arguments.

    Arguments are plain values (with a stable repr). A Path among them stands for that file's bytes.
    `origin` is the (file, line) blamed when the job raises JobError; it is no part of the cache key,
    so moving a source about costs nothing.
    """

    def __init__(self, function, *arguments, origin=("", 0)):
        self.function, self.arguments, self.origin = function, arguments, origin

    def key(self):
        digest = hashlib.sha256(_code_digest(self.function.__module__))
        digest.update(self.function.__qualname__.encode())
        for argument in self.arguments:
            data = argument.read_bytes() if isinstance(argument, Path) else argument
            data = data if isinstance(data, bytes) else repr(data).encode()
            digest.update(b"%d:" % len(data) + data)
        return digest.hexdigest()


class JobError(Exception):
    """Raised inside a job; reported at the job's origin."""


def run_tool(command, stdin=b""):
    """The standard output of an outside program; its complaint becomes a JobError."""
    try:
        done = subprocess.run([str(word) for word in command], input=stdin, capture_output=True, check=False)
    except FileNotFoundError:
        raise JobError(f"{command[0]} is not installed (see tools/packages.txt)") from None
    if done.returncode != 0:
        raise JobError(f"{command[0]}: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def replace_file(path, data):
    """Writes beside the file and renames, so that a reader never sees half of it."""
    path.parent.mkdir(parents=True, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=path.parent, prefix=".writing-")
    with os.fdopen(handle, "wb") as stream:
        stream.write(data)
    os.chmod(temporary, 0o644)
    os.replace(temporary, path)


@functools.cache
def _code_digest(module_name):
    """Covers a module and those of this package that it uses: editing the painter leaves the music cached."""
    found, pending = set(), [module_name]
    while pending:
        name = pending.pop()
        if name in found:
            continue
        found.add(name)
        for value in vars(sys.modules[name]).values():
            owner = value.__name__ if isinstance(value, ModuleType) else getattr(value, "__module__", None)
            if isinstance(owner, str) and owner.startswith(__package__ + "."):
                pending.append(owner)
    sources = (Path(sys.modules[name].__file__).read_bytes() for name in sorted(found))
    return hashlib.sha256(b"\0".join(sources)).digest()


def _execute(job, entry):
    """Gives (result, None) or (None, error)."""
    try:
        result = job.function(*job.arguments)
    except JobError as error:
        return None, SourceError(*job.origin, str(error))
    except SourceError as error:
        return None, error
    replace_file(entry, pickle.dumps(result))
    return result, None


class Runner:
    """Several builds may share one cache folder at the same time."""

    def __init__(self, cache, workers=None):
        self._cache = Path(cache)
        self._workers = workers or os.cpu_count()
        self.executed = 0

    def run(self, jobs):
        """The jobs' results, in order. Raises BuildFailed with every error among them."""
        jobs = list(jobs)
        entries = [self._entry(job) for job in jobs]
        outcomes, missing = {}, {}
        for job, entry in zip(jobs, entries):
            try:
                outcomes[entry] = pickle.loads(entry.read_bytes()), None
            except (OSError, EOFError, pickle.UnpicklingError):
                missing[entry] = job
        outcomes.update(zip(missing, self._execute_all(missing)))
        self.executed += len(missing)

        errors = [error for _, error in outcomes.values() if error]
        if errors:
            raise BuildFailed(errors)
        return [outcomes[entry][0] for entry in entries]

    def _entry(self, job):
        key = job.key()
        return self._cache / key[:2] / key[2:]

    def _execute_all(self, jobs_by_entry):
        workers = min(self._workers, len(jobs_by_entry))
        if workers <= 1:
            return list(map(_execute, jobs_by_entry.values(), jobs_by_entry))
        with ProcessPoolExecutor(workers) as pool:
            return list(pool.map(_execute, jobs_by_entry.values(), jobs_by_entry))
