#!/usr/bin/python3
"""The web page in headless Chromium, driven with real input through WebDriver and judged by
the canvas's pixels and the page's read-only probe of the program's state.

Usage: test_page.py BUILD_WEB_DIR  (the directory with index.html and orbitrax.html)
"""
import contextlib
import http.server
import json
import os
import pathlib
import random
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from selenium import webdriver
from selenium.common.exceptions import JavascriptException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton
from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
from selenium.webdriver.common.keys import Keys

WEB_DIR = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/web/web").resolve()
YELLOW = (255, 255, 0)
EARTH_FACTS = "\r".join([
    "Země", "Vzdálenost od Slunce: 149597850 km", "Průměr: 12756 km",
    "Doba oběhu: 365,25 dní", "Sklon trajektorie: 0,00°", "Poloha perhélia: 102,69°", ""])
BAD_DATE = ("Neplatné datum: zadejte 21. 12. 2020, 21.12.2020 nebo 2020-12-21, případně s časem "
            "17:14, od 1. 1. 1000 do 31. 12. 3000")
# The desktop's "orbitrax --poloha 2020-12-21T17:14" in UT, as the core's test holds it.
POSITION_TABLE = pathlib.Path(__file__).resolve().parent.parent / "position_table.inc"
# The version is the project's, which CTest passes on.
ABOUT = ("Orbitrax\r© 2026 vývojový tým Orbitrax, verze " + os.environ.get("ORBITRAX_VERSION", "?")
         + "\rPočítačová grafika – semestrální projekt")
# The desktop's "orbitrax --obloha 2020-12-21T17:14 --misto Brno" in Prague's zone with a
# decimal comma, as the core's test holds it.
SKY_TABLE = pathlib.Path(__file__).resolve().parent.parent / "sky_table.inc"
# The page's sky table for a date and a place, with the browser's decimal separator.
SKY_TABLE_JS = """
const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
const separator = parts.find(p => p.type === 'decimal').value;
return [separator, Module.ccall('web_sky_table', 'string', ['string', 'string', 'string'],
                                [arguments[0], arguments[1], separator])];
"""
OUTER_DRIFT = 3.0
SEED_REFUSED = ("Parametr seed musí být celé číslo od 0 do 4294967295;\r"
                "tělesa začínají v náhodných polohách.")

