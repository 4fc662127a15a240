// The page side of Orbitrax: sizes the canvas, passes the browser's events to the program's
// functions, and carries out what the program asks: draw these commands, tick or wake me in so
// many milliseconds, copy this text, save the picture. Joined in front of the program's
// generated script; every decision is the program's, this only carries events in and pixels
// out.
if (typeof WebAssembly !== 'object') {
  throw new Error('Orbitrax needs WebAssembly');
}

Module.orbitrax = (function () {
  'use strict';
  const FontFamily = '"Orbitrax Sans", "DejaVu Sans", "Liberation Sans", sans-serif';
  const FontPixels = 11;
  const Font = FontPixels + 'px ' + FontFamily;
  // The program's key actions (TKeyAction).
  const ActionCopy = 1;
  const ActionFullScreen = 2;
  const ActionSave = 3;

  // The font at a multiple of its size, as the program's text-size opcode asks for it.
  function fontAt(scale) {
    return scale === 1 ? Font : (FontPixels * scale) + 'px ' + FontFamily;
  }

  let canvas = null;
  let ctx = null;        // what the replay draws on: the hidden canvas while it replays
  let screenCtx = null;  // the page's canvas
  // Every paint is drawn on a hidden canvas of the same size, unclipped, and copied from
  // there: the browser draws antialiased edges a shade differently under a clip, so a repaint
  // of a few rectangles clipped to them would not give the pixels of a whole repaint.
  let hidden = null;
  let hiddenCtx = null;
  let ratio = 1;
  let ascent = 10;
  let lineHeight = 13;
  let decoder = null;
  const colours = new Map();
  let tickTimer = 0;
  let wakeTimer = 0;
  let paintPending = false;
  let copyText = null;

  function css(colour) {
    let text = colours.get(colour);
    if (text === undefined) {
      const c = colour >>> 0;
      text = 'rgb(' + (c & 255) + ',' + ((c >>> 8) & 255) + ',' + ((c >>> 16) & 255) + ')';
      colours.set(colour, text);
    }
    return text;
  }

  // Fill and outline of the current path: -1 is no brush.
  function finish(pen, brush) {
    if (brush >= 0) {
      ctx.fillStyle = css(brush);
      ctx.fill();
    }
    ctx.strokeStyle = css(pen);
    ctx.stroke();
  }

  // One frame: the opcodes of webcanvas.h. Whole-pixel coordinates name the pixel's top-left
  // corner, so one-pixel lines run through pixel centres, half a pixel further.
  function replay(opsPtr, count, textPtr, textLength, whole) {
    const ops = HEAPF64.subarray(opsPtr >> 3, (opsPtr >> 3) + count);
    const bytes = HEAPU8.subarray(textPtr, textPtr + textLength);
    if (hidden.width !== canvas.width || hidden.height !== canvas.height) {
      hidden.width = canvas.width;
      hidden.height = canvas.height;
    }
    // A frame painted whole goes straight onto the page's canvas.
    ctx = whole ? screenCtx : hiddenCtx;
    // The rectangles being repainted, in pixels of the backing store: all of it when the frame
    // is painted whole, else those the frame names first.
    const areas = whole ? [[0, 0, canvas.width, canvas.height]] : [];
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    ctx.lineWidth = 1;
    ctx.font = Font;
    let textScale = 1;
    let textTop = ascent;  // the baseline below a line's top at the current size
    let i = 0;
    while (i < count) {
      switch (ops[i]) {
        case 1: {  // polyline
          const n = ops[i + 2];
          ctx.beginPath();
          ctx.moveTo(ops[i + 3] + 0.5, ops[i + 4] + 0.5);
          for (let k = 1; k < n; ++k) ctx.lineTo(ops[i + 3 + 2 * k] + 0.5, ops[i + 4 + 2 * k] + 0.5);
          ctx.strokeStyle = css(ops[i + 1]);
          ctx.stroke();
          i += 3 + 2 * n;
          break;
        }
        case 2: {  // rectangle
          const pen = ops[i + 1], brush = ops[i + 2];
          const x = ops[i + 3], y = ops[i + 4], w = ops[i + 5], h = ops[i + 6];
          if (brush >= 0) {
            // Only the parts within the rectangles: a rectangle's fill is exact however it is
            // cut, and the background fills the whole surface.
            ctx.fillStyle = css(brush);
            for (const area of areas) {
              const l = Math.max(x, area[0] / ratio), t = Math.max(y, area[1] / ratio);
              const r = Math.min(x + w, area[2] / ratio), b = Math.min(y + h, area[3] / ratio);
              if (r > l && b > t) ctx.fillRect(l, t, r - l, b - t);
            }
          }
          if (pen !== brush) {
            ctx.strokeStyle = css(pen);
            ctx.strokeRect(x + 0.5, y + 0.5, w - 1, h - 1);
          }
          i += 7;
          break;
        }
        case 3: {  // ellipse or wedge, counter-clockwise on the screen
          const cx = ops[i + 3], cy = ops[i + 4];
          const rx = Math.max(ops[i + 5] - 0.5, 0.5), ry = Math.max(ops[i + 6] - 0.5, 0.5);
          ctx.beginPath();
          if (ops[i + 7] !== 0) {
            ctx.ellipse(cx, cy, rx, ry, 0, 0, 2 * Math.PI);
          } else {
            const start = ops[i + 8] * Math.PI / 180, span = ops[i + 9] * Math.PI / 180;
            ctx.moveTo(cx, cy);
            ctx.ellipse(cx, cy, rx, ry, 0, -start, -(start + span), true);
            ctx.closePath();
          }
          finish(ops[i + 1], ops[i + 2]);
          i += 10;
          break;
        }
        case 4: {  // polygon
          const n = ops[i + 3];
          ctx.beginPath();
          ctx.moveTo(ops[i + 4], ops[i + 5]);
          for (let k = 1; k < n; ++k) ctx.lineTo(ops[i + 4 + 2 * k], ops[i + 5 + 2 * k]);
          ctx.closePath();
          finish(ops[i + 1], ops[i + 2]);
          i += 4 + 2 * n;
          break;
        }
        case 5: {  // text, top-left corner given
          const offset = ops[i + 4], length = ops[i + 5];
          ctx.fillStyle = css(ops[i + 1]);
          ctx.fillText(decoder.decode(bytes.subarray(offset, offset + length)), ops[i + 2],
                       ops[i + 3] + textTop);
          i += 6;
          break;
        }
        case 6:  // clip: one of the rectangles being repainted, widened to whole pixels of the
                 // backing store; what follows is drawn for all of them, unclipped
          areas.push([Math.floor(ops[i + 1] * ratio), Math.floor(ops[i + 2] * ratio),
                      Math.ceil((ops[i + 1] + ops[i + 3]) * ratio),
                      Math.ceil((ops[i + 2] + ops[i + 4]) * ratio)]);
          i += 5;
          break;
        case 7:  // unclip: the rectangles go onto the page's canvas
          show(areas);
          areas.length = 0;
          i += 1;
          break;
        case 8:  // text size
          textScale = ops[i + 1];
          ctx.font = fontAt(textScale);
          textTop = ascent * textScale;
          i += 2;
          break;
        default:
          i = count;  // never written by the program
      }
    }
    ctx = screenCtx;
  }

  // Copies rectangles, in pixels of the backing store, from the hidden canvas onto the page's;
  // all at once, after the drawing: copying takes a snapshot of the hidden canvas, which the
  // next stroke on it would have to copy whole.
  function show(areas) {
    screenCtx.save();
    screenCtx.setTransform(1, 0, 0, 1, 0, 0);
    screenCtx.imageSmoothingEnabled = false;
    for (const area of areas) {
      const w = area[2] - area[0], h = area[3] - area[1];
      if (w > 0 && h > 0) screenCtx.drawImage(hidden, area[0], area[1], w, h, area[0], area[1], w, h);
    }
    screenCtx.restore();
  }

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

  // Where a line of text puts ink, relative to its top-left corner, as the desktop measures
  // it: the advance box and the glyphs' ink, with room for antialiasing. Written as four
  // 32-bit integers at `out`: left, top, right, bottom.
  function measure(text, out, scale) {
    scale = scale || 1;
    ctx.font = fontAt(scale);
    const m = ctx.measureText(text);
    const top = ascent * scale;
    const height = Math.ceil(lineHeight * scale);
    const slack = 2;
    const inkLeft = -(m.actualBoundingBoxLeft || 0);
    const inkRight = m.actualBoundingBoxRight || 0;
    const inkTop = top - (m.actualBoundingBoxAscent || 0);
    const inkBottom = top + (m.actualBoundingBoxDescent || 0);
    const at = out >> 2;
    HEAP32[at] = Math.floor(Math.min(0, inkLeft)) - slack;
    HEAP32[at + 1] = Math.floor(Math.min(0, inkTop)) - slack;
    HEAP32[at + 2] = Math.ceil(Math.max(m.width, inkRight)) - 1 + slack;
    HEAP32[at + 3] = Math.ceil(Math.max(height, inkBottom)) - 1 + slack;
  }

  function fitCanvas() {
    ratio = window.devicePixelRatio || 1;
    const width = Math.max(canvas.clientWidth, 1);
    const height = Math.max(canvas.clientHeight, 1);
    // The backing store at the screen's density, so discs and letters are sharp.
    const backingWidth = Math.round(width * ratio);
    const backingHeight = Math.round(height * ratio);
    if (canvas.width !== backingWidth || canvas.height !== backingHeight) {
      canvas.width = backingWidth;
      canvas.height = backingHeight;
    }
    return [width, height];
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
    const held = modifiers(event);
    const action = Module._web_key(event.keyCode | 0, character, held);
    if (action === ActionCopy) return;  // the browser's own copy follows and takes the text
    // The browser's shortcuts (with Ctrl, Alt or Super; reload; developer tools) stay its
    // own; every other key is the program's, so F1 opens no help and Space scrolls nothing.
    const browsers = (held & 14) !== 0 || event.key === 'F5' || event.key === 'F12';
    if (action !== 0 || !browsers) event.preventDefault();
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
    const size = fitCanvas();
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
        if (part.type === 'decimal') return part.value.codePointAt(0);
      }
    } catch (e) {
      // An unknown language: the program's own default.
    }
    return 0;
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
    if (text === null) return;
    const bytes = new TextEncoder().encode(text);
    const at = Module._web_date_text(bytes.length);
    HEAPU8.set(bytes, at);
    Module._web_start_date();
  }

  // ?misto=: the place the sky view is seen from; the program answers a text that is no place.
  function startPlace() {
    const text = new URLSearchParams(window.location.search).get('misto');
    if (text === null) return;
    const bytes = new TextEncoder().encode(text);
    const at = Module._web_place_text(bytes.length);
    HEAPU8.set(bytes, at);
    Module._web_start_place();
  }

  function start(target) {
    canvas = target;
    ctx = screenCtx = canvas.getContext('2d', { alpha: false });
    hidden = document.createElement('canvas');
    hiddenCtx = hidden.getContext('2d', { alpha: false, willReadFrequently: true });
    decoder = new TextDecoder();
    ctx.font = Font;
    const metrics = ctx.measureText('ĚŠČŘŽÝÁÍÉ');
    if (typeof metrics.fontBoundingBoxAscent === 'number') {
      ascent = metrics.fontBoundingBoxAscent;
      lineHeight = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
    }
    const size = fitCanvas();
    const screen = screenSize();
    const seed = startSeed();
    Module._web_start(seed.seed, size[0], size[1], screen[0], screen[1], decimalSeparator(),
                      seed.refused ? 1 : 0);
    startDate();
    startPlace();
    listen();
  }

  return {
    start: start,
    // What the program asks of the page.
    replay: replay,
    requestPaint: requestPaint,
    // For tests: the paint the program asked for, made now instead of at the next frame.
    paintPending: paintNow,
    scheduleTick: scheduleTick,
    cancelTick: cancelTick,
    armWake: armWake,
    measure: measure,
    copyText: function (text) { copyText = text; },
    toggleFullScreen: toggleFullScreen,
    savePicture: savePicture,
    announce: function (text) { Module.orbitraxControls.announce(text); },
    openMenu: function (x, y) { Module.orbitraxControls.openMenu(x, y); },
    // The command table as it stands (web_commands), and one of its commands run by its id.
    commands: function () {
      return JSON.parse(Module.UTF8ToString(Module._web_commands()));
    },
    command: function (id) {
      return Module.ccall('web_command', 'number', ['string'], [String(id)]);
    },
    // Read-only: the program's state for tests.
    probe: function () {
      return JSON.parse(Module.UTF8ToString(Module._web_probe()));
    },
  };
})();

