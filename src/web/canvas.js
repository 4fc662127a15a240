// The page's picture: the program's drawing commands of a frame (webcanvas.h) replayed onto the
// HTML canvas, and its text measured in the page's font. Joined in front of the program's
// generated script; what is drawn, and where, is the program's.
Module.orbitraxCanvas = (function () {
  'use strict';
  const FontFamily = '"Orbitrax Sans", "DejaVu Sans", "Liberation Sans", sans-serif';
  const FontPixels = 11;
  const Font = FontPixels + 'px ' + FontFamily;
  // The opcodes of TWebCommands::TOp (webcanvas.h).
  const OpPolyline = 1;   // pen, n, then n points
  const OpRect = 2;       // pen, brush (-1: none), x, y, w, h
  const OpOval = 3;       // pen, brush, cx, cy, rx, ry, full, start, span
  const OpPolygon = 4;    // pen, brush, n, then n points
  const OpText = 5;       // colour, x, top, offset and length in the text
  const OpClip = 6;       // x, y, w, h
  const OpUnclip = 7;
  const OpTextScale = 8;  // scale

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
  const colours = new Map();

  // The font at a multiple of its size, as the program's text-size opcode asks for it.
  function fontAt(scale) {
    return scale === 1 ? Font : (FontPixels * scale) + 'px ' + FontFamily;
  }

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

  // One frame. Whole-pixel coordinates name the pixel's top-left corner, so one-pixel lines
  // run through pixel centres, half a pixel further.
  function replay(opsPtr, count, textPtr, whole) {
    const ops = HEAPF64.subarray(opsPtr >> 3, (opsPtr >> 3) + count);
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
    let textTop = ascent;  // the baseline below a line's top at the current size
    let i = 0;
    while (i < count) {
      switch (ops[i]) {
        case OpPolyline: {
          const n = ops[i + 2];
          ctx.beginPath();
          ctx.moveTo(ops[i + 3] + 0.5, ops[i + 4] + 0.5);
          for (let k = 1; k < n; ++k) ctx.lineTo(ops[i + 3 + 2 * k] + 0.5, ops[i + 4 + 2 * k] + 0.5);
          ctx.strokeStyle = css(ops[i + 1]);
          ctx.stroke();
          i += 3 + 2 * n;
          break;
        }
        case OpRect: {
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
        case OpOval: {  // an ellipse or a wedge, counter-clockwise on the screen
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
        case OpPolygon: {
          const n = ops[i + 3];
          ctx.beginPath();
          ctx.moveTo(ops[i + 4], ops[i + 5]);
          for (let k = 1; k < n; ++k) ctx.lineTo(ops[i + 4 + 2 * k], ops[i + 5 + 2 * k]);
          ctx.closePath();
          finish(ops[i + 1], ops[i + 2]);
          i += 4 + 2 * n;
          break;
        }
        case OpText:  // the top-left corner given
          ctx.fillStyle = css(ops[i + 1]);
          ctx.fillText(UTF8ToString(textPtr + ops[i + 4], ops[i + 5]), ops[i + 2],
                       ops[i + 3] + textTop);
          i += 6;
          break;
        case OpClip:  // one of the rectangles being repainted, widened to whole pixels of the
                      // backing store; what follows is drawn for all of them, unclipped
          areas.push([Math.floor(ops[i + 1] * ratio), Math.floor(ops[i + 2] * ratio),
                      Math.ceil((ops[i + 1] + ops[i + 3]) * ratio),
                      Math.ceil((ops[i + 2] + ops[i + 4]) * ratio)]);
          i += 5;
          break;
        case OpUnclip:  // the rectangles go onto the page's canvas
          show(areas);
          areas.length = 0;
          i += 1;
          break;
        case OpTextScale:
          ctx.font = fontAt(ops[i + 1]);
          textTop = ascent * ops[i + 1];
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

  // Where a line of text puts ink, relative to its top-left corner, as the desktop measures
  // it: the advance box and the glyphs' ink, with room for antialiasing. Written as four
  // 32-bit integers at `out`: left, top, right, bottom.
  function measure(textPtr, length, scale, out) {
    ctx.font = fontAt(scale);
    const m = ctx.measureText(UTF8ToString(textPtr, length));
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

  // The canvas's size in CSS pixels, its backing store at the screen's density so discs and
  // letters are sharp.
  function fit() {
    ratio = window.devicePixelRatio || 1;
    const width = Math.max(canvas.clientWidth, 1);
    const height = Math.max(canvas.clientHeight, 1);
    const backingWidth = Math.round(width * ratio);
    const backingHeight = Math.round(height * ratio);
    if (canvas.width !== backingWidth || canvas.height !== backingHeight) {
      canvas.width = backingWidth;
      canvas.height = backingHeight;
    }
    return [width, height];
  }

  function attach(target) {
    canvas = target;
    ctx = screenCtx = canvas.getContext('2d', { alpha: false });
    hidden = document.createElement('canvas');
    // Made as the page's canvas is, so the browser rasterises both alike (a canvas read back
    // often would be kept in memory and drawn by other code than an accelerated one).
    hiddenCtx = hidden.getContext('2d', { alpha: false });
    ctx.font = Font;
    const metrics = ctx.measureText('ĚŠČŘŽÝÁÍÉ');
    if (typeof metrics.fontBoundingBoxAscent === 'number') {
      ascent = metrics.fontBoundingBoxAscent;
      lineHeight = Math.ceil(metrics.fontBoundingBoxAscent + metrics.fontBoundingBoxDescent);
    }
  }

  return { attach: attach, fit: fit, replay: replay, measure: measure };
})();
