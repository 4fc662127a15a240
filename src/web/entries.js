// The entries under a finger: while the program's date entry ("d", "Zadat datum…") or place
// entry ("g", "Zadat místo…") is open, a touch screen, which has no keys to type with, gets a
// real input (for the date the platform's date and time pickers) with a confirm and a cancel
// button; the place's also offers "Moje poloha". The input's text goes to the program's entry
// as typed text (web_date_entry, web_place_entry): what a date or a place is, and what a
// refused one is told, are the program's. The panel and the controls stay usable while one is
// open.
Module.orbitraxEntries = (function () {
  'use strict';
  let words = null;   // the program's words by name
  let changed = null; // after the program acted

  function make(tag, className, label) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (label !== undefined) e.textContent = label;
    return e;
  }

  function button(id, label, onPress) {
    const b = make('button', 'ovladac', label);
    b.type = 'button';
    b.id = id;
    b.addEventListener('click', function () {
      onPress();
      changed();
    });
    return b;
  }

  // One entry: `id` names its box and, with a suffix, its parts ("datum-vstup" …); `state` is
  // its part of the program's table, `command` the command that opens and closes it.
  function entry(spec) {
    let box = null;
    let input = null;
    let shown = false;

    function build() {
      box = make('div', 'vstup');
      box.id = spec.id;
      box.setAttribute('role', 'dialog');
      box.setAttribute('aria-label', words(spec.word));
      const label = make('label', '', words(spec.word));
      input = make('input', '');
      input.type = spec.type;
      input.id = spec.id + '-vstup';
      input.autocomplete = 'off';
      label.htmlFor = input.id;
      const confirm = button(spec.id + '-potvrdit', words('confirm'), function () {
        spec.enter(input.value);
      });
      const cancel = button(spec.id + '-zrusit', words('cancel'), function () {
        Module.orbitrax.command(spec.command);  // closes the open entry
      });
      input.addEventListener('keydown', function (event) {
        if (event.key === 'Enter') confirm.click();
        else if (event.key === 'Escape') cancel.click();
      });
      box.append(label, input, confirm, cancel);
      for (const extra of spec.extras || []) {
        box.append(button(spec.id + '-' + extra.id, words(extra.word), extra.press));
      }
    }

    function update(table, touch) {
      const open = !!(touch && table && table[spec.state] && table[spec.state].open);
      if (open === shown) return;
      shown = open;
      if (!open) {
        if (box) box.remove();
        return;
      }
      if (!box) build();
      input.value = '';
      document.body.appendChild(box);
      input.focus();
    }

    return {
      update: update,
      open: function () { return shown; },
      contains: function (target) { return !!(shown && target && box.contains(target)); },
    };
  }

  const entries = [
    entry({ id: 'datum', word: 'date', type: 'datetime-local', state: 'dateEntry',
            command: 'date-entry', enter: function (text) { Module.orbitrax.enterDate(text); } }),
    entry({ id: 'misto', word: 'place', type: 'text', state: 'placeEntry',
            command: 'place-entry', enter: function (text) { Module.orbitrax.enterPlace(text); },
            extras: [{ id: 'poloha', word: 'position',
                       press: function () { Module.orbitraxPosition.locate(); } }] }),
  ];

  // The program's table as it stands, and whether the page is one to touch.
  function update(table, touch) {
    for (const e of entries) e.update(table, touch);
  }

  function attach(wordsOf, afterChange) {
    words = wordsOf;
    changed = afterChange;
  }

  return {
    attach: attach,
    update: update,
    open: function () { return entries.some(function (e) { return e.open(); }); },
    contains: function (target) {
      return entries.some(function (e) { return e.contains(target); });
    },
  };
})();
