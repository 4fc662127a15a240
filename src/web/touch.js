// Fingers on the canvas, as the program's mouse: one finger drags as the left button, a tap
// is the click, two taps are the double click, a pinch is the wheel and two fingers moving
// together drag as the right button; a long press opens the menu. Only the mapping is here:
// what a drag, a click or a notch does is the program's (touch.h draws the states).
Module.orbitraxTouch = (function () {
  'use strict';
  const DragSlop = 8;            // px a finger moves before a press becomes a drag
  // The second tap within the program's double-click interval ...
  const DoubleTapSlop = 20;      // ... and this near the first
  const LongPressMs = 600;
  const PinchStep = 0.02;        // notches; smaller changes wait for the next move
  const Left = 0, Right = 2;

  let canvas = null;
  let onFirstTouch = null;
  const fingers = new Map();     // pointerId -> {x, y}
  // idle, pressed (one finger, not moved yet), dragging, pinching, lifting (after a pinch or
  // a long press, until every finger is up)
  let mode = 'idle';
  let start = null;              // where the one finger went down
  let current = null;            // and where it is now
  let longPress = 0;
  let lastTap = null;            // {time, x, y} of a tap that may become a double tap
  let pinch = null;              // the pair's baseline

  function position(event) {
    const box = canvas.getBoundingClientRect();
    return { x: event.clientX - box.left, y: event.clientY - box.top };
  }

  function distance(a, b) { return Math.hypot(a.x - b.x, a.y - b.y); }

  function pair() {
    const it = fingers.values();
    return [it.next().value, it.next().value];
  }

  function cancelLongPress() {
    clearTimeout(longPress);
    longPress = 0;
  }

  function startPinch() {
    const [a, b] = pair();
    pinch = {
      distance: distance(a, b),
      applied: 0,
      total: 0,
      mid: { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 },
      at: null,  // the pair's middle now
      panning: false,
    };
    pinch.at = pinch.mid;
  }

  function endPinch() {
    if (!pinch) return;
    // What the last moves left below a step, so the scale ends at the fingers' ratio.
    if (pinch.total !== pinch.applied) Module._web_wheel(pinch.total - pinch.applied);
    if (pinch.panning) Module._web_mouse_up(Right, pinch.at.x, pinch.at.y);
    pinch = null;
  }

  function movePinch() {
    const [a, b] = pair();
    const mid = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 };
    pinch.at = mid;
    // Both fingers together: the right drag, started only once the pair has moved, so a
    // pinch in place is no right click (which opens the menu).
    if (!pinch.panning && distance(mid, pinch.mid) > DragSlop) {
      pinch.panning = true;
      Module._web_mouse_down(Right, pinch.mid.x, pinch.mid.y, 1);
    }
    if (pinch.panning) Module._web_mouse_move(mid.x, mid.y);
    pinch.total = Module._web_pinch_notches(pinch.distance, distance(a, b));
    if (Math.abs(pinch.total - pinch.applied) >= PinchStep) {
      Module._web_wheel(pinch.total - pinch.applied);
      pinch.applied = pinch.total;
    }
  }

  function tap(at) {
    const now = performance.now();
    if (lastTap && now - lastTap.time <= Module._web_double_tap_ms() &&
        distance(at, lastTap) <= DoubleTapSlop) {
      // The second press of a double click, as the desktop reports it.
      Module._web_mouse_down(Left, at.x, at.y, 2);
      Module._web_mouse_up(Left, at.x, at.y);
      lastTap = null;
      return;
    }
    Module._web_mouse_down(Left, at.x, at.y, 1);
    Module._web_mouse_up(Left, at.x, at.y);
    lastTap = { time: now, x: at.x, y: at.y };
  }

  function down(event) {
    if (event.pointerType === 'mouse') return;
    // No mouse events made up from the touch, no callout, no selection.
    event.preventDefault();
    if (onFirstTouch) onFirstTouch();
    const at = position(event);
    fingers.set(event.pointerId, at);
    if (fingers.size === 1 && mode === 'idle') {
      mode = 'pressed';
      start = at;
      current = at;
      longPress = setTimeout(function () {
        longPress = 0;
        if (mode !== 'pressed') return;
        mode = 'lifting';
        lastTap = null;
        Module.orbitrax.openMenu(start.x, start.y);
      }, LongPressMs);
      return;
    }
    if (fingers.size === 2) {
      // A second finger ends the drag; the pinch measures from here.
      cancelLongPress();
      if (mode === 'dragging') Module._web_mouse_up(Left, current.x, current.y);
      lastTap = null;
      mode = 'pinching';
      startPinch();
    }
  }

  function move(event) {
    if (!fingers.has(event.pointerId)) return;
    const at = position(event);
    fingers.set(event.pointerId, at);
    if (fingers.size === 1) current = at;
    switch (mode) {
      case 'pressed':
        if (distance(at, start) <= DragSlop) return;
        cancelLongPress();
        mode = 'dragging';
        lastTap = null;
        Module._web_mouse_down(Left, start.x, start.y, 1);
        Module._web_mouse_move(at.x, at.y);
        return;
      case 'dragging':
        Module._web_mouse_move(at.x, at.y);
        return;
      case 'pinching':
        if (fingers.size >= 2) movePinch();
        return;
      default:
        return;
    }
  }

  function up(event, cancelled) {
    if (!fingers.has(event.pointerId)) return;
    const at = position(event);
    const wasPair = fingers.size >= 2 && Array.from(fingers.keys()).indexOf(event.pointerId) < 2;
    fingers.delete(event.pointerId);
    switch (mode) {
      case 'pressed':
        cancelLongPress();
        if (!cancelled) tap(at);
        break;
      case 'dragging':
        Module._web_mouse_up(Left, at.x, at.y);
        break;
      case 'pinching':
        if (!wasPair) break;
        endPinch();
        // One of the pair lifted: a third finger makes a new pair, else nothing moves
        // until every finger is up.
        if (fingers.size >= 2) {
          startPinch();
          return;
        }
        mode = 'lifting';
        break;
      default:
        break;
    }
    if (fingers.size === 0) {
      mode = 'idle';
      cancelLongPress();
    } else if (mode !== 'pinching') {
      mode = 'lifting';
    }
  }

  // A finger that lands on a control (the "+" of the right column, ...) while another is on
  // the picture belongs to the gesture, not to the control: a pinch may start anywhere.
  function adopt(event) {
    if (event.pointerType === 'mouse' || event.target === canvas || fingers.size === 0) return;
    event.stopPropagation();
    if (canvas.setPointerCapture) {
      try {
        canvas.setPointerCapture(event.pointerId);
      } catch (e) {
        // The pointer is gone already: its up follows on the canvas or not at all.
      }
    }
    down(event);
  }

  // The touch that an adopted finger began: no click, no press of the control.
  function adoptTouch(event) {
    if (event.target !== canvas && fingers.size >= 2) event.preventDefault();
  }

  // The canvas, and any finger of a gesture begun there; `firstTouch` is told at every touch
  // (the controls show themselves).
  function attach(target, firstTouch) {
    canvas = target;
    onFirstTouch = firstTouch;
    canvas.addEventListener('pointerdown', down);
    canvas.addEventListener('pointermove', move);
    canvas.addEventListener('pointerup', function (event) { up(event, false); });
    canvas.addEventListener('pointercancel', function (event) { up(event, true); });
    // Touch events too may carry the browser's own gestures (scrolling, zooming the page).
    const stop = function (event) { event.preventDefault(); };
    canvas.addEventListener('touchstart', stop, { passive: false });
    canvas.addEventListener('touchmove', stop, { passive: false });
    document.addEventListener('pointerdown', adopt, true);
    document.addEventListener('touchstart', adoptTouch, { capture: true, passive: false });
  }

  return { attach: attach };
})();
