// The page's controls: buttons over the canvas for the commands a finger needs most, a "⋯"
// button and a long press (or the program's right click, Menu key, Shift+F10) for a panel of
// every command, and a live region that hands each new message to screen readers. Which
// commands there are, their words, groups, signs and places, and whether they apply now, are
// the program's (web_commands, pagecommands.h); a control only runs its command.
Module.orbitraxControls = (function () {
  'use strict';
  const FadeMs = 4000;
  // The signs no font of the page has, drawn as shapes on a 24 x 24 grid.
  const Shapes = {
    '⏯': 'M2 5v14l9-7z M14 5h3v14h-3z M19.5 5h3v14h-3z',
    '⤢': 'M13 3h8v8l-3-3-10 10 3 3H3v-8l3 3L16 6z',
  };

  let canvas = null;
  let root = null;        // the controls
  let panel = null;       // the menu of every command, while open
  let live = null;        // the words for screen readers
  let touchMode = false;  // every control shown, not just "⋯"
  let finger = false;     // a finger has touched the page, or the screen is one to touch
  let table = null;       // the program's answer of web_commands, as it stood last
  let fadeTimer = 0;
  let refreshPending = false;
  let heard = '';         // a message that came before the live region was there
  const buttons = new Map();  // command id -> button

  function commands() {
    try {
      table = Module.orbitrax.commands();
    } catch (e) {
      // The program is not up yet: the table as it stood.
    }
    return table;
  }

  function text(name) {
    return table && table.texts[name] || '';
  }

  // The page's own commands (marked "page" in the table), carried out here.
  const PageCommands = {
    position: function () { Module.orbitraxPosition.locate(); },
  };

  function run(id) {
    const c = table && table.commands.find(function (c) { return c.id === id; });
    if (c && c.page && PageCommands[id]) PageCommands[id]();
    else Module.orbitrax.command(id);
    refresh();
    used();
  }

  function describe(element, label, key) {
    element.setAttribute('aria-label', label);
    element.title = key ? label + ' (' + key + ')' : label;
  }

  function sign(b, s) {
    const shape = Shapes[s];
    if (!shape) {
      b.textContent = s;
      return;
    }
    const ns = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(ns, 'svg');
    svg.setAttribute('viewBox', '0 0 24 24');
    svg.setAttribute('aria-hidden', 'true');
    svg.classList.add('znak');
    const path = document.createElementNS(ns, 'path');
    path.setAttribute('d', shape);
    path.setAttribute('fill', 'currentColor');
    svg.appendChild(path);
    b.appendChild(svg);
  }

  function button(s, label, onPress) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'ovladac';
    sign(b, s);
    describe(b, label, '');
    b.addEventListener('click', onPress);
    return b;
  }

  // Labels and enabled states as the program has them now ("Pokračovat" while paused, ...),
  // and the date input while the program's date entry is open.
  function refresh() {
    if (!commands()) return;
    for (const c of table.commands) {
      const b = buttons.get(c.id);
      if (!b) continue;
      describe(b, c.label, c.key);
      b.disabled = !c.enabled;
    }
    Module.orbitraxEntries.update(table, finger);
  }

  function build() {
    commands();
    root = document.createElement('div');
    root.id = 'ovladani';
    const places = {};
    for (const name of ['bottom', 'side', 'top']) {
      places[name] = document.createElement('div');
      places[name].className = 'skupina ' + name;
      root.appendChild(places[name]);
    }
    for (const c of table ? table.controls : []) {
      const b = button(c.sign, c.id, function () { run(c.id); });
      b.dataset.command = c.id;
      buttons.set(c.id, b);
      places[c.place].appendChild(b);
    }
    const more = button(text('more'), text('menu'), function () {
      if (panel) {
        closeMenu();
        return;
      }
      const box = more.getBoundingClientRect();
      openMenuAt(box.right, box.bottom + 8, true);
    });
    more.id = 'vice';
    more.setAttribute('aria-haspopup', 'true');
    places.top.appendChild(more);
    live = document.createElement('div');
    live.id = 'hlaseni';
    live.setAttribute('aria-live', 'polite');
    live.setAttribute('role', 'status');
    live.textContent = heard;
    document.body.appendChild(root);
    document.body.appendChild(live);
    refresh();
  }

  function item(c) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'polozka';
    b.dataset.command = c.id;
    const label = document.createElement('span');
    label.textContent = c.label;
    b.appendChild(label);
    if (c.key) {
      const key = document.createElement('kbd');
      key.textContent = c.key;
      b.appendChild(key);
    }
    describe(b, c.label, c.key);
    b.disabled = !c.enabled;
    // A switch (orbits, labels, ...) says whether it is on.
    if (typeof c.checked === 'boolean') {
      b.setAttribute('aria-pressed', String(c.checked));
      label.textContent = (c.checked ? text('check') + ' ' : '') + c.label;
    }
    b.addEventListener('click', function () {
      closeMenu();
      run(c.id);
    });
    return b;
  }

  // A group offered as one picker: ten bodies as ten rows would fill a phone.
  function picker(group, entries) {
    const select = document.createElement('select');
    select.className = 'polozka';
    describe(select, group.title, '');
    const none = document.createElement('option');
    none.textContent = text('pick');
    none.value = '';
    select.appendChild(none);
    for (const c of entries) {
      const o = document.createElement('option');
      o.value = c.id;
      o.textContent = c.key ? c.label + ' (' + c.key + ')' : c.label;
      o.disabled = !c.enabled;
      select.appendChild(o);
    }
    select.addEventListener('change', function () {
      const id = select.value;
      if (!id) return;
      closeMenu();
      run(id);
    });
    return select;
  }

  // The panel at a point of the page, kept within the window; `fromRight` hangs it from
  // the point's left (the "⋯" button at the right edge). The groups come in the program's
  // order: what can act now first.
  function openMenuAt(x, y, fromRight) {
    closeMenu();
    if (!commands()) return;
    panel = document.createElement('div');
    panel.id = 'nabidka';
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-label', text('menu'));
    for (const g of table.groups) {
      const entries = table.commands.filter(function (c) { return c.group === g.id; });
      if (entries.length === 0) continue;
      const section = document.createElement('div');
      section.className = 'oddil';
      section.dataset.group = g.id;
      if (g.picker) {
        section.appendChild(picker(g, entries));
      } else {
        if (g.title) {
          const h = document.createElement('div');
          h.className = 'nadpis';
          h.textContent = g.title;
          section.appendChild(h);
        }
        for (const c of entries) section.appendChild(item(c));
      }
      panel.appendChild(section);
    }
    panel.addEventListener('keydown', function (event) {
      if (event.key === 'Escape') {
        event.stopPropagation();
        closeMenu();
        canvas.focus();
      }
    });
    document.body.appendChild(panel);
    const w = panel.offsetWidth, h = panel.offsetHeight;
    const left = fromRight ? x - w : x;
    panel.style.left = Math.max(8, Math.min(left, window.innerWidth - w - 8)) + 'px';
    panel.style.top = Math.max(8, Math.min(y, window.innerHeight - h - 8)) + 'px';
    const first = panel.querySelector('button:not(:disabled), select');
    if (first) first.focus();
  }

  function closeMenu() {
    if (!panel) return;
    panel.remove();
    panel = null;
  }

  // In canvas coordinates, as the program gives them.
  function openMenu(x, y) {
    const box = canvas.getBoundingClientRect();
    openMenuAt(box.left + x, box.top + y, false);
  }

  // The canvas's edges under the controls, for the program's text to keep clear of.
  function reportInsets() {
    if (!touchMode) return;
    const box = canvas.getBoundingClientRect();
    let right = 0, bottom = 0;
    for (const place of root.children) {
      const r = place.getBoundingClientRect();
      if (place.classList.contains('bottom')) bottom = Math.max(bottom, box.bottom - r.top + 8);
      else right = Math.max(right, box.right - r.left + 8);
    }
    Module._web_touch(finger ? 1 : 0, Math.ceil(right), Math.ceil(bottom));
  }

  function running() {
    const pause = table && table.commands.find(function (c) { return 'running' in c; });
    return !!(pause && pause.running);
  }

  // Shown in full, then faded after a while without use if the motion runs; "⋯" stays.
  function used() {
    root.classList.remove('tlumene', 'skryte');
    clearTimeout(fadeTimer);
    fadeTimer = setTimeout(function () {
      commands();
      if (running() && !root.contains(document.activeElement) && !panel &&
          !Module.orbitraxEntries.open()) {
        root.classList.add('tlumene');
      }
    }, FadeMs);
  }

  // Every control shown: a finger touched the page (`byFinger`), or Tab came to them.
  function showAll(byFinger) {
    const wasFinger = finger;
    finger = finger || byFinger === true;
    if (!touchMode || finger !== wasFinger) {
      touchMode = true;
      root.classList.add('dotyk');
      reportInsets();
      refresh();
    }
    used();
  }

  // The page's key handler leaves these keys to the browser: Tab moves between the controls,
  // Enter, Space and the arrows act on the one that has the focus, and the date input takes
  // what it is typed.
  function ownsKey(event) {
    if (event.key === 'Tab') {
      showAll(false);
      return true;
    }
    const target = event.target;
    if (Module.orbitraxEntries.contains(target)) return true;
    const inside = target && target !== document.body && target !== canvas &&
                   ((root && root.contains(target)) || (panel && panel.contains(target)));
    if (!inside) return false;
    return ['Enter', ' ', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home',
            'End'].indexOf(event.key) >= 0;
  }

  // Every new message; a drag posts one a move, so the labels follow once per frame at most.
  function announce(words) {
    if (!live) {
      heard = words;
      return;
    }
    live.textContent = words;
    if (refreshPending) return;
    refreshPending = true;
    requestAnimationFrame(function () {
      refreshPending = false;
      refresh();
    });
  }

  function attach(target) {
    canvas = target;
    canvas.tabIndex = -1;
    Module.orbitraxEntries.attach(text, function () {
      refresh();
      used();
    });
    build();
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showAll(true);
    root.addEventListener('focusin', used);
    root.addEventListener('pointerdown', used);
    // A press anywhere else closes the menu, as menus do.
    document.addEventListener('pointerdown', function (event) {
      if (panel && !panel.contains(event.target) && event.target.id !== 'vice') closeMenu();
    }, true);
    document.addEventListener('fullscreenchange', function () {
      if (document.fullscreenElement) {
        clearTimeout(fadeTimer);
        root.classList.add('skryte');
      } else {
        used();
      }
    });
    window.addEventListener('resize', reportInsets);
  }

  return {
    attach: attach,
    touched: function () { showAll(true); },
    ownsKey: ownsKey,
    openMenu: openMenu,
    announce: announce,
  };
})();
