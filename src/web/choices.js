// The user's choices between visits, in the page's local storage: the program hands over its
// text of them whenever they change, and gets it back at the start. A browser that keeps no
// storage (a private window, storage switched off) simply starts from the defaults.
Module.orbitraxChoices = (function () {
  'use strict';

  const Key = 'orbitrax.volby';

  function load() {
    try {
      return window.localStorage.getItem(Key);
    } catch (e) {
      return null;
    }
  }

  function save(text) {
    try {
      window.localStorage.setItem(Key, text);
    } catch (e) {
      // Full or refused: the choices last this visit only.
    }
  }

  // What the program starts from: the kept text, and whether ?vychozi asks for the defaults
  // in place of what it holds (the program keeps the language chosen in its menu).
  function kept() {
    return {
      text: load() || '',
      fromDefaults: new URLSearchParams(window.location.search).has('vychozi'),
    };
  }

  return { kept: kept, save: save };
})();
