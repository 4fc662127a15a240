// The page's controls: buttons over the canvas for the commands a finger needs most, a "⋯"
// button and a long press (or the program's right click, Menu key, Shift+F10) for a panel of
// every command, and a live region that hands each new message to screen readers. What the
// commands are, what they are called and whether they apply now is the program's command
// table (web_commands); a control only runs its command (web_command).
Module.orbitraxControls = (function () {
  'use strict';
  const FadeMs = 4000;
  // The program's key actions (TKeyAction) that need the page.
  const ActionCopy = 1;
  // The panel's groups, in the table's order, with their headings.
  const Groups = [
    ['centre', 'Do středu'], ['facts', 'Údaje'], ['motion', 'Pohyb'], ['view', 'Zobrazení'],
    ['time', 'Čas'], ['other', ''],
  ];
  // The controls over the canvas: the command, its sign, its place. The label is the
  // table's; the one given here only stands in until the table answers.
  const Controls = [
    { id: 'pause', sign: '⏯', place: 'dole', label: 'Pozastavit a spustit' },
    { id: 'slower', sign: '«', place: 'dole', label: 'Pomaleji' },
    { id: 'faster', sign: '»', place: 'dole', label: 'Rychleji' },
    { id: 'zoom-in', sign: '+', place: 'bok', label: 'Přiblížit' },
    { id: 'zoom-out', sign: '−', place: 'bok', label: 'Oddálit' },
    { id: 'fit', sign: '⤢', place: 'bok', label: 'Vše v záběru' },
    { id: 'help', sign: '?', place: 'nahore', label: 'Nápověda' },
  ];
  const MenuLabel = 'Všechny příkazy';

  let canvas = null;
  let root = null;        // the controls
  let panel = null;       // the menu of every command, while open
  let live = null;        // the words for screen readers
  let touchMode = false;  // every control shown, not just "⋯"
  let fadeTimer = 0;
  let refreshPending = false;
  let heard = '';         // a message that came before the live region was there
  const buttons = new Map();  // command id -> button

  function commands() {
    if (typeof Module._web_commands !== 'function') return [];
    try {
      return JSON.parse(Module.UTF8ToString(Module._web_commands()));
    } catch (e) {
      return [];
    }
  }

  function run(id) {
    if (typeof Module._web_command !== 'function') return;
    const action = Module.ccall('web_command', 'number', ['string'], [id]);
    // A copy needs the browser's own copy, which takes the text the program handed over.
    if (action === ActionCopy) document.execCommand('copy');
    refresh();
    used();
  }

  function describe(element, label, key) {
    const text = key ? label + ' (' + key + ')' : label;
    element.setAttribute('aria-label', label);
    element.title = text;
  }

  function button(sign, label, onPress) {
    const b = document.createElement('button');
    b.type = 'button';
    b.className = 'ovladac';
    b.textContent = sign;
    describe(b, label, '');
    b.addEventListener('click', onPress);
    return b;
  }

  // Labels and enabled states as the program has them now ("Pokračovat" while paused, ...).
  function refresh() {
    for (const c of commands()) {
      const b = buttons.get(c.id);
      if (!b) continue;
      describe(b, c.label, c.key);
      b.disabled = !c.enabled;
    }
  }

  function build() {
    root = document.createElement('div');
    root.id = 'ovladani';
    const places = {};
    for (const name of ['dole', 'bok', 'nahore']) {
      places[name] = document.createElement('div');
      places[name].className = 'skupina ' + name;
      root.appendChild(places[name]);
    }
    for (const c of Controls) {
      const b = button(c.sign, c.label, function () { run(c.id); });
      b.dataset.command = c.id;
      buttons.set(c.id, b);
      places[c.place].appendChild(b);
    }
    const more = button('⋯', MenuLabel, function () {
      if (panel) {
        closeMenu();
        return;
      }
      const box = more.getBoundingClientRect();
      openMenuAt(box.right, box.bottom + 8, true);
    });
    more.id = 'vice';
    more.setAttribute('aria-haspopup', 'true');
    places.nahore.appendChild(more);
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
      label.textContent = (c.checked ? '✓ ' : '') + c.label;
    }
    b.addEventListener('click', function () {
      closeMenu();
      run(c.id);
    });
    return b;
  }

  // Every body to follow, as one picker: a list of ten buttons would fill a phone.
  function picker(entries) {
    const select = document.createElement('select');
    select.className = 'polozka';
    describe(select, 'Do středu', '');
    const none = document.createElement('option');
    none.textContent = 'Do středu …';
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
  // the point's left (the "⋯" button at the right edge).
  function openMenuAt(x, y, fromRight) {
    closeMenu();
    const all = commands();
    panel = document.createElement('div');
    panel.id = 'nabidka';
    panel.setAttribute('role', 'dialog');
    panel.setAttribute('aria-label', MenuLabel);
    for (const g of Groups) {
      const group = g[0], heading = g[1];
      const entries = all.filter(function (c) { return c.group === group; });
      if (entries.length === 0) continue;
      const section = document.createElement('div');
      section.className = 'oddil';
      if (heading && group !== 'centre') {
        const h = document.createElement('div');
        h.className = 'nadpis';
        h.textContent = heading;
        section.appendChild(h);
      }
      if (group === 'centre') {
        section.appendChild(picker(entries));
      } else {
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
      if (place.classList.contains('dole')) bottom = Math.max(bottom, box.bottom - r.top + 8);
      else right = Math.max(right, box.right - r.left + 8);
    }
    Module._web_touch(1, Math.ceil(right), Math.ceil(bottom));
  }

  // Shown in full, then faded after a while without use if the motion runs; "⋯" stays.
  function used() {
    root.classList.remove('tlumene', 'skryte');
    clearTimeout(fadeTimer);
    fadeTimer = setTimeout(function () {
      const probe = Module.orbitrax.probe();
      if (probe && probe.running && !root.contains(document.activeElement) && !panel) {
        root.classList.add('tlumene');
      }
    }, FadeMs);
  }

  function showAll() {
    if (!touchMode) {
      touchMode = true;
      root.classList.add('dotyk');
      reportInsets();
    }
    used();
  }

  // The page's key handler leaves these keys to the browser: Tab moves between the controls,
  // and Enter, Space and the arrows act on the one that has the focus.
  function ownsKey(event) {
    if (event.key === 'Tab') {
      showAll();
      return true;
    }
    const target = event.target;
    const inside = target && target !== document.body && target !== canvas &&
                   ((root && root.contains(target)) || (panel && panel.contains(target)));
    if (!inside) return false;
    return ['Enter', ' ', 'Escape', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Home',
            'End'].indexOf(event.key) >= 0;
  }

  // Every new message; a drag posts one a move, so the labels follow once per frame at most.
  function announce(text) {
    if (!live) {
      heard = text;
      return;
    }
    live.textContent = text;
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
    build();
    if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showAll();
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
    touched: showAll,
    ownsKey: ownsKey,
    openMenu: openMenu,
    announce: announce,
  };
})();
