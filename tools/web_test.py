#!/usr/bin/env python3
"""Plays the browser build in headless Chromium, on a page served on the loopback only.

Checks that the start screen renders (pixels of a screenshot), that a synthetic touch tap starts the run,
its sound and its volleys, that hiding the page pauses the game until a tap, that a reload keeps the
money and the level, and that a garbled save file is set aside for a fresh start. Prints the sizes, the
time to the first frame and the frame time of the run, and leaves the screenshot beside the page.
Usage: tools/web_test.py BUILD_WEB_DIR
Chromium and its driver are found on PATH, or named by RS_CHROMIUM and RS_CHROMEDRIVER."""

import functools
import gzip
import http.server
import math
import os
import shutil
import sys
import tempfile
import threading
import time

from PIL import Image
from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PHONE = (412, 915)  # CSS pixels of a common phone in portrait
RUN_SECONDS = 12     # game time before the level is won: money to earn, and a level for the reload to keep
# Steps of game time a frame, whatever a frame of software WebGL costs: with the frame's own time, a slow
# frame lets the shots pass through what they should hit, and the run earns nothing to keep.
STEP = "0.0333333"
FILES = ("runner-shooter.wasm", "runner-shooter.js", "runner-shooter.data", "index.html")


def fail(message):
    print(f"web test: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(QuietHandler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def program(variable, names):
    path = os.environ.get(variable) or next(filter(None, map(shutil.which, names)), None)
    if not path:
        fail(f"none of {', '.join(names)} is on PATH (tools/install-deps installs them; {variable} names another)")
    return path


def open_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = program("RS_CHROMIUM", ("chromium", "chromium-browser"))
    # Software WebGL 2; no background traffic of the browser's own, which a closed network refuses.
    arguments = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-quic", "--no-first-run", "--disable-default-apps",
                 f"--window-size={PHONE[0]},{PHONE[1]}", f"--user-data-dir={profile}"]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        arguments.append("--no-sandbox")  # Chromium refuses to start as root with its sandbox on
    for argument in arguments:
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(program("RS_CHROMEDRIVER", ("chromedriver",))), options=options)
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                           {"width": PHONE[0], "height": PHONE[1], "deviceScaleFactor": 1, "mobile": True})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 1})
    return driver


def page_messages(driver):
    return "\n".join(entry["message"] for entry in driver.get_log("browser")[-30:])


def wait_for(driver, what, script, timeout, accept=bool):
    deadline = time.monotonic() + timeout
    value = None
    while time.monotonic() < deadline:
        value = driver.execute_script(script)
        if accept(value):
            return value
        time.sleep(0.1)
    fail(f"{what} within {timeout} s (last value {value!r}); the page's last messages:\n{page_messages(driver)}")


def query(name):
    """How the run stands, by the page's hook; None until the game runs, NaN (None here) for no value."""
    return f"return (window.Module && Module.calledRun) ? Module.query('{name}') : null;"


def is_number(value):
    return isinstance(value, (int, float)) and not math.isnan(value)


def check_start_screen(path):
    """The portrait view is drawn in many colours; the letterbox bars above and below it stay black."""
    image = Image.open(path).convert("RGB")
    width, height = image.size
    view_height = round(width * 1920 / 1080)
    bar = (height - view_height) // 2
    view = image.crop((0, bar + 4, width, height - bar - 4))
    colours = view.getcolors(maxcolors=1 << 20) or []
    if len(colours) < 50:
        fail(f"the start screen in {path} has only {len(colours)} colours: nothing seems drawn")
    dark = sum(count for count, rgb in colours if max(rgb) < 16) / (view.width * view.height)
    if dark > 0.8:
        fail(f"the start screen in {path} is {dark:.0%} black")
    if bar > 8:
        for box in ((0, 0, width, bar - 2), (0, height - bar + 2, width, height)):
            if any(max(rgb) > 16 for count, rgb in image.crop(box).getcolors(maxcolors=1 << 20) or []):
                fail(f"a letterbox bar of {path} is not black")
    return len(colours)


AUDIO_STATE = "var sdl = window.Module && Module.SDL2; return sdl && sdl.audioContext ? sdl.audioContext.state : null;"


def set_hidden(driver, hidden):
    """What a browser does when the page goes to the background: document.hidden and a visibilitychange."""
    state = "hidden" if hidden else "visible"
    driver.execute_script(
        f"Object.defineProperty(document, 'hidden', {{configurable: true, get: () => {str(hidden).lower()}}});"
        f"Object.defineProperty(document, 'visibilityState', {{configurable: true, get: () => '{state}'}});"
        "document.dispatchEvent(new Event('visibilitychange'));")


