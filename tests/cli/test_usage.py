import clitest


class Usage(clitest.CliTest):
    def test_no_argument_prints_banner_and_usage(self):
        r = self.run_pellom()
        self.assertEqual(r.returncode, 1)
        first = r.out.splitlines()[0]
        self.assertTrue(first.startswith("Pellom V2.387 "), first)
        self.assertIn("usage: Pellom <pellom project file> ", r.out)
        self.assertIn("-tests  run tests ", r.out)


if __name__ == "__main__":
    clitest.main()
