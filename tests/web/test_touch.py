#!/usr/bin/python3
"""The page under fingers and without a keyboard's letters: touch gestures on an emulated
phone, the controls over the canvas, the menu panel and the words for screen readers, in
headless Chromium.

Each touch case runs in a tab of its own: after a two-finger gesture, a page loaded later in
the same tab no longer receives touch events.

Usage: test_touch.py BUILD_WEB_DIR  (the directory with index.html)
"""
import math
import sys
import time
import unittest

from selenium.webdriver.common.keys import Keys

import test_page as base

PHONE = (390, 844)
EARTH_FACTS = base.EARTH_FACTS
CONTROLS_JS = """
return Array.from(document.querySelectorAll('#ovladani .ovladac')).filter(b =>
    getComputedStyle(b).display !== 'none').map(b => {
  const r = b.getBoundingClientRect();
  return {label: b.getAttribute('aria-label'), title: b.title, command: b.dataset.command || '',
          box: [r.left, r.top, r.right, r.bottom]};
});
"""


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class Touch(unittest.TestCase):
    setUpClass = classmethod(base.Page.setUpClass.__func__)
    tearDownClass = classmethod(base.Page.tearDownClass.__func__)
    load = base.Page.load
    probe = base.Page.probe
    wait_for = base.Page.wait_for
    painted_after = base.Page.painted_after
    keys = base.Page.keys

    def cdp(self, command, params=None):
        return self.driver.execute_cdp_cmd(command, params or {})

    def open_tab(self, size=PHONE, touch=True):
        """A new tab with a phone's viewport (and fingers, if `touch`), the page loaded."""
        self.driver.switch_to.new_window("tab")
        self.addCleanup(self.close_tab, self.driver.current_window_handle)
        self.cdp("Emulation.setDeviceMetricsOverride", {
            "width": size[0], "height": size[1], "deviceScaleFactor": 1, "mobile": touch})
        if touch:
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.load()

    def close_tab(self, handle):
        self.driver.switch_to.window(handle)
        self.driver.close()
        self.driver.switch_to.window(self.driver.window_handles[0])

    def touch(self, kind, points):
        self.cdp("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": i} for i, (x, y) in enumerate(points)]})

    def gesture(self, start, end, steps=8):
        """Fingers pressed at `start`, moved in steps to `end`, lifted."""
        self.touch("touchStart", start)
        for k in range(1, steps + 1):
            self.touch("touchMove", [(a[0] + (b[0] - a[0]) * k / steps,
                                      a[1] + (b[1] - a[1]) * k / steps)
                                     for a, b in zip(start, end)])
        self.touch("touchEnd", [])

    def tap(self, x, y):
        self.touch("touchStart", [(x, y)])
        self.touch("touchEnd", [])

    def mouse(self, kind, x, y, button="left", clicks=1):
        held = {"left": 1, "right": 2, "middle": 4}[button] if kind != "mouseReleased" else 0
        self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y, "button": button,
                                              "buttons": held, "clickCount": clicks})

    def pause_by_double_tap(self, x=60, y=600):
        self.tap(x, y)
        self.tap(x, y)
        self.wait_for(lambda: not self.probe()["running"], "the pause")

    def page_zoom(self):
        return self.driver.execute_script("return window.visualViewport.scale")

    # -----------------------------------------------------------------------------------------

    def test_one_finger_drag_turns_as_the_left_mouse_drag(self):
        start, delta = (120, 600), (80, -60)
        self.open_tab(touch=False)
        before = self.probe()
        self.mouse("mousePressed", *start)
        for k in range(1, 5):
            self.mouse("mouseMoved", start[0] + delta[0] * k / 4, start[1] + delta[1] * k / 4)
        self.mouse("mouseReleased", start[0] + delta[0], start[1] + delta[1])
        time.sleep(0.1)
        by_mouse = self.probe()
        self.open_tab()
        self.assertEqual(self.probe()["projAngle"], before["projAngle"])
        self.gesture([start], [(start[0] + delta[0], start[1] + delta[1])])
        time.sleep(0.1)
        by_finger = self.probe()
        for field in ["projAngle", "projLength", "projScale", "originX", "originY"]:
            self.assertAlmostEqual(by_finger[field], by_mouse[field], places=9, msg=field)
        self.assertNotEqual(by_finger["projAngle"], before["projAngle"])
        self.assertTrue(by_finger["running"])  # a drag is no tap

    def test_pinch_zooms_by_the_fingers_ratio_and_the_page_stays_unzoomed(self):
        self.open_tab()
        before = self.probe()
        # Twice as far apart, about a fixed middle: twice the scale, no pan.
        self.gesture([(145, 420), (245, 420)], [(95, 420), (295, 420)])
        self.wait_for(lambda: self.probe()["projScale"] != before["projScale"], "the zoom")
        after = self.probe()
        self.assertAlmostEqual(after["projScale"] / before["projScale"], 2.0, places=6)
        self.assertEqual((after["originX"], after["originY"]),
                         (before["originX"], before["originY"]))
        self.assertEqual(after["projAngle"], before["projAngle"])
        self.assertEqual(self.page_zoom(), 1)
        # And back together: the scale it had.
        self.gesture([(95, 420), (295, 420)], [(145, 420), (245, 420)])
        self.assertAlmostEqual(self.probe()["projScale"] / before["projScale"], 1.0, places=6)
        self.assertTrue(self.probe()["running"])

    def test_two_fingers_moved_together_pan_and_a_lifted_finger_starts_no_drag(self):
        self.open_tab()
        before = self.probe()
        # The second finger lifts first; the one left moves on, which turns nothing.
        self.touch("touchStart", [(150, 400), (250, 400)])
        for k in range(1, 7):
            self.touch("touchMove", [(150 + 10 * k, 400 + 5 * k), (250 + 10 * k, 400 + 5 * k)])
        self.touch("touchEnd", [(210, 430)])
        self.touch("touchMove", [(260, 480)])
        self.touch("touchEnd", [])
        time.sleep(0.1)
        after = self.probe()
        self.assertEqual((after["originX"] - before["originX"], after["originY"] - before["originY"]),
                         (60, 30))
        self.assertAlmostEqual(after["projScale"], before["projScale"], places=12)
        self.assertEqual((after["projAngle"], after["projLength"]),
                         (before["projAngle"], before["projLength"]))

    def test_double_tap_pauses_once_and_a_tap_on_earth_follows_it(self):
        self.open_tab()
        self.pause_by_double_tap()
        time.sleep(0.7)  # the browser's own double click must not resume it
        state = self.probe()
        self.assertFalse(state["running"])
        self.assertEqual(state["centreName"], "")  # a double tap selects nothing
        earth = next(p for p in state["planets"] if p["name"] == "Země")
        self.tap(earth["x"], earth["y"])
        self.wait_for(lambda: self.probe()["centreName"] == "Země", "the tap to follow the Earth")
        self.assertTrue(self.probe()["message"].startswith(EARTH_FACTS.split("\r")[0] + "\r"))
        self.assertFalse(self.probe()["running"])
        self.assertTrue(self.probe()["touchInUse"])

    def test_long_press_opens_the_menu_of_every_command(self):
        self.open_tab()
        self.touch("touchStart", [(120, 600)])
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('nabidka')"), "the menu", 2.0)
        self.touch("touchEnd", [])
        state = self.probe()
        self.assertEqual(state["centreName"], "")  # the press was no click
        self.assertTrue(state["running"])

    def test_controls_are_large_apart_and_clear_of_the_text(self):
        for size in [PHONE, (1280, 800)]:
            with self.subTest(size=size):
                self.open_tab(size)
                self.tap(size[0] // 2 - 40, size[1] - 150)  # the first touch shows them all
                self.painted_after(lambda: self.keys("h"))
                texts = self.probe()["texts"]
                controls = self.driver.execute_script(CONTROLS_JS)
                self.assertEqual(len(controls), 8)
                for c in controls:
                    self.assertTrue(c["label"] and c["title"], c)
                    box = c["box"]
                    self.assertGreaterEqual(box[2] - box[0], 44, c)
                    self.assertGreaterEqual(box[3] - box[1], 44, c)
                    for t in texts:
                        self.assertFalse(overlaps(box, t), f"{c['label']} covers text at {t}")
                    for d in controls:
                        if d is not c:
                            grown = [box[0] - 8, box[1] - 8, box[2] + 8, box[3] + 8]
                            self.assertFalse(overlaps(grown, d["box"]), (c["label"], d["label"]))
                # The help, wrapped on the phone, lists the gestures.
                self.assertIn("Dotyk:", self.probe()["message"])
                right = max(t[2] for t in texts)
                self.assertLessEqual(right, size[0])

    def test_the_message_is_read_out_in_the_live_region(self):
        self.load()
        self.painted_after(lambda: self.keys("z", "0"))
        region = self.driver.execute_script(
            "const r = document.getElementById('hlaseni');"
            "return [r.getAttribute('aria-live'), r.textContent, r.getBoundingClientRect().width];")
        self.assertEqual(region[0], "polite")
        # The message line by line, then the status line.
        self.assertTrue(region[1].startswith(EARTH_FACTS.replace("\r", "\n") + "\n"), region[1])
        self.assertIn("h – nápověda", region[1])
        self.assertLessEqual(region[2], 1)  # heard, not seen

    def needs_command_table(self):
        if not self.driver.execute_script("return typeof Module._web_commands === 'function'"):
            self.skipTest("this build has no command table")

    def test_every_control_acts_as_its_key(self):
        # The control's command, the key that does the same, and what both change.
        cases = [
            ("slower", [Keys.END], "daysPerTick"),
            ("faster", [Keys.HOME], "daysPerTick"),
            ("zoom-in", ["+"], "projScale"),
            ("zoom-out", ["-"], "projScale"),
            ("fit", ["f"], "projScale"),
            ("help", ["h"], "message"),
        ]
        self.load()
        self.needs_command_table()
        for command, keys, field in cases:
            with self.subTest(command=command):
                self.load()
                # With the controls shown in both, so the help lists the gestures in both.
                self.driver.execute_script("Module.orbitraxControls.touched();")
                self.painted_after(lambda: self.keys(*keys))
                by_key = self.probe()[field]
                self.load()
                self.painted_after(lambda: self.driver.execute_script(
                    "Module.orbitraxControls.touched();"
                    "document.querySelector('[data-command=\"' + arguments[0] + '\"]').click();",
                    command))
                self.assertEqual(self.probe()[field], by_key)
        self.load()
        self.driver.execute_script("Module.orbitraxControls.touched();"
                                   "document.querySelector('[data-command=\"pause\"]').click();")
        self.wait_for(lambda: not self.probe()["running"], "the pause")

    def test_right_click_opens_the_menu_of_every_command_and_an_item_acts(self):
        self.load()
        self.needs_command_table()
        self.mouse("mousePressed", 300, 500, "right")
        self.mouse("mouseReleased", 300, 500, "right")
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('nabidka')"), "the menu")
        # Every command once: the bodies in the picker, the rest as items.
        shown = self.driver.execute_script(
            "const p = document.getElementById('nabidka');"
            "return Array.from(p.querySelectorAll('option, button')).map(e => e.value || e.dataset.command)"
            ".filter(id => id);")
        table = [c["id"] for c in
                 self.driver.execute_script("return Module.orbitrax.commands().commands")]
        self.assertEqual(sorted(shown), sorted(table))
        self.painted_after(lambda: self.driver.execute_script(
            "document.querySelector('#nabidka [data-command=\"orbits\"]').click()"))
        self.assertFalse(self.probe()["showOrbits"])
        self.assertFalse(self.driver.execute_script("return !!document.getElementById('nabidka')"))
        # The picker follows a body.
        self.mouse("mousePressed", 300, 500, "right")
        self.mouse("mouseReleased", 300, 500, "right")
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('nabidka')"), "the menu again")
        self.painted_after(lambda: self.driver.execute_script(
            "const s = document.querySelector('#nabidka select'); s.value = 'centre-j';"
            "s.dispatchEvent(new Event('change'));"))
        self.assertEqual(self.probe()["centreName"], "Jupiter")

    def test_tab_reaches_every_control_and_enter_acts(self):
        self.load()
        self.needs_command_table()
        reached = set()
        for _ in range(12):
            self.keys(Keys.TAB)
            reached.add(self.driver.execute_script(
                "const e = document.activeElement; return e.dataset.command || e.id;"))
        self.assertTrue({"pause", "slower", "faster", "zoom-in", "zoom-out", "fit", "help",
                         "vice"} <= reached, reached)
        self.driver.execute_script("document.querySelector('[data-command=\"faster\"]').focus()")
        self.painted_after(lambda: self.keys(Keys.ENTER))
        self.assertAlmostEqual(self.probe()["daysPerTick"], 1.1)
        self.driver.execute_script("document.getElementById('vice').focus()")
        self.keys(Keys.SPACE)
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('nabidka')"), "the menu")
        self.keys(Keys.ESCAPE)
        self.assertFalse(self.driver.execute_script("return !!document.getElementById('nabidka')"))

    # -----------------------------------------------------------------------------------------
    # A phone's panel, its date input, the signs and a pinch by the controls.

    def box_of(self, selector):
        return self.driver.execute_script(
            "const e = document.querySelector(arguments[0]); e.scrollIntoView({block: 'nearest'});"
            "const r = e.getBoundingClientRect();"
            "return [r.left, r.top, r.right, r.bottom];", selector)

    def tap_on(self, selector):
        b = self.box_of(selector)
        self.tap((b[0] + b[2]) / 2, (b[1] + b[3]) / 2)

    def open_panel(self):
        self.tap_on("#vice")
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('nabidka')"), "the panel")

    def test_a_phone_types_a_date_into_an_input_and_the_controls_act_while_it_is_open(self):
        self.open_tab()
        self.tap_on('#ovladani [data-command="pause"]')  # so the date shown stays
        self.wait_for(lambda: not self.probe()["running"], "the pause")
        self.open_panel()
        self.tap_on('#nabidka [data-command="date-entry"]')
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('datum-vstup')"), "the date input")
        kind = self.driver.execute_script(
            "const i = document.getElementById('datum-vstup');"
            "return [i.tagName, i.type, i.disabled, i.readOnly];")
        self.assertEqual(kind, ["INPUT", "datetime-local", False, False])
        # What the platform's picker leaves in the input goes to the program's entry.
        self.driver.execute_script(
            "document.getElementById('datum-vstup').value = '2020-12-21T17:14';")
        self.tap_on("#datum-potvrdit")
        self.wait_for(lambda: self.probe()["dateMode"], "the date mode")
        self.assertEqual(self.probe()["date"], "21. 12. 2020 17:14")
        self.assertFalse(self.driver.execute_script(
            "return !!document.getElementById('datum-vstup')"))
        # Open again: "+" zooms, and the entry gives way to it.
        self.open_panel()
        self.tap_on('#nabidka [data-command="date-entry"]')
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('datum-vstup')"), "the date input again")
        before = self.probe()["projScale"]
        self.tap_on('#ovladani [data-command="zoom-in"]')
        self.wait_for(lambda: self.probe()["projScale"] != before, "the zoom")
        self.assertAlmostEqual(self.probe()["projScale"] / before, 1.1, places=9)
        self.assertFalse(self.driver.execute_script(
            "return !!document.getElementById('datum-vstup')"))
        # Cancel closes it and changes nothing.
        self.open_panel()
        self.tap_on('#nabidka [data-command="date-entry"]')
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('datum-vstup')"), "the date input a third time")
        self.tap_on("#datum-zrusit")
        self.wait_for(lambda: not self.driver.execute_script(
            "return !!document.getElementById('datum-vstup')"), "the input to close")
        self.assertEqual(self.probe()["date"], "21. 12. 2020 17:14")

    def fonts_of(self, selector):
        """The fonts the browser drew the first element's text with."""
        self.cdp("DOM.enable")
        self.cdp("CSS.enable")
        root = self.cdp("DOM.getDocument", {"depth": 0})["root"]["nodeId"]
        node = self.cdp("DOM.querySelector", {"nodeId": root, "selector": selector})["nodeId"]
        return self.cdp("CSS.getPlatformFontsForNode", {"nodeId": node})["fonts"]

    def test_every_sign_of_the_controls_is_the_pages_font_or_a_shape(self):
        self.open_tab()
        self.tap(30, 300)
        self.open_panel()
        signs = self.driver.execute_script("""
            const out = [];
            const all = document.querySelectorAll('#ovladani .ovladac');
            all.forEach((b, i) => {
              b.dataset.sign = String(i);
              const svg = b.querySelector('svg path');
              const r = svg ? svg.getBoundingClientRect() : null;
              out.push({i: i, text: b.textContent, shape: r ? [r.width, r.height] : null});
            });
            const check = Array.from(document.querySelectorAll('#nabidka [aria-pressed="true"] span'))[0];
            check.dataset.sign = 'check';
            out.push({i: 'check', text: check.textContent, shape: null});
            return out;""")
        self.assertEqual(len(signs), 9)
        for s in signs:
            with self.subTest(sign=s["text"] or s["i"]):
                if s["shape"] is not None:
                    self.assertEqual(s["text"], "")
                    self.assertGreaterEqual(min(s["shape"]), 12)
                    continue
                self.assertTrue(s["text"])
                fonts = self.fonts_of(f'[data-sign="{s["i"]}"]')
                self.assertTrue(fonts)
                for f in fonts:
                    self.assertTrue(f["isCustomFont"], fonts)
        self.assertIn("✓", signs[-1]["text"])

    def test_a_pinch_whose_second_finger_lands_on_plus_zooms(self):
        self.open_tab()
        self.tap(30, 300)
        time.sleep(0.6)  # no double tap with what follows
        plus = self.box_of('#ovladani [data-command="zoom-in"]')
        x, y = (plus[0] + plus[2]) / 2, (plus[1] + plus[3]) / 2
        before = self.probe()
        # The first finger on the picture, the second on "+"; then twice as far apart.
        self.touch("touchStart", [(x - 100, y)])
        self.touch("touchStart", [(x - 100, y), (x, y)])
        for k in range(1, 9):
            self.touch("touchMove", [(x - 100 - 12.5 * k, y), (x, y)])
        self.touch("touchEnd", [])
        self.wait_for(lambda: self.probe()["projScale"] != before["projScale"], "the zoom")
        time.sleep(0.2)
        after = self.probe()
        self.assertAlmostEqual(after["projScale"] / before["projScale"], 2.0, places=6)
        self.assertEqual(after["projAngle"], before["projAngle"])
        self.assertEqual(after["projLength"], before["projLength"])

    def test_a_phones_panel_shows_gestures_not_keys_and_what_can_act_first(self):
        self.open_tab()
        self.tap(30, 300)
        self.open_panel()
        shown = self.driver.execute_script(
            "const p = document.getElementById('nabidka');"
            "return [Array.from(p.querySelectorAll('kbd')).map(k => k.textContent),"
            " Array.from(p.querySelectorAll('option')).map(o => o.textContent),"
            " Array.from(p.querySelectorAll('.oddil')).map(s => s.dataset.group)];")
        keys, options, groups = shown
        # The panel, its border and padding included, stays on the screen.
        top, bottom, height = self.driver.execute_script(
            "const r = document.getElementById('nabidka').getBoundingClientRect();"
            "return [r.top, r.bottom, window.innerHeight];")
        self.assertGreaterEqual(top, 0)
        self.assertLessEqual(bottom, height, "the panel runs past the bottom of the screen")
        self.assertTrue(set(keys) <= {"dvojí klepnutí", "roztažení prstů", "sevření prstů"}, keys)
        self.assertIn("dvojí klepnutí", keys)
        self.assertFalse([o for o in options if "(" in o], options)
        # Nothing followed: the facts, which cannot act, come last.
        self.assertEqual(groups[-1], "facts", groups)
        titles = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#ovladani .ovladac')).map(b => b.title);")
        for title in titles:
            self.assertNotRegex(title, r"\((Home|End|f|\+|-|h, \?|dvojklik)\)")
        # A keyboard keeps its keys.
        self.open_tab((1280, 800), touch=False)
        self.mouse("mousePressed", 300, 500, "right")
        self.mouse("mouseReleased", 300, 500, "right")
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('nabidka')"), "the panel by the mouse")
        keys = self.driver.execute_script(
            "return Array.from(document.querySelectorAll('#nabidka kbd')).map(k => k.textContent);")
        self.assertIn("Home", keys)
        self.assertIn("dvojklik", keys)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
