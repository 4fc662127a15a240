#!/usr/bin/python3
"""CPU of headless Chromium showing the page, against about:blank and a floor page in the same
run, the page painting its frames whole and by their damage, and the time of one frame's paint.
Usage: [ROUNDS=3] performance.py BUILD_WEB_DIR [SECONDS]"""
import http.server
import os
import pathlib
import socket
import statistics
import sys
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder

WEB_DIR = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/web/web").resolve()
WINDOW = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
ROUNDS = int(os.environ.get("ROUNDS", "3"))
TICK = os.sysconf("SC_CLK_TCK")
FLOOR_PAGE = """<!DOCTYPE html><html><body style="margin:0;overflow:hidden;background:#000">
<canvas id="c" style="display:block;width:100vw;height:100vh"></canvas><script>
const c = document.getElementById('c');
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const x = c.getContext('2d', {alpha: false});
setInterval(() => { x.fillStyle = '#000'; x.fillRect(0, 0, c.width, c.height); }, 50);
</script></body></html>"""


# The two ways the page can paint a frame that changed.
WAYS = {True: "whole frames (the page's way)", False: "by its damage"}


def tree(root):
    """The pids of root and all its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            fields = open(f"/proc/{entry}/stat").read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
    out, todo = [], [root]
    while todo:
        pid = todo.pop()
        out.append(pid)
        todo.extend(children.get(pid, []))
    return out


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            fields = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])  # utime, stime
    return total / TICK


def measure(driver_pid, seconds):
    pids = tree(driver_pid)
    start = cpu_seconds(pids)
    time.sleep(seconds)
    return 100.0 * (cpu_seconds(pids) - start) / seconds


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def main():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", port), lambda *a, **k: Quiet(*a, directory=str(WEB_DIR), **k))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=1280,800"]:
        options.add_argument(arg)
    service = Service("/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=options)
    root = service.process.pid
    try:
        driver.get("about:blank")
        time.sleep(3)
        blank = measure(root, WINDOW)

        def load_page():
            driver.get(f"http://127.0.0.1:{port}/index.html")
            time.sleep(7)  # the about text has expired

        def paint_whole(whole):
            driver.execute_script(f"Module._web_measure_paint_whole({1 if whole else 0});")

        # Rounds of the floor and of the page painted both ways, running and following the
        # Earth, one after the other in the same browser; the order of the two ways alternates
        # from round to round, and each reading is divided by its round's floor.
        readings = {}
        for r in range(ROUNDS):
            # The floor: a page that only fills a canvas of the same size black at 50 ms.
            driver.get("data:text/html," + urllib.parse.quote(FLOOR_PAGE))
            time.sleep(3)
            floor = measure(root, WINDOW)
            readings.setdefault("floor: black canvas fill every 50 ms", []).append((floor, floor))
            load_page()
            ways = [False, True] if r % 2 == 0 else [True, False]
            for whole in ways:
                paint_whole(whole)
                time.sleep(1)
                name = f"Orbitrax running, 50 ms, {WAYS[whole]}"
                readings.setdefault(name, []).append((measure(root, WINDOW), floor))
            ActionChains(driver).send_keys("z").perform()
            time.sleep(6)  # the command's message has expired
            for whole in reversed(ways):
                paint_whole(whole)
                time.sleep(1)
                name = f"Orbitrax following the Earth, 50 ms, {WAYS[whole]}"
                readings.setdefault(name, []).append((measure(root, WINDOW), floor))
            paint_whole(True)
        ActionChains(driver).send_keys("x").perform()
        time.sleep(6)

        builder = ActionBuilder(driver)
        builder.pointer_action.move_to_location(100, 400)
        builder.pointer_action.double_click()
        builder.perform()
        time.sleep(2)
        resting = driver.execute_script("return !Module.orbitrax.probe().timerActive")
        paused = measure(root, WINDOW)

        # One frame's paint: the program draws its commands and the canvas takes them.
        paint_ms = driver.execute_script("""
            const n = 300; const t0 = performance.now();
            for (let i = 0; i < n; ++i) Module._web_paint_whole();
            return (performance.now() - t0) / n;""")

        driver.get("about:blank")
        time.sleep(3)
        blank_again = measure(root, WINDOW)

        blank = (blank + blank_again) / 2
        floor = statistics.median(f for f, _ in readings["floor: black canvas fill every 50 ms"])
        ratio = lambda a, b: a / b if b > 0 else float("nan")
        print(f"{ROUNDS} rounds of {WINDOW:g} s; ratios to the floor: median (range) of the rounds")
        print()
        print("| page | CPU % (median) | ÷ about:blank | ÷ floor |")
        print("| --- | ---: | ---: | ---: |")
        print(f"| about:blank | {blank:.2f} | 1.00 | {ratio(blank, floor):.2f} |")
        for name, rs in readings.items():
            cpu = statistics.median(c for c, _ in rs)
            ratios = [ratio(c, f) for c, f in rs]
            print(f"| {name} | {cpu:.2f} | {ratio(cpu, blank):.2f} | "
                  f"{statistics.median(ratios):.2f} ({min(ratios):.2f}–{max(ratios):.2f}) |")
        print(f"| Orbitrax paused (timer resting: {resting}) | {paused:.2f} | "
              f"{ratio(paused, blank):.2f} | {ratio(paused, floor):.2f} |")
        print()
        print(f"paint of one whole frame (program and canvas calls): {paint_ms:.3f} ms")
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
