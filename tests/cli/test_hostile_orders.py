"""Orders that would stop the server, make it publish what it must not, or
report a failure as success: set aside as ".failed", never followed through
a link, bounded in time and memory, with pictures that stay drawable."""
import os
import resource
import signal
import stat
import subprocess
import time
import unittest

import clitest
from test_server import ServerBase, project

SANITIZED = os.environ.get("PELLOM_SANITIZED", "OFF").upper() in ("ON", "1", "TRUE")

GOOD = ("Pellom\nPanels\nNo\tCount\tXL\tYL\tZL\n1\t1\t1000\t500\t19\n\n"
        "Parts\nNo\tCount\tXL\tYL\tZL\n1\t2\t300\t200\t19\n")


def pallet_order(xl, yl, boxes, opttype=9, time_limit=None, count=0, max_height=1800):
    """A pallet order; boxes is a list of (count, XL, YL, ZL) rows."""
    head = "Pellom\nOptType\t%d\n" % opttype
    if time_limit is not None:
        head += "TimeLimit\t%s\n" % time_limit
    head += "\nPallets\nCount\tXL\tYL\tZL\tMaxHeight\n%d\t%s\t%s\t150\t%s\n\nParts\nCount\tXL\tYL\tZL\n" % (
        count or 1, xl, yl, max_height)
    return head + "".join("%d\t%s\t%s\t%s\n" % b for b in boxes)


def box_types(n, height=50):
    """n box types of one each, of varied footprints and a few heights."""
    return [(1, 100 + i % 300, 80 + (i * 7) % 200, height + i % 5) for i in range(n)]


UNIT_BOXES = pallet_order(1200, 800, [(0, 1, 1, 1)])  # count 0: as many as fit
# Far more 1 x 1 x 1 boxes than a 600 MB address space holds.
MEMORY_EATER = pallet_order(2400, 1600, [(0, 1, 1, 1)])
TOO_MANY_ROWS = pallet_order(1200, 800, box_types(200000))
# The exact layer search with the longest time limit: runs until killed.
ENDLESS = pallet_order(1200, 800, [(0, 37, 23, 11)], opttype=10, time_limit="1e300")

MALFORMED = [
    ("empty", b""),
    ("random bytes", bytes((i * 97 + 13) % 256 for i in range(300))),
    ("banner only", b"Pellom\n"),
    ("broken XML", b"<Project><Parts><Part XL='3'"),
    ("size -1", GOOD.replace("300\t200", "-1\t200").encode()),
    ("size nan", GOOD.replace("300\t200", "nan\t200").encode()),
    ("UTF-16", GOOD.encode("utf-16")),
    ("20000 parts without stock", ("Pellom\nParts\nNo\tCount\tXL\tYL\tZL\n" + "".join(
        "%d\t1\t%d\t20\t19\n" % (i + 1, 10 + i % 50) for i in range(20000))).encode()),
    ("pallet of MaxHeight 0", pallet_order(1200, 800, [(5, 400, 300, 200)], max_height=0).encode()),
]


def address_space_limit(kb):
    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (kb * 1024, kb * 1024))
    return limit


