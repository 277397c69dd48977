import os

import clitest


class Usage(clitest.CliTest):
    def test_no_argument_prints_banner_and_usage(self):
        r = self.run_pellom()
        self.assertEqual(r.returncode, 1)
        first = r.out.splitlines()[0]
        self.assertTrue(first.startswith("Pellom V2.387 "), first)
        self.assertIn("usage: Pellom <pellom project file> ", r.out)
        self.assertIn("-tests  run tests ", r.out)

    def test_usage_lists_every_option_of_the_readme(self):
        with open(os.path.join(clitest.SOURCE, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        usage = self.run_pellom("-help").out
        options = ["-help", "-v", "-log", "-pdf", "-html", "-htmlpreview", "-xml", "-summaryxml", "-startviewer",
                   "-stripe", "-bub", "-lintar2", "-c", "-autoadd", "-mail", "-dir", "-allcut", "-bar", "-de", "-en",
                   "-label", "-loops", "-tests", "-cuttests", "-cut1dtests", "-circletests", "-paltests",
                   "-perftests", "-dreskoptlabel", "-dreskoptresetlabel", "-dreskoptversionlabel"]
        for option in options:
            with self.subTest(option):
                self.assertIn("`%s" % option, readme)
                self.assertRegex(usage, r"(^|[\s,(])%s[\s,)]" % option)


if __name__ == "__main__":
    clitest.main()
