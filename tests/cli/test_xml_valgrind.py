"""The XML project reader under valgrind: the system XML parser is not
built with the sanitizers, so only valgrind sees it read past its buffer.
Needs a build without the sanitizers (scripts/test.sh makes one)."""
import glob
import os
import shutil
import subprocess
import unittest

import clitest

CORPUS = os.path.join(clitest.SOURCE, "tests", "fuzz", "corpus", "xml_import")
VALGRIND = shutil.which("valgrind")
SANITIZED = os.environ.get("PELLOM_SANITIZED", "OFF").upper() in ("ON", "1", "TRUE", "YES")


@unittest.skipIf(VALGRIND is None, "valgrind is not installed")
@unittest.skipIf(SANITIZED, "valgrind cannot run a program built with the sanitizers")
class XmlUnderValgrind(clitest.CliTest):
    def test_corpus_is_read_without_memory_errors(self):
        names = []
        for path in sorted(glob.glob(os.path.join(CORPUS, "*"))):
            names.append(os.path.basename(path))
            shutil.copy(path, self.path(names[-1]))
        self.assertIn("bom-cut-character.xml", names)
        # All files in one run; "-c" reads them without running an optimizer.
        r = subprocess.run([VALGRIND, "-q", "--error-exitcode=99", clitest.BIN, "-c", *names], cwd=self.dir,
                           capture_output=True, timeout=240)
        err = r.stderr.decode("latin-1")
        self.assertNotEqual(r.returncode, 99, err)
        self.assertNotIn("Invalid read", err)
        self.assertIn("Could not load XML file bom-cut-character.xml. Error='Incomplete UTF-8 character'",
                      r.stdout.decode("latin-1"))
        # The good projects were read: their test-case sources are there.
        self.assertTrue(os.path.exists(self.path("cutting.xml.c")))


if __name__ == "__main__":
    clitest.main()
