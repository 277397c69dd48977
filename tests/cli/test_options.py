import os

import clitest


class Options(clitest.CliTest):
    def test_help_forms_end_at_once_with_zero(self):
        for option in ("-help", "--HELP", "/?"):
            r = self.run_pellom("-pdf", option, "missing.opt")
            self.assertEqual(r.returncode, 0, option)
            self.assertIn("usage: Pellom <pellom project file> ", r.out)
            self.assertNotIn("missing.opt", r.out)

    def test_verbose_messages_only_after_v(self):
        r = self.run_pellom("-v", "-pdf", "-html", "-log")
        self.assertEqual(r.returncode, 0)
        for m in ("Option: UseVerbose\n", "Option: pdf export\n", "Option: HTML export\n",
                  "Option: create log file\n"):
            self.assertIn(m, r.out)
        r = self.run_pellom("-pdf", "-html", "-v")
        self.assertNotIn("Option: pdf export", r.out)
        self.assertNotIn("Option: HTML export", r.out)

    def test_plain_messages_and_numbers(self):
        r = self.run_pellom("-xml", "-c", "-label", "3", "-loops", "9")
        self.assertEqual(r.returncode, 0)
        self.assertIn("Option: XML export (no summary)\n", r.out)
        self.assertIn("Option: C export\n", r.out)
        self.assertIn("print label from part #3\n", r.out)
        self.assertIn("max loops=9\n", r.out)

    def test_workbook_that_cannot_be_converted_gives_no_run(self):
        self.write("book.xls", "this is no workbook\n")
        r = self.run_pellom("-xml", "-pdf", "-html", "book.xls")
        self.assertEqual(r.returncode, 1)
        self.assertEqual(sorted(os.listdir(self.dir)), ["book.xls"])
        self.assertNotIn("Opt done", r.out)
        self.assertNotIn("Optimization failed", r.out)

    def test_missing_project_file_is_skipped_with_status_one(self):
        r = self.run_pellom("missing.opt", "missing.xml")
        self.assertEqual(r.returncode, 1)
        self.assertIn("VoOpt ascii import error file missing.opt\n", r.out)
        self.assertIn("VoOpt xml import error file missing.xml\n", r.out)


if __name__ == "__main__":
    clitest.main()
