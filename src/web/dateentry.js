// The date entry under a finger: while the program's date entry is open (the "d" key, "Zadat
// datum…"), a touch screen, which has no keys to type it with, gets a real input (the
// platform's date and time pickers) with a confirm and a cancel button. The input's text goes
// to the program's entry as typed text (web_date_entry): what a date is, and what a refused
// one is told, are the program's. The panel and the controls stay usable while it is open.
Module.orbitraxDate = (function () {
  'use strict';
  let box = null;     // the input and its buttons, while shown
  let input = null;
  let words = null;   // the program's words by name
  let changed = null; // after the program acted
  let shown = false;

  function make(tag, className, label) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (label !== undefined) e.textContent = label;
    return e;
  }

  function build() {
    box = make('div', '');
    box.id = 'datum';
    box.setAttribute('role', 'dialog');
    box.setAttribute('aria-label', words('date'));
    const label = make('label', '', words('date'));
    input = make('input', '');
    input.type = 'datetime-local';
    input.id = 'datum-vstup';
    label.htmlFor = input.id;
    const confirm = make('button', 'ovladac', words('confirm'));
    confirm.type = 'button';
    confirm.id = 'datum-potvrdit';
    const cancel = make('button', 'ovladac', words('cancel'));
    cancel.type = 'button';
    cancel.id = 'datum-zrusit';
    confirm.addEventListener('click', function () {
      Module.orbitrax.enterDate(input.value);
      changed();
    });
    cancel.addEventListener('click', function () {
      Module.orbitrax.command('date-entry');  // closes the open entry
      changed();
    });
    input.addEventListener('keydown', function (event) {
      if (event.key === 'Enter') confirm.click();
      else if (event.key === 'Escape') cancel.click();
    });
    box.append(label, input, confirm, cancel);
  }

  // The program's table as it stands, and whether the page is one to touch.
  function update(table, touch) {
    const open = !!(touch && table && table.dateEntry && table.dateEntry.open);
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

  function attach(wordsOf, afterChange) {
    words = wordsOf;
    changed = afterChange;
  }

  return {
    attach: attach,
    update: update,
    open: function () { return shown; },
    contains: function (target) { return !!(shown && target && box.contains(target)); },
  };
})();
