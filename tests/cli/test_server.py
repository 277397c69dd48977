import os
import subprocess
import time

import clitest

PROJECT = """Pellom
ProjectName\tOrder {name}
TimeLimit\t1
OptType\t{opttype}
{extra}
Panels
No\tCount\tMaterial\tXL\tYL\tZL
1\t2\tBirch\t1000\t500\t19

Parts
No\tCount\tMaterial\tTurnable\tXL\tYL\tZL
1\t2\tBirch\tY\t300\t200\t19
"""

MAIL_SCRIPT = """#!/bin/sh
printf '%s\\n' "$0" "$1" "$2" >> mail.log
"""


def project(name, email="", outdir="", opttype=7):
    """A small cutting order that runs (stripe heuristic); with opttype 11
    (no optimizer in cutting mode) its run fails."""
    extra = ""
    if email:
        extra += "Email\t%s\n" % email
    if outdir:
        extra += "OutputDir\t%s\n" % outdir
    return PROJECT.format(name=name, extra=extra, opttype=opttype)


class ServerBase(clitest.CliTest):
    def serve_until(self, done, timeout=60, options=()):
        """Runs the server loop until done() holds; answers its output."""
        log = open(self.path("server.log"), "wb")
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        p = subprocess.Popen([clitest.BIN, *options, "-dir"], cwd=self.dir, stdout=log, stderr=subprocess.STDOUT, env=env)
        try:
            end = time.time() + timeout
            while time.time() < end and not done():
                self.assertIsNone(p.poll(), "the server loop ended")
                time.sleep(0.05)
            time.sleep(0.2)
        finally:
            p.kill()
            p.wait()
            log.close()
        with open(self.path("server.log"), encoding="latin-1") as f:
            return f.read()



class Server(ServerBase):
    def test_orders_become_done_or_failed(self):
        os.mkdir(self.path("orders"))
        self.write("orders/a.opt", project("a"))
        self.write("orders/a.done", "an older result\n")
        self.write("orders/b.tmp", project("b"))  # still being written by a client
        self.write("orders/c.opt", project("c", opttype=11))  # its run fails
        os.symlink("nowhere.opt", self.path("orders/bad.opt"))  # cannot be read, even by root

        def finished():
            return (not os.path.lexists(self.path("orders/a.opt"))
                    and os.path.lexists(self.path("orders/bad.opt.failed"))
                    and os.path.lexists(self.path("orders/c.opt.failed")))

        out = self.serve_until(finished)
        self.assertTrue(finished(), out)
        self.assertIn("Option: read opt files from dir: orders \n", out)
        with open(self.path("orders/a.done"), encoding="latin-1") as f:
            self.assertIn("Order a", f.read())
        self.assertTrue(os.path.exists(self.path("orders/b.tmp")))
        self.assertFalse(os.path.exists(self.path("orders/c.done")), out)
        self.assertIn("Optimization failed: Error=1 \n", out)
        self.assertIn("Order orders/c.opt failed: moved to orders/c.opt.failed\n", out)
        # Each order is taken once.
        self.assertEqual(out.count("Optimization failed"), 1, out)

    def test_order_directory_is_created(self):
        out = self.serve_until(lambda: os.path.isdir(self.path("orders")), timeout=20)
        self.assertTrue(os.path.isdir(self.path("orders")), out)

    def test_orders_are_taken_in_name_order(self):
        os.mkdir(self.path("orders"))
        for name in ("c", "a", "b"):
            self.write("orders/%s.opt" % name, project(name))
        names = ("a", "b", "c")
        out = self.serve_until(lambda: all(os.path.exists(self.path("orders/%s.done" % n)) for n in names),
                               options=("-v", "-xml"))
        written = [line for line in out.splitlines() if line.startswith("Writing xml solution file: ")]
        self.assertEqual(written, ["Writing xml solution file: orders/%s.xml " % n for n in names], out)

    def test_server_mail_step_runs_without_the_mail_option(self):
        self.write("mailsolution.bat", MAIL_SCRIPT)
        os.chmod(self.path("mailsolution.bat"), 0o755)
        os.mkdir(self.path("orders"))
        self.write("orders/m.opt", project("m", "anna@example.org", "results"))
        # "results/m.opt" is not there, so the document goes next to the order.
        out = self.serve_until(lambda: os.path.exists(self.path("mail.log")), options=("-pdf",))
        with open(self.path("mail.log")) as f:
            self.assertEqual(f.read().splitlines(), ["./mailsolution.bat", "orders/m.pdf", "anna@example.org"], out)


