"""Outputs on a full disk and after failed writes: every failure is named,
no output is left half-written or under a temporary name, and an order
whose outputs failed is not done.
A full disk is a file-size limit: every write past it fails."""
import os
import subprocess
import time

import clitest

from test_pdf import LABELS


def project(outdir="", labels=True):
    extra = LABELS if labels else ""
    if outdir:
        extra += "OutputDir\t%s\n" % outdir
    return ("Pellom\nProjectName\tK\nTimeLimit\t1\n" + extra +
            "\nPanels\nNo\tCount\tMaterial\tXL\tYL\tZL\n1\t5\tBirch\t1000\t500\t19\n"
            "\nParts\nNo\tCount\tMaterial\tTurnable\tXL\tYL\tZL\n"
            "1\t2\tBirch\tY\t300\t200\t19\n2\t3\tBirch\tY\t400\t250\t19\n")


# Smaller than any output the program writes.
LIMIT = 300


class FullDisk(clitest.CliTest):
    def test_each_failed_output_is_named_and_leaves_no_file(self):
        # (options, the outputs named as failed)
        cases = [
            (("-c",), ["the test-case source a.opt.c"]),
            (("-label", "1"), ["the label document a.part0-label.pdf"]),
            (("-pdf",), ["the PDF document a.pdf", "the label document a-label.pdf",
                         "the label document a.part0-label.pdf", "the label document a.part1-label.pdf"]),
            (("-xml",), ["the XML solution file a.xml"]),
            (("-html",), ["the picture a.html_L0.png", "the HTML page a.html"]),
            (("-htmlpreview",), ["the picture a.pre_L0.png", "the HTML preview a.pre"]),
        ]
        self.write("a.opt", project())
        for options, failed in cases:
            with self.subTest(options=options):
                r = self.run_pellom(*options, "a.opt", file_limit=LIMIT)
                self.assertEqual(r.returncode, 1, r.out)
                for what in failed:
                    self.assertIn("Could not write %s\n" % what, r.out)
                self.assertNotIn("PDF success", r.out)
                # Not even a temporary file is left.
                self.assertEqual(sorted(os.listdir(self.dir)), ["a.opt"], r.out)

    def test_a_failed_write_keeps_the_older_complete_file(self):
        self.write("a.opt", project())
        self.write("a.xml", "the older solution\n")
        r = self.run_pellom("-xml", "a.opt", file_limit=LIMIT)
        self.assertIn("Could not write the XML solution file a.xml\n", r.out)
        with open(self.path("a.xml")) as f:
            self.assertEqual(f.read(), "the older solution\n")

    def test_failed_workbook_conversion_is_reported(self):
        self.fixture("xls_order.xls")
        # Room for the reader's own scratch copy of the workbook, not for the 49 KB text.
        r = self.run_pellom("xls_order.xls", file_limit=8192)
        self.assertIn("Could not write the converted workbook xls_order.opt\n", r.out)
        self.assertEqual(sorted(os.listdir(self.dir)), ["xls_order.xls"], r.out)

    def test_messages_name_the_real_thing(self):
        # (arguments, a line of the output, a text that must not appear)
        cases = [
            (("missing.xls",), "file open err: 'missing.xls' \n", "missing.opt"),
            (("b.opt",), "Output directory nowhere does not exist: the outputs go next to the project b.opt\n",
             "using current dir"),
        ]
        self.write("b.opt", project(outdir="nowhere"))
        for args, line, absent in cases:
            with self.subTest(args=args):
                r = self.run_pellom(*args)
                self.assertIn(line, r.out + r.err)
                self.assertNotIn(absent, r.out + r.err)

    def test_broken_workbook_prints_no_debug_text(self):
        data = bytearray(open(os.path.join(clitest.FIXTURES, "xls_order.xls"), "rb").read())
        data[0x30:0x34] = b"\xff\xff\xff\x7f"  # the directory starts past the end
        with open(self.path("broken.xls"), "wb") as f:
            f.write(bytes(data[:1024]))
        r = self.run_pellom("broken.xls")
        self.assertNotIn("TK_FCLOSE", r.out + r.err)
        self.assertNotIn("returning from", r.out + r.err)
        self.assertNotRegex(r.out + r.err, "0x[0-9a-f]{6,}")

    def test_picture_after_a_failed_one_keeps_its_number(self):
        self.fixture("html_panels.opt")
        # A directory in the way of the first picture.
        os.mkdir(self.path("html_panels.html_L0.png"))
        r = self.run_pellom("-html", "html_panels.opt")
        self.assertIn("Could not write the picture html_panels.html_L0.png\n", r.out)
        self.assertTrue(os.path.isfile(self.path("html_panels.html_L1.png")), r.out)
        with open(self.path("html_panels.html"), encoding="latin-1") as f:
            page = f.read()
        self.assertIn("src='html_panels.html_L1.png'", page)
        self.assertNotIn("src='html_panels.html_L0.png'", page)


class FailedOrders(clitest.CliTest):
    def test_order_whose_outputs_failed_becomes_failed(self):
        os.mkdir(self.path("orders"))
        self.write("orders/a.opt", project(labels=False))

        # The output goes to a pipe: a log file would be held to the limit too.
        p = subprocess.Popen([clitest.BIN, "-xml", "-dir"], cwd=self.dir, stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, preexec_fn=clitest.file_size_limit(LIMIT))
        try:
            end = time.time() + 60
            while time.time() < end and os.path.exists(self.path("orders/a.opt")):
                time.sleep(0.05)
            time.sleep(0.2)
        finally:
            p.kill()
            out = p.communicate()[0].decode("latin-1")
        self.assertEqual(sorted(n for n in os.listdir(self.path("orders")) if not n.startswith(".pellom")),
                         ["a.opt.failed"], out)
        self.assertIn("Could not write the XML solution file orders/a.xml\n", out)
        self.assertIn("Order orders/a.opt could not write its outputs: moved to orders/a.opt.failed\n", out)


if __name__ == "__main__":
    clitest.main()