class HostileServer(ServerBase):
    def start(self, log_name, preexec_fn=None):
        log = open(self.path(log_name), "wb")
        env = dict(os.environ)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        p = subprocess.Popen([clitest.BIN, "-dir"], cwd=self.dir, stdout=log, stderr=subprocess.STDOUT, env=env,
                             preexec_fn=preexec_fn)
        log.close()
        return p

    def read(self, name):
        with open(self.path(name), encoding="latin-1") as f:
            return f.read()

    def wait_for(self, p, done, timeout=60):
        end = time.time() + timeout
        while time.time() < end and not done():
            if p.poll() is not None:
                break
            time.sleep(0.02)
        return done()

    @unittest.skipIf(SANITIZED, "the sanitizers reserve more address space than the limit allows")
    def test_poison_orders_cost_no_good_order(self):
        os.mkdir(self.path("orders"))
        for n in ("a1", "a2", "a3"):
            self.write("orders/%s.opt" % n, project(n))
        self.write("orders/b_rows.opt", TOO_MANY_ROWS)
        self.write("orders/z_memory.opt", MEMORY_EATER)
        p = self.start("server.log", preexec_fn=address_space_limit(600 * 1024))
        try:
            # Out of memory ends the server, after it set the order aside.
            self.assertEqual(p.wait(timeout=120), 1)
        finally:
            if p.poll() is None:
                p.kill()
                p.wait()
        out = self.read("server.log")
        for n in ("a1", "a2", "a3"):
            self.assertTrue(os.path.exists(self.path("orders/%s.done" % n)), out)
        self.assertTrue(os.path.exists(self.path("orders/b_rows.opt.failed")), out)
        self.assertIn("Line 100010: more than 100000 rows in one section: project refused\n", out)
        self.assertTrue(os.path.exists(self.path("orders/z_memory.opt.failed")), out)
        self.assertFalse(os.path.exists(self.path("orders/z_memory.opt")), out)
        self.assertRegex(out, r"Out of memory while [a-z ]+ of orders/z_memory\.opt\n")
        left = sorted(f for f in os.listdir(self.path("orders")) if ".taken" in f)
        self.assertEqual(left, [])

    def test_order_that_ended_two_servers_is_failed_and_one_ended_once_runs_again(self):
        os.mkdir(self.path("orders"))
        self.write("orders/a.opt", project("a"))
        self.write("orders/a.opt.taken", "")  # its server died while running it once
        self.write("orders/b.opt", ENDLESS)
        for life, marker in enumerate(("orders/b.opt.taken", "orders/b.opt.taken2")):
            with self.subTest(life=life):
                p = self.start("life%d.log" % life)
                try:
                    self.assertTrue(self.wait_for(p, lambda: os.path.exists(self.path(marker))),
                                    self.read("life%d.log" % life))
                finally:
                    p.send_signal(signal.SIGKILL)
                    p.wait()
                self.assertTrue(os.path.exists(self.path("orders/b.opt")))
        self.assertTrue(os.path.exists(self.path("orders/a.done")), self.read("life0.log"))
        p = self.start("life2.log")
        try:
            self.assertTrue(self.wait_for(p, lambda: os.path.exists(self.path("orders/b.opt.failed")), timeout=30),
                            self.read("life2.log"))
        finally:
            p.kill()
            p.wait()
        self.assertIn("Order orders/b.opt ended its server twice: moved to orders/b.opt.failed\n", self.read("life2.log"))
        self.assertEqual(sorted(f for f in os.listdir(self.path("orders")) if ".taken" in f), [])

    def test_order_whose_server_was_killed_once_is_done_by_the_next(self):
        os.mkdir(self.path("orders"))
        # Long enough to be killed while it runs, short enough to finish.
        self.write("orders/c.opt", pallet_order(1200, 800, [(0, 37, 23, 11)], opttype=10, time_limit="2"))
        p = self.start("first.log")
        try:
            self.assertTrue(self.wait_for(p, lambda: os.path.exists(self.path("orders/c.opt.taken"))),
                            self.read("first.log"))
        finally:
            p.send_signal(signal.SIGKILL)
            p.wait()
        self.assertTrue(os.path.exists(self.path("orders/c.opt")))
        p = self.start("second.log")
        try:
            self.assertTrue(self.wait_for(p, lambda: os.path.exists(self.path("orders/c.done")), timeout=60),
                            self.read("second.log"))
        finally:
            p.kill()
            p.wait()
        self.assertFalse(os.path.exists(self.path("orders/c.opt.failed")))
        self.assertEqual(sorted(f for f in os.listdir(self.path("orders")) if ".taken" in f), [])

    def test_malformed_orders_become_failed(self):
        os.mkdir(self.path("orders"))
        names = []
        for i, (what, data) in enumerate(MALFORMED):
            name = "m%02d.%s" % (i, "xmlopt" if what == "broken XML" else "opt")
            with open(self.path("orders/" + name), "wb") as f:
                f.write(data)
            names.append((what, name))
        # The command line ends each of them with status 1.
        for what, name in names:
            with self.subTest(what=what, where="command line"):
                self.assertEqual(self.run_pellom("orders/" + name).returncode, 1)
        out = self.serve_until(lambda: all(os.path.exists(self.path("orders/%s.failed" % n)) for _, n in names),
                               options=("-pdf",))
        for what, name in names:
            with self.subTest(what=what, where="server"):
                self.assertTrue(os.path.exists(self.path("orders/%s.failed" % name)), out)
                self.assertFalse(os.path.exists(self.path("orders/%s.done" % name.rsplit(".", 1)[0])), out)

    def test_no_link_or_pipe_is_followed(self):
        os.mkdir(self.path("orders"))
        os.mkdir(self.path("private"))
        self.write("private/secret.opt", project("SECRET-NAME"))
        os.chmod(self.path("private/secret.opt"), 0o600)
        os.symlink("../private/secret.opt", self.path("orders/x.opt"))
        os.mkfifo(self.path("orders/p.opt"))
        self.write("orders/y.opt", project("y"))
        os.chmod(self.path("orders/y.opt"), 0o640)
        out = self.serve_until(lambda: os.path.exists(self.path("orders/y.done")), options=("-xml", "-html"))
        for name in ("x.opt", "p.opt"):
            with self.subTest(order=name):
                self.assertTrue(os.path.islink(self.path("orders/%s.failed" % name))
                                or stat.S_ISFIFO(os.lstat(self.path("orders/%s.failed" % name)).st_mode), out)
                self.assertIn("Order orders/%s is not a regular file (a link, pipe or device): not read" % name, out)
        self.assertFalse(os.path.exists(self.path("orders/x.xml")), out)
        self.assertNotIn("SECRET-NAME", out)
        self.assertEqual(sorted(os.listdir(self.path("private"))), ["secret.opt"])
        # The outputs are no more open than the order they answer.
        for output in ("y.xml", "y.html"):
            with self.subTest(output=output):
                mode = stat.S_IMODE(os.stat(self.path("orders/" + output)).st_mode)
                self.assertEqual(mode & ~0o640, 0, oct(mode))
        # The command line reads a link it is given by name.
        os.symlink("private/secret.opt", self.path("mine.opt"))
        self.assertEqual(self.run_pellom("mine.opt").returncode, 0)

    def test_lock_file_planted_as_a_link_creates_nothing(self):
        os.mkdir(self.path("orders"))
        os.mkdir(self.path("elsewhere"))
        os.symlink("../elsewhere/made", self.path("orders/.pellom-server.lock"))
        self.write("orders/a.opt", project("a"))
        p = self.start("server.log")
        self.assertEqual(p.wait(timeout=30), 1)
        self.assertIn("Could not lock the order directory orders", self.read("server.log"))
        self.assertEqual(os.listdir(self.path("elsewhere")), [])
        self.assertTrue(os.path.exists(self.path("orders/a.opt")))


