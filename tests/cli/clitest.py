"""Helpers for the command-line tests: run the built program in a scratch
directory and look at its output and files."""
import os
import resource
import shutil
import signal
import subprocess
import tempfile
import unittest

BIN = os.environ.get("PELLOM_BIN", os.path.join(os.path.dirname(__file__), "..", "..", "build", "pellom"))
SOURCE = os.environ.get("PELLOM_SOURCE", os.path.join(os.path.dirname(__file__), "..", ".."))
FIXTURES = os.path.join(SOURCE, "tests", "fixtures")


def file_size_limit(size):
    """A preexec_fn that holds every file the program writes to size bytes, as
    a full disk would: a write past it fails (SIGXFSZ is ignored). Output to
    a pipe is not held."""
    def limit():
        resource.setrlimit(resource.RLIMIT_FSIZE, (size, size))
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    return limit


class CliTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="pellom-cli-")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def fixture(self, name, target=None):
        """Copies a fixture into the scratch directory; answers its new name."""
        dst = os.path.join(self.dir, target or name)
        shutil.copy(os.path.join(FIXTURES, name), dst)
        return target or name

    def write(self, name, text, encoding="latin-1"):
        with open(os.path.join(self.dir, name), "w", encoding=encoding, newline="") as f:
            f.write(text)
        return name

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_pellom(self, *args, timeout=120, env=None, file_limit=None):
        """Runs the program in the scratch directory. With file_limit (bytes)
        no file can grow past that size and a write beyond it fails, as on a
        full disk (SIGXFSZ is ignored, so the write answers an error)."""
        e = dict(os.environ)
        e.pop("DISPLAY", None)
        e.pop("WAYLAND_DISPLAY", None)
        if env:
            e.update(env)
        limit = file_size_limit(file_limit) if file_limit is not None else None
        r = subprocess.run([BIN, *args], cwd=self.dir, capture_output=True, timeout=timeout, env=e,
                           preexec_fn=limit)
        r.out = r.stdout.decode("latin-1")
        r.err = r.stderr.decode("latin-1")
        return r


def main():
    unittest.main(verbosity=2)
