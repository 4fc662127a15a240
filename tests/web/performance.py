#!/usr/bin/python3
"""CPU of headless Chromium showing the page, against about:blank in the same run, and the
time of one frame's paint. Usage: performance.py BUILD_WEB_DIR [SECONDS]"""
import http.server
import os
import pathlib
import socket
import sys
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.actions.action_builder import ActionBuilder

WEB_DIR = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build/web/web").resolve()
WINDOW = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
TICK = os.sysconf("SC_CLK_TCK")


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
        rows = []
        driver.get("about:blank")
        time.sleep(3)
        blank = measure(root, WINDOW)
        rows.append(("about:blank", blank))

        driver.get(f"http://127.0.0.1:{port}/index.html")
        time.sleep(7)  # the about text has expired
        rows.append(("Orbitrax running, 50 ms", measure(root, WINDOW)))

        builder = ActionBuilder(driver)
        builder.pointer_action.move_to_location(100, 400)
        builder.pointer_action.double_click()
        builder.perform()
        time.sleep(2)
        resting = driver.execute_script("return !Module.orbitrax.probe().timerActive")
        rows.append((f"Orbitrax paused (timer resting: {resting})", measure(root, WINDOW)))

        # One frame's paint: the program draws its commands and the canvas takes them.
        paint_ms = driver.execute_script("""
            const n = 300; const t0 = performance.now();
            for (let i = 0; i < n; ++i) Module._web_paint();
            return (performance.now() - t0) / n;""")

        driver.get("about:blank")
        time.sleep(3)
        blank_again = measure(root, WINDOW)
        rows.append(("about:blank again", blank_again))

        floor = (blank + blank_again) / 2
        print(f"{'page':45} {'CPU %':>7} {'ratio to about:blank':>22}")
        for name, cpu in rows:
            print(f"{name:45} {cpu:7.2f} {cpu / floor if floor > 0 else float('nan'):22.2f}")
        print(f"paint of one frame (program and canvas calls): {paint_ms:.3f} ms")
    finally:
        driver.quit()
        server.shutdown()


if __name__ == "__main__":
    main()
