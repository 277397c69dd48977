"""The built-in test options and the device documents, with the test root in
the scratch directory."""
import os
import re

import clitest


class BuiltInTests(clitest.CliTest):
    def setUp(self):
        super().setUp()
        self.root = self.path("root")
        os.mkdir(self.root)
        self.env = {"PELLOM_TEST_ROOT": self.root}

    def report(self, directory="CutTests"):
        with open(os.path.join(self.root, directory, "CutTestsReport.html"), encoding="latin-1") as f:
            return f.read()

    def check_agreement(self, r, report, cases, passed_message):
        """Rows, report summary, console summary, message and exit status agree."""
        rows = re.findall(r"<tr bgcolor='#(?:F9F9F9|EDF3FE)' ><td>.*?<td>(OK|FAILED)<td> <a href='([^']*)\.pdf'",
                          report)
        self.assertEqual(len(rows), cases)
        failed = sum(1 for status, _ in rows if status == "FAILED")
        passed = cases - failed
        self.assertEqual(len(re.findall(r"^Testing: \w+ $", r.out, re.M)), cases)
        for status, name in rows:
            case = name.rsplit("-Opt", 1)[0]
            self.assertTrue(os.path.exists(os.path.join(self.root, "CutTests", name + ".pdf")), name)
            # A failed case names its figures on one line.
            self.assertEqual(bool(re.search(r"^%s: .*\d" % case, r.out, re.M)), status == "FAILED", case)
        if failed:
            self.assertIn("<font color='red'> %d of %d failed </font>" % (failed, cases), report)
            self.assertIn("\n %d tests failed " % failed, r.out)
        else:
            self.assertNotIn("failed </font>", report)
        if passed:
            self.assertIn("<br> <font color='green' >%d of %d passed </font>" % (passed, cases), report)
            self.assertIn("\n %d [%d] tests passed \n" % (passed, cases), r.out)
        self.assertTrue(report.startswith("<h1>Tests</h1><table cellspacing='5' cellpading='5' >"))
        self.assertIn("</table><h2>Results</h2><p>", report)
        self.assertTrue(report.endswith("</body></html>"))
        self.assertEqual(r.returncode, 1 if failed else 0)
        ok, error = passed_message
        self.assertIn(error if failed else ok, r.out)
        self.assertNotIn(ok if failed else error, r.out)

    def test_bar_run_of_three_cases(self):
        r = self.run_pellom("-cut1dtests", env=self.env)
        report = self.report()
        self.check_agreement(r, report, 3, ("1D tests passed [OK] \n", "1D tests failed [ERROR] \n"))
        for name in ("TestLengthOpt2-Opt13", "TestLengthOptQRohr-Opt13", "TestLk2-Opt13"):
            self.assertIn("<a href='%s.html' >%s.html</a>" % (name, name), report)
        self.assertEqual(os.stat(os.path.join(self.root, "CutTests")).st_mode & 0o777, 0o700)

    def test_panel_run_of_the_cases_that_can_pass(self):
        r = self.run_pellom("-cuttests", env=self.env, timeout=280)
        report = self.report()
        self.check_agreement(r, report, 39, ("tests passed [OK] \n", "tests failed [ERROR] \n"))
        for left_out in ("TestCompressedParts5", "TestOneLayoutPCB12long", "TestOneLayoutAutoDecrease",
                         "TestLengthOpt2"):
            self.assertNotIn("Testing: %s \n" % left_out, r.out)
        self.assertIn("TestCutGlas-Opt12", report)
        self.assertIn("TestStripeTurn-Opt12.pdf.pdf", report)

    def test_a_planted_link_is_left_alone(self):
        elsewhere = self.path("elsewhere")
        os.mkdir(elsewhere)
        os.symlink(elsewhere, os.path.join(self.root, "CutTests"))
        r = self.run_pellom("-cut1dtests", env=self.env)
        self.assertEqual(os.listdir(elsewhere), [])
        made = [d for d in os.listdir(self.root) if d.startswith("CutTests.")]
        self.assertEqual(len(made), 1)
        self.assertIn(os.path.join(self.root, made[0]), r.out)
        self.assertTrue(os.path.exists(os.path.join(self.root, made[0], "CutTestsReport.html")))

    def test_performance_case_has_no_verdict(self):
        r = self.run_pellom("-perftests", env=self.env)
        self.assertEqual(r.returncode, 0)
        self.assertIn("Testing: TestK2 \n", r.out)
        self.assertNotIn("passed", r.out)
        self.assertNotIn("failed", r.out)
        self.assertTrue(os.path.exists(os.path.join(self.root, "PerfTests", "TestK2-Opt8.pdf")))

    def test_project_file_beside_a_test_option_is_not_read(self):
        self.fixture("html_panels.opt", "x.opt")
        for args in (("-pdf", "x.opt", "-tests"), ("-pdf", "-tests", "x.opt"), ("-pdf", "x.opt", "-cut1dtests")):
            r = self.run_pellom(*args, env=self.env)
            self.assertFalse(os.path.exists(self.path("x.pdf")), args)
            self.assertNotIn("x.opt", r.out, args)

    def test_circle_series(self):
        r = self.run_pellom("-circletests", env=self.env)
        self.assertEqual(r.returncode, 0, r.out)
        self.assertIn("tests passed [OK] \n", r.out)
        for name in ("PalCircleTest1", "PalCircleTest2"):
            for ext in (".pdf", ".html", ".opt"):
                self.assertTrue(os.path.exists(os.path.join(self.root, "CircleTests", name + ".pdf" + ext)), name + ext)

    def test_pallet_series_and_all_tests(self):
        """A case whose run fails makes the series fail, with its figures on one line;
        -tests also fails when its cutting run failed."""
        r = self.run_pellom("-paltests", env=self.env)
        self.assertTrue(os.path.exists(os.path.join(self.root, "PalTests", "Pal2DMixedOrderPicking5.pdf")))
        pallet_failed = "Pal2DMixedOrderPicking5: run ended with status" in r.out
        self.assertEqual(r.returncode, 1 if pallet_failed else 0)
        self.assertIn("tests failed [ERROR] \n" if pallet_failed else "tests passed [OK] \n", r.out)

        r = self.run_pellom("-tests", env=self.env, timeout=280)
        cut_failed = "<td>FAILED" in self.report()
        self.assertIn("Testing: TestK4 \n", r.out)
        self.assertEqual(pallet_failed, "Pal2DMixedOrderPicking5: run ended with status" in r.out)
        failed = cut_failed or pallet_failed
        self.assertEqual(r.returncode, 1 if failed else 0)
        self.assertIn("tests failed [ERROR] \n" if failed else "tests passed [OK] \n", r.out)

    def test_device_documents(self):
        for option, name, message in (("-dreskoptversionlabel", "version.pdf", "printing label for version"),
                                      ("-dreskoptresetlabel", "reset.pdf", "printing label for reset"),
                                      ("-dreskoptlabel", "dreskopt-box.pdf", "printing label for dreskoptbox")):
            r = self.run_pellom(option, "missing.opt", env=self.env)
            self.assertEqual(r.returncode, 0, option)
            self.assertIn(message + "\n", r.out)
            with open(os.path.join(self.root, name), "rb") as f:
                self.assertTrue(f.read().startswith(b"%PDF"), name)
            self.assertNotIn("missing.opt", r.out)

    def test_device_document_that_cannot_be_written_exits_one(self):
        blocked = self.write("not-a-directory", "x")
        r = self.run_pellom("-dreskoptversionlabel",
                            env={"PELLOM_TEST_ROOT": self.path(blocked), "TMPDIR": self.path(blocked)})
        self.assertEqual(r.returncode, 1)
        self.assertIn("Could not write the device document version.pdf", r.out)


if __name__ == "__main__":
    clitest.main()
