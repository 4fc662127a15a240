#!/usr/bin/python3
"""The sky from a place in the page: ?misto= and ?datum= against the desktop's table, the
place kept in local storage, the browser's position ("Moje poloha") allowed, refused and
unknown through DevTools' emulation, and the place input of a phone, in headless Chromium.

Usage: test_sky.py BUILD_WEB_DIR  (the directory with index.html)
"""
import re
import sys
import unittest

from selenium.webdriver.common.keys import Keys

import test_page as base
import test_touch as phone

REFUSED = "Poloha nezjištěna: prohlížeč ji stránce nepovolil"
UNKNOWN = "Poloha nezjištěna: zařízení ji teď nezná"


def table_rows(text):
    """The sky table's rows by body: [altitude, azimuth, rise, transit, set, elongation, …]."""
    return {line.split("\t")[0]: line.split("\t")[1:] for line in text.splitlines()[2:]}


class Sky(unittest.TestCase):
    setUpClass = classmethod(base.Page.setUpClass.__func__)
    tearDownClass = classmethod(base.Page.tearDownClass.__func__)
    load = base.Page.load
    probe = base.Page.probe
    wait_for = base.Page.wait_for
    keys = base.Page.keys
    cdp = phone.Touch.cdp
    open_tab = phone.Touch.open_tab
    close_tab = phone.Touch.close_tab
    touch = phone.Touch.touch
    tap = phone.Touch.tap
    box_of = phone.Touch.box_of
    tap_on = phone.Touch.tap_on
    open_panel = phone.Touch.open_panel

    def origin(self):
        return self.url.split("/index.html")[0]

    def message_is(self, text):
        self.wait_for(lambda: self.probe()["message"] == text, repr(text),
                      explain=lambda: self.probe()["message"])

    def stored(self):
        return self.driver.execute_script("return localStorage.getItem('orbitrax.volby')") or ""

    # -----------------------------------------------------------------------------------------

    def test_misto_and_datum_show_the_sky_with_the_numbers_of_the_desktops_table(self):
        text = base.SKY_TABLE.read_text(encoding="utf-8")
        desktop = table_rows(text[text.index('R"(') + 3:text.index(')"')])
        self.cdp("Emulation.setTimezoneOverride", {"timezoneId": "Europe/Prague"})
        try:
            self.load(self.url + "&datum=2020-12-21T17:14&misto=brno")
            state = self.probe()
            self.assertEqual(state["place"], "Brno")
            self.assertFalse(state["skyView"])  # the address names the place; "o" shows it
            self.keys("o")
            self.message_is("Obloha – Brno, 21. 12. 2020 17:14")
            self.assertTrue(self.probe()["skyView"])
            # The facts from the place of the Moon and of Jupiter, as the table has them.
            for keys, body in [("z1", "Měsíc"), ("j0", "Jupiter")]:
                with self.subTest(body=body):
                    self.keys(keys)
                    self.wait_for(lambda: self.probe()["message"].startswith(body + " – Brno"),
                                  "the facts of " + body, explain=lambda: self.probe()["message"])
                    facts = self.probe()["message"]
                    found = re.search(r"Výška: (-?[0-9,]+)°, azimut: ([0-9,]+)°", facts)
                    self.assertIsNotNone(found, facts)
                    self.assertEqual(list(found.groups()), desktop[body][:2])
                    times = re.search(r"Východ: (\S+), kulminace: (\S+), západ: (\S+)\r", facts)
                    self.assertEqual(list(times.groups()), desktop[body][2:5])
        finally:
            self.cdp("Emulation.setTimezoneOverride", {"timezoneId": ""})

    def test_the_place_is_kept_for_the_next_visit_and_misto_wins_over_it(self):
        self.load()
        self.assertEqual(self.probe()["place"], "Praha")
        self.keys("g", "Olomouc", Keys.ENTER)
        self.message_is("Místo pozorování: Olomouc")
        self.assertIn("misto=Olomouc\n", self.stored())
        visits = [
            ("", "Olomouc"),                 # kept
            ("&vychozi", "Olomouc"),         # the defaults keep the place
            ("&misto=Ko%C5%A1ice", "Košice"),  # the address wins, and is kept in its stead
            ("", "Košice"),
            ("&misto=Atlantida", "Košice"),  # no place: said, and the kept one stays
        ]
        for address, place in visits:
            with self.subTest(address=address):
                self.load(self.url + address, keep_choices=True)
                self.assertEqual(self.probe()["place"], place)
        self.assertEqual(self.probe()["message"], (
            "Neznámé místo: zadejte město (např. Brno, Bratislava, Londýn) nebo zeměpisnou "
            "šířku a délku ve stupních (např. 49.19,16.61)"))
        self.assertIn("misto=Košice\n", self.stored())

    def test_my_position_unknown_refused_and_allowed(self):
        # In this order: the browser answers again with a position it found a while ago.
        self.load()
        try:
            self.cdp("Browser.grantPermissions",
                     {"origin": self.origin(), "permissions": ["geolocation"]})
            # The device does not know it: a message, and the place stays.
            self.cdp("Emulation.setGeolocationOverride", {})
            self.driver.execute_script("Module.orbitraxPosition.locate()")
            self.message_is(UNKNOWN)
            # Refused.
            self.cdp("Browser.setPermission", {"origin": self.origin(),
                                               "permission": {"name": "geolocation"},
                                               "setting": "denied"})
            self.driver.execute_script("Module.orbitraxPosition.locate()")
            self.message_is(REFUSED)
            self.assertEqual(self.probe()["place"], "Praha")
            # Allowed: a place of free coordinates to a hundredth of a degree, and kept.
            self.cdp("Browser.grantPermissions",
                     {"origin": self.origin(), "permissions": ["geolocation"]})
            self.cdp("Emulation.setGeolocationOverride",
                     {"latitude": 49.195061, "longitude": 16.606836, "accuracy": 20})
            self.driver.execute_script("Module.orbitraxPosition.locate()")
            self.message_is("Místo pozorování: 49,2° s. š., 16,61° v. d.")
            state = self.probe()
            self.assertEqual((state["latitude"], state["longitude"]), (49.2, 16.61))
            self.assertIn("misto=49.200000,16.610000\n", self.stored())
        finally:
            self.cdp("Browser.resetPermissions")
            self.cdp("Emulation.clearGeolocationOverride")

    def test_a_phone_types_a_place_or_takes_its_position_from_the_place_input(self):
        self.open_tab()
        self.open_panel()
        self.tap_on('#nabidka [data-command="place-entry"]')
        self.wait_for(lambda: self.driver.execute_script(
            "return !!document.getElementById('misto-vstup')"), "the place input")
        self.driver.execute_script("document.getElementById('misto-vstup').value = 'Plzeň';")
        self.tap_on("#misto-potvrdit")
        self.message_is("Místo pozorování: Plzeň")
        self.assertFalse(self.driver.execute_script(
            "return !!document.getElementById('misto-vstup')"))
        # "Moje poloha" from the input, refused; then from the panel, allowed.
        self.cdp("Browser.setPermission", {"origin": self.origin(),
                                           "permission": {"name": "geolocation"},
                                           "setting": "denied"})
        try:
            self.open_panel()
            self.tap_on('#nabidka [data-command="place-entry"]')
            self.wait_for(lambda: self.driver.execute_script(
                "return !!document.getElementById('misto-poloha')"), "the position button")
            self.assertEqual(self.driver.execute_script(
                "return document.getElementById('misto-poloha').textContent"), "Moje poloha")
            self.tap_on("#misto-poloha")
            self.message_is(REFUSED)
            self.assertFalse(self.driver.execute_script(
                "return !!document.getElementById('misto-vstup')"))
            self.assertEqual(self.probe()["place"], "Plzeň")
            self.cdp("Browser.grantPermissions",
                     {"origin": self.origin(), "permissions": ["geolocation"]})
            self.cdp("Emulation.setGeolocationOverride",
                     {"latitude": -0.184, "longitude": -78.467, "accuracy": 20})
            self.open_panel()
            self.tap_on('#nabidka [data-command="position"]')
            self.message_is("Místo pozorování: 0,18° j. š., 78,47° z. d.")
        finally:
            self.cdp("Browser.resetPermissions")
            self.cdp("Emulation.clearGeolocationOverride")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
