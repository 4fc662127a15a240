// The page side of Orbitrax: starts the program, passes the browser's events to the program's
// functions, and carries out what the program asks: paint, tick or wake me in so many
// milliseconds, copy this text, save the picture (the drawing itself is canvas.js's). Joined in
// front of the program's generated script; every decision is the program's, this only carries
// events in and requests out.
if (typeof WebAssembly !== 'object') {
  throw new Error('Orbitrax needs WebAssembly');
}

Module.orbitrax = (function () {
  'use strict';
  let canvas = null;
  let tickTimer = 0;
  let wakeTimer = 0;
  let paintPending = false;
  let copyText = null;

  // The paint the program asked for, once: a paint asked for no damage repaints everything.
  function paintNow() {
    if (!paintPending) return;
    paintPending = false;
    Module._web_paint();
  }

  function requestPaint() {
    if (paintPending) return;
    paintPending = true;
    requestAnimationFrame(paintNow);
  }

  function scheduleTick(ms) {
    clearTimeout(tickTimer);
    tickTimer = setTimeout(Module._web_tick, ms);
  }

  function cancelTick() {
    clearTimeout(tickTimer);
  }

  function armWake(ms) {
    clearTimeout(wakeTimer);
    if (ms >= 0) wakeTimer = setTimeout(Module._web_wake, Math.min(ms, 0x7fffffff));
  }

  function screenSize() {
    return [window.screen.width | 0, window.screen.height | 0];
  }

  function position(event) {
    const box = canvas.getBoundingClientRect();
    return [event.clientX - box.left, event.clientY - box.top];
  }

  // Notches of the wheel, up positive, whatever unit the browser reports: 120 units of the
  // legacy wheelDelta are a notch, as on the desktop; else 100 pixels, 3 lines or a page.
  function notches(event) {
    if (typeof event.wheelDeltaY === 'number' && event.wheelDeltaY !== 0) return event.wheelDeltaY / 120;
    switch (event.deltaMode) {
      case 1: return -event.deltaY / 3;
      case 2: return -event.deltaY;
      default: return -event.deltaY / 100;
    }
  }

  function modifiers(event) {
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
           (event.metaKey ? 8 : 0);
  }

  function savePicture(name) {
    canvas.toBlob(function (blob) {
      if (!blob) {
        Module._web_picture_failed();
        return;
      }
      const link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = name;
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
      Module._web_picture_saved();
    }, 'image/png');
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      if (document.exitFullscreen) document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(function () {});
    }
  }

  function onKeyDown(event) {
    if (event.isComposing) return;
    // Tab, and Enter or Space on a focused control, are the controls' (controls.js).
    if (Module.orbitraxControls && Module.orbitraxControls.ownsKey(event)) return;
    const chars = Array.from(event.key);
    const character = chars.length === 1 ? event.key.codePointAt(0) : 0;
    // A key the program used is not the browser's too: F1 opens no help, Space scrolls nothing,
    // Ctrl+plus sizes the program's text and zooms no page. The keys the program has no use
    // for (Ctrl+L, F5, F12, ...) stay the browser's.
    if (Module._web_key(event.keyCode | 0, character, modifiers(event)) !== 0) {
      event.preventDefault();
    }
  }

  // The text the program hands over goes to the clipboard through the browser's own copy,
  // which a key or a control has the right to start.
  function copy(text) {
    copyText = text;
    document.execCommand('copy');
  }

  function onCopy(event) {
    if (copyText === null) return;
    if (copyText !== '') {
      event.clipboardData.setData('text/plain', copyText);
      event.preventDefault();
    }
    copyText = null;
  }

  function listen() {
    window.addEventListener('keydown', onKeyDown);
    document.addEventListener('copy', onCopy);
    canvas.addEventListener('mousedown', function (event) {
      if (event.button > 2) return;
      // No text selection, and no autoscroll from the middle button.
      event.preventDefault();
      const p = position(event);
      Module._web_mouse_down(event.button, p[0], p[1], event.detail);
    });
    // On the window, so a drag goes on outside the canvas until the button is released.
    window.addEventListener('mousemove', function (event) {
      const p = position(event);
      Module._web_mouse_move(p[0], p[1]);
    });
    window.addEventListener('mouseup', function (event) {
      if (event.button > 2) return;
      const p = position(event);
      Module._web_mouse_up(event.button, p[0], p[1]);
    });
    canvas.addEventListener('pointerdown', function (event) {
      if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
    });
    canvas.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    canvas.addEventListener('auxclick', function (event) { event.preventDefault(); });
    canvas.addEventListener('wheel', function (event) {
      event.preventDefault();
      Module._web_wheel(notches(event));
    }, { passive: false });
    window.addEventListener('resize', resized);
    watchPixelRatio();
    Module.orbitraxControls.attach(canvas);
    Module.orbitraxTouch.attach(canvas, Module.orbitraxControls.touched);
  }

  function resized() {
    const size = Module.orbitraxCanvas.fit();
    const screen = screenSize();
    Module._web_resize(size[0], size[1], screen[0], screen[1]);
  }

  // The window moved to a screen of another density (no resize comes with that).
  function watchPixelRatio() {
    const query = window.matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    const changed = function () {
      query.removeEventListener('change', changed);
      resized();
      watchPixelRatio();
    };
    query.addEventListener('change', changed);
  }

  function decimalSeparator() {
    try {
      const parts = new Intl.NumberFormat(navigator.language).formatToParts(1.5);
      for (const part of parts) {
        if (part.type === 'decimal') return part.value;
      }
    } catch (e) {
      // An unknown language: the program's own default.
    }
    return '';
  }

  // The seed the address asks for (?seed=, a whole number below 2^32), or a random one;
  // `refused` when the address asks for one that is none.
  function startSeed() {
    const fromUrl = new URLSearchParams(window.location.search).get('seed');
    if (fromUrl !== null && /^[0-9]{1,10}$/.test(fromUrl) && Number(fromUrl) <= 0xffffffff) {
      return { seed: Number(fromUrl), refused: false };
    }
    const words = new Uint32Array(1);
    window.crypto.getRandomValues(words);
    return { seed: words[0], refused: fromUrl !== null };
  }

  // ?datum=: the date mode at that moment, from the first frame on; the program answers a text
  // that is no date itself.
  function startDate() {
    const text = new URLSearchParams(window.location.search).get('datum');
    if (text !== null) Module.ccall('web_start_date', 'number', ['string'], [text]);
  }

  // A place's text as UTF-8 where the program reads it.
  function placeText(text) {
    const bytes = new TextEncoder().encode(text);
    const at = Module._web_place_text(bytes.length);
    HEAPU8.set(bytes, at);
  }

  // ?misto=: the place the sky view is seen from; the program answers a text that is no place.
  function startPlace() {
    const text = new URLSearchParams(window.location.search).get('misto');
    if (text === null) return;
    placeText(text);
    Module._web_start_place();
  }

  // The browser's languages in the user's order, and the address's ?jazyk=: the program
  // chooses among them.
  function languages() {
    const list = navigator.languages && navigator.languages.length ? navigator.languages
                                                                     : [navigator.language || ''];
    return Array.from(list).join(',');
  }

  function askedLanguage() {
    return new URLSearchParams(window.location.search).get('jazyk') || '';
  }

  function start(target) {
    canvas = target;
    Module.orbitraxCanvas.attach(canvas);
    const size = Module.orbitraxCanvas.fit();
    const screen = screenSize();
    const seed = startSeed();
    const kept = Module.orbitraxChoices.kept();
    Module.ccall('web_start', null,
                 ['number', 'number', 'number', 'number', 'number', 'string', 'number', 'string',
                  'string', 'string', 'number'],
                 [seed.seed, size[0], size[1], screen[0], screen[1], decimalSeparator(),
                  seed.refused ? 1 : 0, languages(), askedLanguage(), kept.text,
                  kept.fromDefaults ? 1 : 0]);
    startDate();
    startPlace();
    listen();
  }

  // The program's JSON answers: the command table (pagecommands.h) and the probe.
  function json(name) {
    return JSON.parse(Module.ccall(name, 'string', [], []));
  }

  return {
    start: start,
    // What the program asks of the page.
    requestPaint: requestPaint,
    // For tests: the paint the program asked for, made now instead of at the next frame.
    paintPending: paintNow,
    scheduleTick: scheduleTick,
    cancelTick: cancelTick,
    armWake: armWake,
    copyText: copy,
    toggleFullScreen: toggleFullScreen,
    savePicture: savePicture,
    announce: function (text) { Module.orbitraxControls.announce(text); },
    openMenu: function (x, y) { Module.orbitraxControls.openMenu(x, y); },
    // The command table as the page's controls show it, and one of its commands run by its
    // id; the text of the date or the place input entered.
    commands: function () { return json('web_commands'); },
    command: function (id) { Module.ccall('web_command', null, ['string'], [String(id)]); },
    enterDate: function (text) { Module.ccall('web_date_entry', null, ['string'], [String(text)]); },
    enterPlace: function (text) {
      placeText(String(text));
      Module._web_place_entry();
    },
    // Read-only: the program's state for tests.
    probe: function () { return json('web_probe'); },
  };
})();