class BoundedRuns(clitest.CliTest):
    def test_large_orders_end_in_bounded_time(self):
        # (what, order, options, seconds, exit status, line of the output)
        cases = [
            ("1 x 1 x 1 boxes", UNIT_BOXES, ("-xml", "-pdf", "-html"), 60, 0, "PDF success: o.pdf \n"),
            ("200000 box types", TOO_MANY_ROWS, (), 30, 1,
             "Line 100010: more than 100000 rows in one section: project refused\n"),
            ("100000 box types, TimeLimit 1", pallet_order(1200, 800, box_types(100000), time_limit=1), (), 62, 0,
             "2DMixedOpt: time or search budget used up: the best found so far is kept\n"),
            ("TimeLimit 1e300", GOOD.replace("Pellom\n", "Pellom\nTimeLimit\t1e300\n"), (), 30, 0,
             "TimeLimit 1e+300 s is more than 86400 s: 86400 s used\n"),
        ]
        for what, order, options, seconds, status, line in cases:
            with self.subTest(what=what):
                self.write("o.opt", order)
                start = time.time()
                r = self.run_pellom(*options, "o.opt", timeout=seconds)
                self.assertLess(time.time() - start, seconds)
                self.assertEqual(r.returncode, status, r.out[-2000:])
                self.assertIn(line, r.out)
        if not SANITIZED:
            self.assertLess(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss, 2 * 1024 * 1024)

    def test_pictures_of_many_pieces_are_drawn_as_blocks(self):
        # (what, order, captions of the PDF document)
        cases = [
            ("pallet layers", UNIT_BOXES.replace("Pellom\n", "Pellom\nLanguage\ten\n", 1),
             ["1584000000 boxes: the layers drawn as blocks", "960000 parts: drawn as blocks, without labels"]),
            ("layout of discs", "Pellom\nLanguage\ten\nOptType\t6\n\nPanels\nNo\tCount\tMaterial\tXL\tYL\tZL\n"
             "1\t1\tMDF\t930\t930\t10\n\nParts\nNo\tCount\tMaterial\tdiameter\tZL\n1\t1000000\tMDF\t1\t10\n",
             ["996817 parts: drawn as blocks, without labels"]),
        ]
        for what, order, captions in cases:
            with self.subTest(what=what):
                self.write("o.opt", order)
                r = self.run_pellom("-xml", "-pdf", "-html", "o.opt", timeout=60)
                self.assertEqual(r.returncode, 0, r.out[-2000:])
                # The discs drawn one by one wrote 283 MB; as blocks a
                # few megabytes at most.
                self.assertLess(os.path.getsize(self.path("o.pdf")), 8 * 1024 * 1024)
                text = subprocess.run(["pdftotext", "-q", "-enc", "Latin1", self.path("o.pdf"), "-"],
                                      capture_output=True, check=True).stdout.decode("latin-1")
                for caption in captions:
                    self.assertIn(caption, " ".join(text.split()))
                with open(self.path("o.xml"), encoding="latin-1") as f:
                    self.assertIn("Status='0'", f.read())


if __name__ == "__main__":
    clitest.main()