def cpu_seconds(pid):
    """User and system time of a process so far, from /proc."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class ServerFaults(ServerBase):
    def start_server(self, log_name):
        log = open(self.path(log_name), "wb")
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        p = subprocess.Popen([clitest.BIN, "-stripe", "-dir"], cwd=self.dir, stdout=log, stderr=subprocess.STDOUT,
                             env=env)
        log.close()
        return p

    def read(self, name):
        with open(self.path(name), encoding="latin-1") as f:
            return f.read()

    def test_second_server_on_the_folder_ends_and_no_order_is_lost(self):
        os.mkdir(self.path("orders"))
        names = ["o%03d" % i for i in range(200)]
        for n in names:
            self.write("orders/%s.opt" % n, project(n))
        first = self.start_server("first.log")
        try:
            # The first server holds the folder once it has said so.
            end = time.time() + 30
            while time.time() < end and "read opt files" not in self.read("first.log"):
                time.sleep(0.01)
            second = self.start_server("second.log")
            self.assertEqual(second.wait(timeout=60), 1)
            end = time.time() + 60
            while time.time() < end and any(os.path.exists(self.path("orders/%s.opt" % n)) for n in names):
                self.assertIsNone(first.poll(), self.read("first.log")[-2000:])
                time.sleep(0.05)
        finally:
            first.kill()
            first.wait()
        self.assertIn("Order directory orders is served by another server: ending\n", self.read("second.log"))
        self.assertNotIn("read opt files", self.read("second.log"))
        left = sorted(f for f in os.listdir(self.path("orders")) if not f.endswith(".done"))
        self.assertEqual(left, [".pellom-server.lock"])
        for n in names:
            self.assertIn("Order %s" % n, self.read("orders/%s.done" % n))

    def test_orders_that_cannot_be_read_become_failed(self):
        # (order file name, what the folder holds afterwards instead)
        cases = [
            ("L" * 240 + ".opt", "L" * 240 + ".opt.failed"),  # "orders/" + name passes the 250-character field
            ("x.opt", "x.done"),
        ]
        os.mkdir(self.path("orders"))
        for name, _ in cases:
            self.write("orders/" + name, project("n"))
        out = self.serve_until(lambda: all(os.path.exists(self.path("orders/" + after)) for _, after in cases))
        for name, after in cases:
            with self.subTest(name=name[:20]):
                self.assertTrue(os.path.exists(self.path("orders/" + after)), out)
                self.assertFalse(os.path.exists(self.path("orders/" + name)), out)
        self.assertIn("has a path longer than 249 characters: moved to orders/%s.failed" % cases[0][0], out)

    def test_idle_server_beside_many_finished_orders_stays_idle(self):
        os.mkdir(self.path("orders"))
        for i in range(5000):
            open(self.path("orders/f%05d.done" % i), "w").close()
        p = self.start_server("idle.log")
        try:
            end = time.time() + 30
            while time.time() < end and "read opt files" not in self.read("idle.log"):
                time.sleep(0.01)
            time.sleep(0.5)
            start_cpu, start = cpu_seconds(p.pid), time.time()
            time.sleep(5)
            used = (cpu_seconds(p.pid) - start_cpu) / (time.time() - start)
            # A new order is still taken at once after the long pauses.
            self.write("orders/late.opt", project("late"))
            end = time.time() + 30
            while time.time() < end and not os.path.exists(self.path("orders/late.done")):
                time.sleep(0.02)
        finally:
            p.kill()
            p.wait()
        self.assertLess(used, 0.10)
        self.assertTrue(os.path.exists(self.path("orders/late.done")), self.read("idle.log"))


class Mail(clitest.CliTest):
    def setUp(self):
        super().setUp()
        self.write("mailsolution.bat", MAIL_SCRIPT)
        os.chmod(self.path("mailsolution.bat"), 0o755)

    def mail_log(self):
        if not os.path.exists(self.path("mail.log")):
            return []
        with open(self.path("mail.log")) as f:
            return f.read().splitlines()

    def test_script_gets_document_and_address_as_arguments(self):
        self.write("a.opt", project("a", "anna@example.org", "out dir/"))
        os.mkdir(self.path("out dir"))
        self.write("out dir/a.opt", "")  # the output directory holds the project, so the outputs go there
        r = self.run_pellom("-mail", "-pdf", "a.opt")
        self.assertEqual(r.returncode, 0, r.out)
        self.assertEqual(self.mail_log(), ["./mailsolution.bat", "out dir/a.pdf", "anna@example.org"], r.out)

    def test_no_mail_without_the_option_or_with_a_doubtful_address(self):
        self.write("a.opt", project("a", "anna@example.org", "out"))
        self.write("b.opt", project("b", "-x@example.org", "out"))
        self.write("c.opt", project("c", "x@y@example.org", "out"))
        self.write("d.opt", project("d", "", "out"))
        self.run_pellom("a.opt")
        self.assertEqual(self.mail_log(), [])
        r = self.run_pellom("-mail", "b.opt", "c.opt", "d.opt")
        self.assertEqual(self.mail_log(), [])
        self.assertEqual(r.out.count("is not a valid e-mail address"), 2, r.out)

    def test_script_gets_only_documents_written_in_this_run(self):
        long_address = "someone.with.a.rather.long.name@a-domain-that-goes-on.org.uk"  # 60 characters
        # (options, address, file limit in bytes (a full disk), mail log, a line of the output)
        cases = [
            (("-pdf",), "anna@example.org", None, ["./mailsolution.bat", "a.pdf", "anna@example.org"],
             "PDF success: a.pdf \n"),
            (("-pdf",), "anna@example.org", 300, [], "Mail step skipped: no document was written for anna@example.org\n"),
            ((), "anna@example.org", None, [], "Mail step skipped: no document was written for anna@example.org\n"),
            (("-pdf",), long_address, None, [], "E-mail address longer than 49 characters, refused: '%s'\n" % long_address),
            (("-pdf",), "bad\x1b[31m@example.org", None, [],
             "Mail step skipped: 'bad\\x1b[31m@example.org' is not a valid e-mail address\n"),
        ]
        for options, address, limit, mailed, line in cases:
            with self.subTest(options=options, address=address, limit=limit):
                for old in ("mail.log", "a.pdf"):
                    if os.path.exists(self.path(old)):
                        os.remove(self.path(old))
                # "out/a.opt" is not there, so the document goes next to the project.
                self.write("a.opt", project("a", address, "out"))
                r = self.run_pellom("-mail", *options, "a.opt", file_limit=limit)
                self.assertEqual(self.mail_log(), mailed, r.out)
                self.assertIn(line, r.out)

    def test_script_that_is_not_executable_is_not_started(self):
        os.chmod(self.path("mailsolution.bat"), 0o644)
        self.write("a.opt", project("a", "anna@example.org", "out"))
        r = self.run_pellom("-mail", "-pdf", "a.opt")
        self.assertEqual(self.mail_log(), [])
        self.assertIn("is not executable", r.out)


if __name__ == "__main__":
    clitest.main()