# Pixels of the canvas in CSS pixels, as [r, g, b] triples, read through the backing store.
PIXEL_JS = """
const c = document.getElementById('plocha');
const r = c.width / c.clientWidth;
const d = c.getContext('2d').getImageData(Math.floor(arguments[0] * r), Math.floor(arguments[1] * r), 1, 1).data;
return [d[0], d[1], d[2]];
"""
# Grey orbit pixels (anti-aliased lines included) between the message and the status line, in
# the backing store.
GREY_JS = """
const c = document.getElementById('plocha');
const r = c.width / c.clientWidth;
const top = Math.floor(60 * r);
const bottom = Math.floor(30 * r);  // the status line
const d = c.getContext('2d').getImageData(0, top, c.width, c.height - top - bottom).data;
let n = 0;
for (let i = 0; i < d.length; i += 4) {
  if (d[i] === d[i + 1] && d[i + 1] === d[i + 2] && d[i] >= 30 && d[i] <= 120) ++n;
}
return n;
"""
# A digest of the picture below the message.
DIGEST_JS = """
const c = document.getElementById('plocha');
const top = Math.floor(60 * c.width / c.clientWidth);
const d = c.getContext('2d').getImageData(0, top, c.width, c.height - top).data;
let h = 0;
for (let i = 0; i < d.length; ++i) h = (Math.imul(h, 31) + d[i]) | 0;
return h;
"""
# The canvas as the partial repaints left it against the same frame painted whole:
# how many bytes differ, and where the first one lies. Paints first whatever is still pending.
WHOLE_JS = """
Module.orbitrax.paintPending();
const c = document.getElementById('plocha');
const ctx = c.getContext('2d');
const left = ctx.getImageData(0, 0, c.width, c.height).data;
Module._web_paint_whole();
const whole = ctx.getImageData(0, 0, c.width, c.height).data;
let n = 0, first = -1;
for (let i = 0; i < left.length; ++i) {
  if (left[i] !== whole[i]) { if (first < 0) first = i; ++n; }
}
return [n, first < 0 ? null : [(first >> 2) % c.width, Math.floor((first >> 2) / c.width)]];
"""


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        port = free_port()
        handler = lambda *a, **k: QuietHandler(*a, directory=str(WEB_DIR), **k)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.url = f"http://127.0.0.1:{port}/index.html?seed=42"
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        # A Czech browser: messages with a decimal comma.
        options.add_experimental_option("prefs", {"intl.accept_languages": "cs-CZ,cs"})
        # Every console message, so a test can tell that the page logged no error.
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--lang=cs-CZ",
                    "--window-size=1000,700", "--disable-dev-shm-usage",
                    "--allow-file-access-from-files"]:
            options.add_argument(arg)
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()

    def load(self, url=None, keep_choices=False):
        # What an earlier test chose is not the next one's start: the page's storage is
        # emptied first, unless the test looks at what it keeps.
        if not keep_choices:
            self.driver.execute_cdp_cmd("Storage.clearDataForOrigin", {
                "origin": self.url.split("/index.html")[0], "storageTypes": "local_storage"})
        self.driver.get(url or self.url)

        def started():
            try:
                return self.driver.execute_script(
                    "if (!(window.Module && Module.orbitrax && Module.calledRun)) return false;"
                    "const state = Module.orbitrax.probe();"
                    "return state !== null && state.framesPainted > 0;")
            except JavascriptException:  # the page is still starting
                return False
        self.wait_for(started, "the first frame", 15.0, lambda: self.driver.execute_script(
            "return [document.readyState, !!window.Module, !!(window.Module && Module.calledRun),"
            " !!(window.Module && Module.orbitrax),"
            " window.Module && Module.orbitrax && Module.calledRun && Module._web_probe ?"
            " Module.orbitrax.probe() : null, document.visibilityState, window.orbitraxAbort]") +
            self.driver.get_log("browser"))
        self.canvas = self.driver.find_element("id", "plocha")

    def probe(self):
        return self.driver.execute_script("return Module.orbitrax.probe()")

    def pixel(self, x, y):
        return tuple(self.driver.execute_script(PIXEL_JS, x, y))

    def wait_for(self, condition, what, timeout=5.0, explain=None):
        end = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > end:
                detail = f": {explain()}" if explain else ""
                self.fail(f"timed out waiting for {what}{detail}")
            time.sleep(0.03)

    def painted_after(self, action):
        """Runs the action and waits until a later frame is on the canvas."""
        before = self.probe()["framesPainted"]
        action()
        self.wait_for(lambda: self.probe()["framesPainted"] > before, "a new frame")
        # One more, so the frame reflects everything the action sent.
        time.sleep(0.1)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def drag(self, button, start, delta):
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(*start)
        builder.pointer_action.pointer_down(button)
        for step in range(1, 5):
            builder.pointer_action.move_to_location(start[0] + delta[0] * step // 4,
                                                    start[1] + delta[1] * step // 4)
        builder.pointer_action.pointer_up(button)
        builder.perform()

    def console_errors(self):
        """The errors the page logged since the last call (the log is drained by reading)."""
        return [e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"
                and "favicon.ico" not in e["message"]]

    def outer_start(self):
        """Neptune's and Pluto's angles: they move a few tenths of a degree in the seconds of a
        load, so two loads of the same start agree within OUTER_DRIFT degrees."""
        return [p["angle"] for p in self.probe()["planets"][8:10]]

    @staticmethod
    def same_start(a, b):
        return all(abs((x - y + 180) % 360 - 180) <= OUTER_DRIFT for x, y in zip(a, b))

    def sun(self, state):
        return state["planets"][0]["x"], state["planets"][0]["y"]

    # -----------------------------------------------------------------------------------------

    def test_start_shows_the_sun_the_rings_and_the_about_text(self):
        self.load()
        state = self.probe()
        self.assertEqual(self.driver.title, "Orbitrax - © 2026 vývojový tým Orbitrax")
        width = self.driver.execute_script("return window.innerWidth")
        height = self.driver.execute_script("return window.innerHeight")
        self.assertEqual((state["surfaceWidth"], state["surfaceHeight"]), (width, height))
        self.assertEqual(self.sun(state), (width // 2, height // 2))
        self.assertEqual(self.pixel(*self.sun(state)), YELLOW)
        self.assertGreater(self.driver.execute_script(GREY_JS), 2000)
        self.assertEqual(state["message"], ABOUT)
        # White letters in the top-left corner, none further right.
        white = self.driver.execute_script("""
            const c = document.getElementById('plocha'); const r = c.width / c.clientWidth;
            const d = c.getContext('2d').getImageData(0, 0, Math.round(300 * r), Math.round(60 * r)).data;
            let n = 0; for (let i = 0; i < d.length; i += 4) if (d[i] > 200 && d[i + 1] > 200 && d[i + 2] > 200) ++n;
            return n;""")
        self.assertGreater(white, 200)

    def test_high_density_screen_backs_the_canvas_at_the_pixel_ratio(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 640, "height": 480, "deviceScaleFactor": 2, "mobile": False})
        try:
            self.load()
            size = self.driver.execute_script(
                "const c = document.getElementById('plocha');"
                "return [c.width, c.height, c.clientWidth, c.clientHeight];")
            self.assertEqual(size, [1280, 960, 640, 480])
            state = self.probe()
            self.assertEqual((state["surfaceWidth"], state["surfaceHeight"]), (640, 480))
            self.assertEqual(self.pixel(*self.sun(state)), YELLOW)
        finally:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_resizing_the_window_resizes_the_surface_and_recentres_the_sun(self):
        self.load()
        try:
            self.painted_after(lambda: self.driver.set_window_size(700, 500))
            width = self.driver.execute_script("return window.innerWidth")
            height = self.driver.execute_script("return window.innerHeight")
            state = self.probe()
            self.assertEqual((state["surfaceWidth"], state["surfaceHeight"]), (width, height))
            self.assertEqual(self.sun(state), (width // 2, height // 2))
            self.assertEqual(self.pixel(*self.sun(state)), YELLOW)
        finally:
            self.driver.set_window_size(1000, 700)

    def test_z_then_0_posts_the_facts_of_earth(self):
        self.load()
        self.painted_after(lambda: self.keys("z", "0"))
        state = self.probe()
        self.assertEqual(state["centreName"], "Země")
        self.assertEqual(state["message"], EARTH_FACTS)
        # Earth, kept in the middle, is blue there.
        earth = state["planets"][3]
        self.assertEqual((earth["x"], earth["y"]),
                         (state["surfaceWidth"] // 2, state["surfaceHeight"] // 2))
        self.assertEqual(self.pixel(earth["x"], earth["y"]), (0, 0, 255))

    def test_virtual_keys_and_their_messages(self):
        self.load()
        cases = [
            # keys, a probe field, its value, the message
            ([Keys.HOME], "daysPerTick", 1.1, "Rychlost pohybu: 1,1 [dny]"),
            ([Keys.PAGE_UP], "interval", 45, None),
            ([Keys.F1], "message", ABOUT, ABOUT),
            (["l"], "showLabels", True, None),
            ([Keys.ESCAPE], "daysPerTick", 1.0, None),
        ]
        for keys, field, value, message in cases:
            with self.subTest(keys=keys):
                self.painted_after(lambda: self.keys(*keys))
                state = self.probe()
                self.assertAlmostEqual(state[field], value) if isinstance(value, float) \
                    else self.assertEqual(state[field], value)
                if message is not None:
                    self.assertEqual(state["message"], message)
        # Space does not scroll the page, and the page never scrolls at all.
        self.assertEqual(self.driver.execute_script("return window.scrollY"), 0)

    def test_the_browser_keeps_its_shortcuts_and_no_other_key(self):
        self.load()
        # Listens after the page: whether the browser's default action was cancelled.
        self.driver.execute_script(
            "window.cancelled = {}; window.addEventListener('keydown', e => {"
            " window.cancelled[(e.ctrlKey ? 'Ctrl+' : '') + e.key] = e.defaultPrevented; });")
        self.keys(Keys.F1, Keys.SPACE, "?", Keys.PAGE_DOWN)
        # Ctrl+plus, Ctrl+minus and Ctrl+0 size the program's text and zoom no page.
        for key in ["+", "+", "-", "0", "l"]:
            ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(
                Keys.CONTROL).perform()
        cancelled = self.wait_for(lambda: self.driver.execute_script(
            "return 'Ctrl+l' in window.cancelled && window.cancelled"), "the keys")
        for key, value in {"F1": True, " ": True, "?": True, "PageDown": True, "Ctrl++": True,
                           "Ctrl+-": True, "Ctrl+0": True, "Ctrl+l": False}.items():
            self.assertEqual(cancelled.get(key), value, key)
        self.assertEqual(self.probe()["message"], "Velikost písma: 1,0×")
        self.assertEqual(self.driver.execute_script("return window.visualViewport.scale"), 1)

    def test_ctrl_c_copies_the_message_one_line_per_line(self):
        self.load()
        # Listens after the page, so it sees what the page put on the clipboard.
        self.driver.execute_script(
            "window.copied = null; document.addEventListener('copy', e => {"
            " window.copied = e.clipboardData.getData('text/plain'); });")
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c").key_up(Keys.CONTROL).perform()
        self.wait_for(lambda: self.driver.execute_script("return window.copied"), "the copy")
        self.assertEqual(self.driver.execute_script("return window.copied"),
                         ABOUT.replace("\r", "\n"))
        # Ctrl with a letter is the browser's: nothing of the program happened.
        self.assertEqual(self.probe()["centreName"], "")

    def test_ctrl_s_downloads_the_picture_as_png(self):
        self.load()
        with tempfile.TemporaryDirectory() as folder:
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                        {"behavior": "allow", "downloadPath": folder})
            ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("s").key_up(Keys.CONTROL).perform()
            # Named by the local time, as on the desktop, and the message says so.
            pictures = lambda: [p for p in pathlib.Path(folder).glob("orbitrax-*.png")
                                if p.stat().st_size > 0]
            self.wait_for(lambda: len(pictures()) == 1, "the download")
            picture = pictures()[0]
            self.assertRegex(picture.name, r"^orbitrax-\d{8}-\d{6}\.png$")
            self.wait_for(lambda: self.probe()["message"].startswith("Obrázek uložen: orbitrax-"),
                          "the message")
            self.assertEqual(self.probe()["message"], "Obrázek uložen: " + picture.name)
            data = picture.read_bytes()
        self.assertEqual(data[:8], b"\x89PNG\r\n\x1a\n")
        width, height = struct.unpack(">II", data[16:24])
        self.assertEqual([width, height], self.driver.execute_script(
            "const c = document.getElementById('plocha'); return [c.width, c.height];"))

    def test_space_hides_the_grey_rings_and_shows_them_again(self):
        self.load()
        self.assertGreater(self.driver.execute_script(GREY_JS), 2000)
        self.painted_after(lambda: self.keys(Keys.SPACE))
        self.assertFalse(self.probe()["showOrbits"])
        self.assertLess(self.driver.execute_script(GREY_JS), 100)
        self.painted_after(lambda: self.keys(Keys.SPACE))
        self.assertGreater(self.driver.execute_script(GREY_JS), 2000)

    def test_right_drag_moves_the_sun_by_the_drag(self):
        self.load()
        before = self.probe()
        start = (200, 150)
        self.painted_after(lambda: self.drag(MouseButton.RIGHT, start, (120, 60)))
        after = self.probe()
        self.assertEqual(after["originX"] - before["originX"], 120)
        self.assertEqual(after["originY"] - before["originY"], 60)
        self.assertEqual(self.sun(after), (self.sun(before)[0] + 120, self.sun(before)[1] + 60))
        self.assertEqual(self.pixel(*self.sun(after)), YELLOW)
        # No context menu opened: the page still takes keys.
        self.painted_after(lambda: self.keys(Keys.SPACE))
        self.assertFalse(self.probe()["showOrbits"])

    def test_left_drag_turns_and_middle_drag_zooms(self):
        self.load()
        before = self.probe()
        self.painted_after(lambda: self.drag(MouseButton.LEFT, (300, 300), (80, 0)))
        turned = self.probe()
        self.assertNotEqual(turned["projAngle"], before["projAngle"])
        self.assertEqual(turned["projScale"], before["projScale"])
        self.painted_after(lambda: self.drag(MouseButton.MIDDLE, (300, 300), (0, -80)))
        zoomed = self.probe()
        self.assertGreater(zoomed["projScale"], turned["projScale"])
        self.assertEqual(zoomed["projAngle"], turned["projAngle"])

    def test_double_click_freezes_the_picture_and_the_next_resumes_it(self):
        self.load()
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(100, 400)
        builder.pointer_action.double_click()
        builder.perform()
        self.wait_for(lambda: not self.probe()["running"], "the pause")
        time.sleep(0.15)
        angles = [p["angle"] for p in self.probe()["planets"]]
        digest = self.driver.execute_script(DIGEST_JS)
        time.sleep(0.4)
        self.assertEqual([p["angle"] for p in self.probe()["planets"]], angles)
        self.assertEqual(self.driver.execute_script(DIGEST_JS), digest)

        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(100, 400)
        builder.pointer_action.double_click()
        builder.perform()
        self.wait_for(lambda: self.probe()["running"], "the resume")
        time.sleep(0.4)
        self.assertNotEqual([p["angle"] for p in self.probe()["planets"]], angles)
        self.assertNotEqual(self.driver.execute_script(DIGEST_JS), digest)

    def test_a_click_on_earth_follows_it_and_posts_its_facts(self):
        self.load()
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(100, 400)
        builder.pointer_action.double_click()  # paused, so the Earth stays under the pointer
        builder.perform()
        self.wait_for(lambda: not self.probe()["running"], "the pause")
        time.sleep(0.6)  # the double click itself selects nothing
        self.assertEqual(self.probe()["centreName"], "")
        earth = next(p for p in self.probe()["planets"] if p["name"] == "Země")
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(earth["x"], earth["y"])
        builder.pointer_action.click()
        builder.perform()
        self.wait_for(lambda: self.probe()["centreName"] == "Země", "the click to follow the Earth")
        self.assertTrue(self.probe()["message"].startswith("Země\rVzdálenost od Slunce: 149597850 km"))

    def test_partial_repaints_leave_the_pixels_of_a_whole_repaint(self):
        # The page repaints the frames that changed; what that leaves must be the frame painted
        # afresh, byte for byte: running, following the Earth and then Jupiter fast, with
        # labels and a message up, zoomed in past the edges, a free centre again; at one, two
        # and one and a half pixels of the backing store per CSS pixel. Its way paints them
        # whole; the other, by their damage on the hidden canvas, is kept for measuring and
        # checked at one ratio.
        steps = [["l"], ["z", Keys.INSERT, Keys.INSERT, Keys.INSERT], ["+", "1"],
                 ["j", Keys.INSERT, "3"], ["n"], ["x"], ["h"]]
        for ratio, whole in [(1, 1), (2, 1), (1.5, 1), (1.5, 0)]:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": 800, "height": 600, "deviceScaleFactor": ratio, "mobile": False})
            try:
                self.load()
                self.driver.execute_script(f"Module._web_measure_paint_whole({whole});")
                for keys in steps:
                    with self.subTest(ratio=ratio, whole=whole, keys=keys):
                        self.keys(*keys)
                        for _ in range(5):
                            time.sleep(0.12)
                            differing, where = self.driver.execute_script(WHOLE_JS)
                            self.assertEqual(differing, 0, f"first differing pixel at {where}")
            finally:
                self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        self.assertEqual(self.console_errors(), [])

    def test_wheel_changes_the_scale_by_ten_percent_a_notch(self):
        self.load()
        for delta, factor in [(-120, 1.1), (120, 1 / 1.1)]:
            with self.subTest(delta=delta):
                before = self.probe()["projScale"]
                self.painted_after(lambda: ActionChains(self.driver).scroll_from_origin(
                    ScrollOrigin.from_viewport(300, 300), 0, delta).perform())
                self.assertAlmostEqual(self.probe()["projScale"] / before, factor, places=9)
        self.assertEqual(self.driver.execute_script("return window.scrollY"), 0)

    def test_the_choices_are_kept_for_the_next_visit_and_vychozi_forgets_them(self):
        def choices():
            state = self.probe()
            return state["textScale"], state["showLabels"], state["showOrbits"]
        self.load()
        self.assertEqual(choices(), (1, False, True))
        for command in ["text-larger", "text-larger", "labels", "orbits"]:
            self.driver.execute_script("Module.orbitrax.command(arguments[0])", command)
        self.assertEqual(choices(), (2, True, False))
        self.load(keep_choices=True)
        self.assertEqual(choices(), (2, True, False))
        self.load(self.url + "&vychozi", keep_choices=True)
        self.assertEqual(choices(), (1, False, True))
        self.load(keep_choices=True)
        self.assertEqual(choices(), (1, False, True))
        # The menu's defaults do the same within a visit.
        self.driver.execute_script("Module.orbitrax.command('labels')")
        self.driver.execute_script("Module.orbitrax.command('defaults')")
        self.assertEqual(choices(), (1, False, True))

    def test_jazyk_in_the_address_speaks_english_and_the_menu_remembers_slovak(self):
        self.load(self.url + "&jazyk=en")
        self.assertEqual(self.driver.title, "Orbitrax - © 2026 the Orbitrax development team")
        self.assertEqual(self.driver.execute_script("return document.documentElement.lang"), "en")
        self.assertEqual(self.probe()["message"].split("\r")[1][:36],
                         "© 2026 the Orbitrax development team")
        commands = self.driver.execute_script("return Module.orbitrax.commands()")
        self.assertEqual(commands["texts"]["menu"], "All commands")
        labels = {c["id"]: c["label"] for c in commands["commands"]}
        self.assertEqual((labels["centre-z"], labels["help"], labels["language-en"]),
                         ("Earth", "Help", "English"))
        self.assertIn("Language", [g["title"] for g in commands["groups"]])
        # The keys are the Czech names' letters; the decimal separator stays the browser's.
        self.painted_after(lambda: self.keys("z", "0"))
        self.assertEqual(self.probe()["message"].split("\r")[:4],
                         ["Earth", "Distance from the Sun: 149597850 km", "Diameter: 12756 km",
                          "Orbital period: 365,25 days"])
        # The menu's language is kept for the next visit; the address's is not.
        self.driver.execute_script("Module.orbitrax.command('language-sk')")
        self.assertEqual(self.probe()["message"], "Jazyk: slovenčina")
        self.load(keep_choices=True)
        self.assertEqual(self.driver.title, "Orbitrax - © 2026 vývojový tím Orbitrax")
        self.load()
        self.assertEqual(self.driver.title, "Orbitrax - © 2026 vývojový tým Orbitrax")
        self.assertEqual(self.probe()["message"], ABOUT)

    def test_paused_timer_rests_and_a_command_wakes_it(self):
        self.load()
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(100, 400)
        builder.pointer_action.double_click()
        builder.perform()
        # Paused: once the about text has expired nothing changes and the timer rests.
        self.wait_for(lambda: not self.probe()["timerActive"], "the timer to rest", 8.0)
        self.assertEqual(self.probe()["message"], "")
        frames = self.probe()["framesPainted"]
        time.sleep(0.3)
        self.assertEqual(self.probe()["framesPainted"], frames)
        # A command wakes it and shows at once.
        self.painted_after(lambda: self.keys(Keys.SPACE))
        self.assertLess(self.driver.execute_script(GREY_JS), 100)

    def desktop_longitudes(self):
        """The bodies' longitudes of the desktop's table: the planets by name, the moons in order."""
        text = POSITION_TABLE.read_text(encoding="utf-8")
        lines = text[text.index('R"(') + 3:text.index(')"')].splitlines()[1:]
        rows = [(name, float(value)) for name, value in (line.split(": ") for line in lines)]
        return dict(rows[:9]), [value for _, value in rows[9:]]

    def pause_and_set_date(self, text, shown):
        """Pauses the motion and types the date into the entry, so the moment stays put."""
        builder = ActionBuilder(self.driver)
        builder.pointer_action.move_to_location(100, 400)
        builder.pointer_action.double_click()
        builder.perform()
        self.wait_for(lambda: not self.probe()["running"], "the pause")
        self.keys("d", text, Keys.ENTER)
        self.wait_for(lambda: self.probe()["message"] == "Skutečné polohy: " + shown,
                      "the date set", explain=lambda: self.probe()["message"])
        return self.probe()

    def test_the_browsers_zone_holds_past_2038_as_on_the_desktop(self):
        # The same UT moment typed in Prague's summer time and in UT gives the same angles; the
        # runtime's 32-bit time_t cannot read the zone in 2050 itself.
        angles = {}
        try:
            for zone, local in [("Europe/Prague", "1. 7. 2050 14:00"), ("UTC", "1. 7. 2050 12:00")]:
                self.driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": zone})
                self.load()
                state = self.pause_and_set_date(local, local)
                angles[zone] = [p["angle"] for p in state["planets"]] + state["moonAngles"]
        finally:
            self.driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": ""})
        self.assertEqual(angles["Europe/Prague"], angles["UTC"])

    def test_datum_in_the_address_starts_at_that_moment_with_the_desktops_angles(self):
        # The browser's zone pinned to UT, the zone of the desktop's table.
        self.driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": "UTC"})
        try:
            self.load(self.url + "&datum=2020-12-21T17:14")
            state = self.probe()
            self.assertTrue(state["dateMode"])
            self.assertEqual(state["message"], "Skutečné polohy: 21. 12. 2020 17:14")
            # The moment waits there; the entry sets it again exactly, Backspace taking back a
            # slip (and not leaving the page).
            self.assertFalse(state["running"])
            url = self.driver.current_url
            self.keys("d", "2020-12-21 17:149")
            self.wait_for(lambda: self.probe()["message"] == "Datum: 2020-12-21 17:149_",
                          "the entry")
            self.keys(Keys.BACKSPACE, Keys.ENTER)
            self.wait_for(lambda: self.probe()["message"] == "Skutečné polohy: 21. 12. 2020 17:14",
                          "the date set", explain=lambda: self.probe()["message"])
            self.assertEqual(self.driver.current_url, url)
            state = self.probe()
            self.assertEqual(state["date"], "21. 12. 2020 17:14")
            planets, moons = self.desktop_longitudes()
            for body in state["planets"][1:]:
                with self.subTest(body=body["name"]):
                    # Two decimals on the desktop; the angle is the longitude.
                    off = (body["angle"] - planets[body["name"]] + 180) % 360 - 180
                    self.assertLessEqual(abs(off), 0.0051)
            self.assertEqual(len(state["moonAngles"]), len(moons))
            for k, (angle, expected) in enumerate(zip(state["moonAngles"], moons)):
                with self.subTest(moon=k):
                    self.assertLessEqual(abs((angle - expected + 180) % 360 - 180), 0.0051)
        finally:
            self.driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": ""})

    def test_the_sky_table_is_the_desktops_in_the_browsers_zone_and_separator(self):
        text = SKY_TABLE.read_text(encoding="utf-8")
        expected = text[text.index('R"(') + 3:text.index(')"')]
        self.driver.execute_cdp_cmd("Emulation.setTimezoneOverride",
                                    {"timezoneId": "Europe/Prague"})
        try:
            self.load()
            separator, table = self.driver.execute_script(SKY_TABLE_JS, "2020-12-21T17:14", "Brno")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setTimezoneOverride", {"timezoneId": ""})
        self.assertEqual(separator, ",")  # the Czech browser's
        self.assertEqual(table, expected)

    def test_a_datum_that_is_no_date_is_answered_and_the_start_is_the_present(self):
        for text, message in [("2020-13-01", "Neplatné datum: měsíc 13 neexistuje"),
                              ("zítra", BAD_DATE), ("", BAD_DATE)]:
            with self.subTest(datum=text):
                self.load(self.url + "&datum=" + text)
                state = self.probe()
                self.assertTrue(state["dateMode"])
                self.assertEqual(state["message"], message)
                self.assertFalse(state["running"])
                # The present: the status line's year is this year.
                self.assertIn(str(time.localtime().tm_year), state["date"])

    def test_without_webassembly_the_page_says_so_in_one_line(self):
        script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                             {"source": "delete window.WebAssembly;"})
        try:
            self.driver.get(self.url)
            note = self.driver.find_element("id", "nowasm")
            self.assertTrue(note.is_displayed())
            self.assertIn("WebAssembly", note.text)
            self.assertEqual(len(note.text.splitlines()), 1)
            self.assertFalse(self.driver.find_element("id", "plocha").is_displayed())
        finally:
            self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                        {"identifier": script["identifier"]})

    def test_seeds_that_are_no_whole_number_below_2_32_are_refused_with_a_random_start(self):
        base = self.url.split("?")[0]
        for seed in ["4294967296", "9" * 5000, "abc", "-1", "4.2", ""]:
            with self.subTest(seed=seed[:12]):
                starts = []
                for _ in range(2):
                    self.load(f"{base}?seed={seed}")
                    self.assertEqual(self.probe()["message"], SEED_REFUSED)
                    starts.append(self.outer_start())
                self.assertFalse(self.same_start(*starts), starts)
                self.assertEqual(self.console_errors(), [])
        # The largest seed there is, and the one of the other tests, start the same every time.
        for seed in ["4294967295", "42"]:
            with self.subTest(seed=seed):
                starts = []
                for _ in range(2):
                    self.load(f"{base}?seed={seed}")
                    self.assertEqual(self.probe()["message"], ABOUT)
                    starts.append(self.outer_start())
                self.assertTrue(self.same_start(*starts), starts)

    def test_a_seeded_storm_of_input_leaves_no_error_and_a_page_that_answers(self):
        self.load()
        self.console_errors()
        rng = random.Random(20)
        # Every key of the program but F11 and Ctrl+S, which leave the page (their own tests
        # cover them), and the characters of a date.
        keys = list("seumvzjanpx0123456789hl?if+-td.: ") + [
            Keys.HOME, Keys.END, Keys.INSERT, Keys.DELETE, Keys.PAGE_UP, Keys.PAGE_DOWN,
            Keys.ESCAPE, Keys.F1, Keys.ENTER, Keys.BACKSPACE]
        buttons = [MouseButton.LEFT, MouseButton.RIGHT, MouseButton.MIDDLE]
        try:
            for _ in range(300):
                width, height = self.driver.execute_script(
                    "return [window.innerWidth, window.innerHeight]")
                point = lambda: (rng.randrange(width), rng.randrange(height))
                kind = rng.choices(["key", "ctrl+c", "drag", "wheel", "click", "double", "resize"],
                                   [50, 2, 15, 10, 12, 5, 6])[0]
                if kind == "key":
                    self.keys(rng.choice(keys))
                elif kind == "ctrl+c":
                    ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("c") \
                        .key_up(Keys.CONTROL).perform()
                elif kind == "drag":
                    start, end = point(), point()
                    self.drag(rng.choice(buttons), start, (end[0] - start[0], end[1] - start[1]))
                elif kind == "wheel":
                    ActionChains(self.driver).scroll_from_origin(
                        ScrollOrigin.from_viewport(*point()), 0,
                        rng.choice([-360, -120, -40, 40, 120, 360])).perform()
                elif kind in ("click", "double"):
                    builder = ActionBuilder(self.driver)
                    builder.pointer_action.move_to_location(*point())
                    if kind == "click":
                        builder.pointer_action.click()
                    else:
                        builder.pointer_action.double_click()
                    builder.perform()
                else:
                    self.driver.set_window_size(rng.randrange(300, 1200), rng.randrange(250, 900))
        finally:
            self.driver.set_window_size(1000, 700)
        self.assertEqual(self.console_errors(), [])
        # The page still answers: its probe, and a key that acts. Esc closes a date entry the
        # storm left open (or restores the view), then the space bar toggles the orbits.
        self.keys(Keys.ESCAPE)
        orbits = self.probe()["showOrbits"]
        self.painted_after(lambda: self.keys(Keys.SPACE))
        self.assertEqual(self.probe()["showOrbits"], not orbits)
        self.assertEqual(self.console_errors(), [])

    def test_the_single_file_opens_from_disk(self):
        self.load((WEB_DIR / "orbitrax.html").as_uri() + "?seed=42")
        state = self.probe()
        self.assertEqual(self.pixel(*self.sun(state)), YELLOW)
        self.assertEqual(state["message"], ABOUT)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
