"""The screen harness itself: the driver under INPUTOPS.EXE, and the pictures.

INPUTOPS.EXE (tests/dosbox/driver/inputops.cpp) takes a list of one-letter
operations, draws "STEP i" before its i-th input and prints what each
operation got.
"""
import struct
import unittest
import zlib

import snapshot_png
from dosrun import run_program
from harness import END, ENTER, ESC, F1, PGDN, PGUP, Delete, HarnessError, Press, ctrl


def inputops(ops, events=(), timeout=20, **options):
    return run_program("INPUTOPS.EXE", ops, events=events, timeout=timeout, **options)


def lines(*texts):
    return "".join(t + "\n" for t in texts)


class Keys(unittest.TestCase):
    def test_many_keys_arrive_in_order_and_each_wait_is_seen(self):
        keys = list("abcXYZ19") + [ctrl("a"), ESC, ENTER, PGDN, PGUP, F1, END, 300,
                                   0xE9, " ", "~", "-"]
        expected = ["k 61", "k 62", "k 63", "k 58", "k 59", "k 5a", "k 31", "k 39",
                    "k 01", "k 1b", "k 0d", "k 00 51", "k 00 49", "k 00 3b", "k 00 4f",
                    "k 00 00", "k e9", "k 20", "k 7e", "k 2d"]
        run = inputops("k" * len(keys), keys)
        self.assertEqual(run.stdout, lines(*expected))
        self.assertEqual(run.code, len(keys))
        self.assertEqual([s.reason for s in run.snapshots], ["wait"] * len(keys) + ["exit"])
        for i, snap in enumerate(run.waits):
            with self.subTest(step=i):
                self.assertEqual(snap.step, i)
                self.assertEqual(snap.keys_read, i)
                self.assertEqual(snap.row(1, 1, 8), f"STEP {i:02d} ")
                self.assertEqual({snap.attr(c, 1) for c in range(1, 8)}, {(i % 8) * 16 + 15})
                self.assertEqual(snap.attr(8, 1), 0x07)
                self.assertEqual(snap.cell(80, 25), (str(i % 10), 0x4E))
                self.assertEqual(snap.cursor, (i + 1, 2))
                self.assertEqual(snap.cursor_visible, i % 2 == 0)
                self.assertEqual(snap.cursor_shape, 0x2607 if i % 2 else 0x0607)
        self.assertEqual(run.final.keys_read, len(keys))
        self.assertEqual(run.final.end_keys, 0)

    def test_a_script_longer_than_a_segment_arrives_whole(self):
        steps = [tuple(chr(97 + (j + i) % 26) for i in range(64)) for j in range(172)]
        total = sum(ord(c) for step in steps for c in step)
        run = inputops("a", steps + [ESC])
        self.assertEqual(run.stdout, lines(f"a {64 * 172} {total}"))
        self.assertEqual([s.step for s in run.waits], list(range(173)))

    def test_the_whole_screen_is_captured_in_code_page_437(self):
        snap = inputops("k", ["a"]).waits[0]
        self.assertEqual([snap.code(c % 32 + 1, c // 32 + 4) for c in range(256)],
                         list(range(256)))
        self.assertEqual({a for row in snap.attrs(1, 4, 32, 11) for a in row}, {0x0A})
        self.assertEqual(snap.text(1, 13, 4, 15), "╔══╗\n║  ║\n╚══╝")
        self.assertEqual(snap.rows(2, 4, 4, 4), ["☺☻♥"])
        self.assertEqual(snap.attrs(1, 13, 2, 14), [[0x1E, 0x1E], [0x1E, 0x1E]])
        self.assertEqual(snap.video_mode, 3)

    def test_every_console_input_function_reads_the_script(self):
        # b, B: INT 16h AH=00h/10h; e, x, r, d, f: INT 21h AH=01h, 08h,
        # 07h, 06h, 0Ch; l: AH=0Ah, which DOSBox reads through INT 16h.
        cases = [
            ("b", ["a"], ["b 1e61"]),
            ("bb", [PGDN, ctrl("c")], ["b 5100", "b 2e03"]),
            ("B", [F1], ["B 3b00"]),
            ("e", ["c"], ["c", "e 63"]),
            ("xrd", ["d", "e", PGUP], ["x 64", "r 65", "d 00"]),
            ("f", ["g"], ["f 67"]),
            ("l", ["h", "i", ENTER], ["hi\rl hi"]),
        ]
        ops = "".join(c[0] for c in cases)
        events = [e for c in cases for e in c[1]]
        run = inputops(ops, events)
        self.assertEqual(run.stdout, lines(*[l for c in cases for l in c[2]]))
        self.assertEqual(run.code, len(ops))

    def test_keys_typed_ahead_and_the_end_of_the_script(self):
        cases = [
            # ops, events, end key, output, steps of the wait snapshots
            ("kk", [("a", "b")], ESC, ["k 61", "k 62"], [0]),
            ("kfk", [("a", "b"), "c"], ESC, ["k 61", "f 63", "k 1b"], [0, 1, 2]),
            ("kkb", ["a"], ESC, ["k 61", "k 1b", "b 011b"], [0, 1]),
            ("kk", [], ENTER, ["k 0d", "k 0d"], [0]),
        ]
        for ops, events, end_key, output, steps in cases:
            with self.subTest(ops=ops, events=events):
                run = inputops(ops, events, end_key=end_key)
                self.assertEqual(run.stdout, lines(*output))
                self.assertEqual([s.step for s in run.waits], steps)
                self.assertEqual(run.final.reason, "exit")

    def test_a_started_program_is_seen_with_its_own_process(self):
        run = inputops("kck", ["a", "b", "c"])
        self.assertEqual(run.stdout, lines("k 61", "k 62", "c done", "k 63"))
        self.assertEqual([(s.reason, s.step) for s in run.snapshots],
                         [("wait", 0), ("exec", 1), ("wait", 1), ("exit", 2),
                          ("wait", 2), ("exit", 3)])
        parent, child = run.snapshots[0].psp, run.snapshots[2].psp
        self.assertNotEqual(parent, child)
        self.assertEqual([s.psp for s in run.snapshots],
                         [parent, parent, child, child, parent, parent])

    def test_a_file_deleted_while_the_program_waits_is_gone_at_once(self):
        # the child is INPUTOPS.EXE itself, deleted before the key comes
        run = inputops("kc", [Delete("C:\\INPUTOPS.EXE"), "a"])
        self.assertEqual(run.stdout, lines("k 61", "c failed"))
        self.assertEqual([(s.reason, s.step) for s in run.snapshots],
                         [("wait", 0), ("wait", 1), ("exec", 2), ("exit", 2)])


class Mouse(unittest.TestCase):
    def test_presses_come_back_from_function_5(self):
        run = inputops("msphppp", [
            Press("left", 10, 5),
            (Press("left", 2, 3), Press("left", 4, 6), Press("right", 80, 25)),
            Press("right", 1, 1, x=639, y=199),
        ])
        self.assertEqual(run.stdout, lines("m ffff 0003", "L 1 72 32", "L 2 24 40",
                                           "R 1 632 192", "R 1 639 199"))
        first, second, _ = run.waits
        self.assertEqual(first.mouse, (1, 1, 0, 0, 0, 0))
        self.assertEqual(second.mouse, (1, 1, 1, 1, 0, -1))

    def test_presses_and_keys_waiting_together(self):
        run = inputops("pppp", [("x", Press("right", 5, 5), Press("left", 6, 7)), "q"])
        self.assertEqual(run.stdout, lines("k 78", "L 1 40 48", "R 1 32 32", "k 71"))
        self.assertEqual([s.step for s in run.waits], [0, 1])
        self.assertEqual(run.final.forced, 0)

    def test_a_press_nobody_polls_gives_way_to_the_next_step(self):
        # a kbhit loop that never polls, and a blocking read
        for ops in ["k", "r"]:
            with self.subTest(ops=ops):
                run = inputops(ops, [Press("left", 1, 1), "a"])
                self.assertEqual(run.stdout, lines(f"{ops} 61"))
                self.assertEqual(run.final.forced, 1)

    def test_without_a_mouse_function_0_answers_0_and_calls_are_counted(self):
        run = inputops("msphs", ["q"], mouse=False)
        self.assertEqual(run.stdout, lines("m 0000 0000", "k 71"))
        self.assertEqual(run.waits[0].mouse, (1, 1, 0, 0, 0, 0))
        self.assertEqual(run.final.mouse, (1, 2, 1, 0, 0, 0))
        self.assertEqual(run.final.mouse.calls, 4)
        with self.assertRaises(ValueError):
            inputops("p", [Press("left", 1, 1)], mouse=False)


class Failures(unittest.TestCase):
    def test_a_run_that_does_not_end_raises_with_the_last_screen(self):
        # buffered input never ends on a stream of "a"
        with self.assertRaisesRegex(HarnessError, "did not end(.|\n)*STEP 00"):
            inputops("l", end_key="a", timeout=4)


class Pictures(unittest.TestCase):
    def test_a_snapshot_becomes_a_png_of_the_screen(self):
        cells = bytearray(b"\x20\x1f" * 2000)
        cells[0:2] = b"\xdb\x4e"            # a full block, yellow on red
        png = snapshot_png.render(bytes(cells), cursor=(2, 1), shape=0x0607)
        width, height = struct.unpack(">II", png[16:24])
        self.assertEqual((width, height), (640, 400))
        raw = zlib.decompress(png[png.index(b"IDAT") + 4:png.index(b"IEND") - 8])
        stride = 1 + 640 * 3

        def pixel(x, y):
            return tuple(raw[y * stride + 1 + 3 * x:y * stride + 4 + 3 * x])
        self.assertEqual(pixel(0, 0), (0xFF, 0xFF, 0x55))
        self.assertEqual(pixel(8, 0), (0x00, 0x00, 0xAA))
        self.assertEqual(pixel(8, 13), (0xFF, 0xFF, 0xFF))  # the cursor's line

    def test_a_monochrome_screen_shows_its_attributes_as_the_adapter_does(self):
        grey, white, black = (0xAA, 0xAA, 0xAA), (0xFF, 0xFF, 0xFF), (0, 0, 0)
        # attribute: a full block's colour, a space's, a space's underline line
        cases = [(0x07, grey, black, black), (0x0F, white, black, black),
                 (0x1B, white, black, black), (0x70, black, grey, grey),
                 (0x00, black, black, black), (0x01, grey, black, grey),
                 (0x09, white, black, white), (0x47, grey, black, black)]
        cells = bytearray(b"\x20\x07" * 2000)
        for i, (attr, *_) in enumerate(cases):
            cells[2 * i:2 * i + 2] = bytes([0xDB, attr])             # row 1
            cells[160 + 2 * i:162 + 2 * i] = bytes([0x20, attr])     # row 2
        png = snapshot_png.render(bytes(cells), mono=True)
        raw = zlib.decompress(png[png.index(b"IDAT") + 4:png.index(b"IEND") - 8])
        stride = 1 + 640 * 3

        def pixel(x, y):
            return tuple(raw[y * stride + 1 + 3 * x:y * stride + 4 + 3 * x])
        for i, (attr, block, space, underline) in enumerate(cases):
            with self.subTest(attr=hex(attr)):
                self.assertEqual(pixel(8 * i + 4, 4), block)
                self.assertEqual(pixel(8 * i + 4, 16 + 4), space)
                self.assertEqual(pixel(8 * i + 4, 16 + 14), underline)


if __name__ == "__main__":
    unittest.main()