def tap(driver, x, y):
    for kind, points in (("touchStart", [{"x": x, "y": y}]), ("touchEnd", [])):
        driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def main():
    folder = os.path.abspath(sys.argv[1])
    for name in FILES:
        if not os.path.isfile(os.path.join(folder, name)):
            fail(f"{folder} has no {name}: run tools/web build first")
    sizes = {name: os.path.getsize(os.path.join(folder, name)) for name in FILES}
    compressed = sum(len(gzip.compress(open(os.path.join(folder, name), "rb").read(), 6)) for name in FILES)
    server = serve(folder)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="web-test-")
    driver = open_browser(profile)
    try:
        started = time.monotonic()
        driver.get(f"{url}?--fixed-dt={STEP}&--finish-level=won&--finish-after={RUN_SECONDS}")
        wait_for(driver, "the game drew no frame", query("frames"), 120, lambda v: is_number(v) and v >= 1)
        first_frame = time.monotonic() - started
        wait_for(driver, "the start screen did not come up", query("level"), 30, is_number)
        time.sleep(2)  # the start screen's panels come in
        if driver.execute_script(query("volleys")) != 0:
            fail(f"the gun fired before the tap ({driver.execute_script(query('volleys'))!r} volleys)")
        before = driver.execute_script(AUDIO_STATE)
        if before == "running":
            fail("the browser's sound runs before any tap; the page's first-tap rule is not what starts it")
        shot = os.path.join(folder, "start-screen.png")
        driver.save_screenshot(shot)
        colours = check_start_screen(shot)

        # Software WebGL's cost grows with the pixels: the run is played at a quarter of them.
        small = (PHONE[0] // 2, PHONE[1] // 2)
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                               {"width": small[0], "height": small[1], "deviceScaleFactor": 1, "mobile": True})
        # A tap in the upper part of the screen, where only the start panel takes it.
        tap(driver, small[0] // 2, small[1] // 4)
        volleys = wait_for(driver, "the tap started no run that fires", query("volleys"), 60,
                           lambda v: is_number(v) and v > 0)
        sound = driver.execute_script(AUDIO_STATE)
        if sound != "running":
            fail(f"the browser's sound is {sound!r} after the first tap, not running")

        # The page hidden (another tab, the phone's home screen) pauses the game; shown again it stays
        # paused until a tap.
        set_hidden(driver, True)
        wait_for(driver, "hiding the page did not pause the game", query("paused"), 10, lambda v: v == 1)
        held = driver.execute_script(query("volleys"))
        time.sleep(1)
        if driver.execute_script(query("volleys")) != held:
            fail("the gun went on firing while the page was hidden")
        set_hidden(driver, False)
        time.sleep(0.5)
        if driver.execute_script(query("paused")) != 1:
            fail("showing the page again resumed the game without a tap")
        tap(driver, small[0] // 2, small[1] // 4)
        wait_for(driver, "a tap did not resume the game", query("paused"), 10, lambda v: v == 0)
        run_began = (time.monotonic(), driver.execute_script(query("frames")))
        level = wait_for(driver, "the level was not won", query("level"), 180, lambda v: is_number(v) and v >= 2)
        run_frames = driver.execute_script(query("frames")) - run_began[1]
        frame_ms = (time.monotonic() - run_began[0]) * 1000 / max(run_frames, 1)
        wait_for(driver, "the saves did not reach the browser's storage", "return Module.savesSynced();", 30)
        money = driver.execute_script(query("money"))
        if not is_number(money) or money <= 0:
            fail(f"the run earned no money ({money!r}), so the reload could not show that money is kept")

        driver.get(url)
        wait_for(driver, "the reloaded game did not start", query("level"), 120, is_number)
        reloaded = (driver.execute_script(query("level")), driver.execute_script(query("money")))
        if reloaded != (level, money):
            fail(f"the reload lost progress: level {level} and money {money} became level {reloaded[0]}"
                 f" and money {reloaded[1]}")

        # A garbled save file: the game starts afresh, and the file is kept aside, as on a desktop.
        driver.execute_script("FS.writeFile('/saves/save.db', 'not a database'); Module.persistSaves();")
        wait_for(driver, "the garbled save did not reach the browser's storage", "return Module.savesSynced();", 30)
        driver.get(url)
        wait_for(driver, "the game did not start on a garbled save", query("level"), 120, is_number)
        fresh = driver.execute_script(query("level"))
        kept = driver.execute_script("return FS.readdir('/saves').filter(n => n.startsWith('save.db.corrupt-'));")
        if fresh != 1 or not kept:
            fail(f"a garbled save gave level {fresh} and kept {kept!r} aside; expected level 1 and the file kept")

        print(f"web test: start screen drawn ({colours} colours, {shot}); a tap started the run and the sound,"
              f" {volleys:g} volleys fired; the hidden page paused the game and a tap resumed it; level {level:g} and money {money:g} survived a reload; a garbled save was set aside"
              f" ({kept[0]}) and the game started afresh")
        print(f"web test: module {sizes['runner-shooter.wasm'] / 1e6:.1f} MB, script"
              f" {sizes['runner-shooter.js'] / 1e6:.2f} MB, packed assets {sizes['runner-shooter.data'] / 1e6:.1f} MB,"
              f" {sum(sizes.values()) / 1e6:.1f} MB in all, {compressed / 1e6:.1f} MB gzip-compressed;"
              f" first frame {first_frame:.1f} s after loading began; {frame_ms:.0f} ms a frame during the run"
              " (software WebGL)")
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
