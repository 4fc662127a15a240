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

  // After the program has started, before its first paint; ?vychozi starts from the defaults
  // (the program keeps the place of the kept text).
  function restore() {
    const fromDefaults = new URLSearchParams(window.location.search).has('vychozi');
    const text = load();
    Module.ccall('web_restore_choices', null, ['string', 'number'],
                 [text, fromDefaults ? 1 : 0]);
  }

  return { restore: restore, save: save };
})();
