// "Moje poloha": the browser's position, asked for only when the user chooses it (the panel's
// command, the place input's button). The program numbers the question, says that it is
// asked and how long to wait; the page hands over whatever comes first, the position, the
// browser's refusal or error, or the end of the wait (which also covers a consent the user
// never gives), and the program takes only the first answer to the question it waits for.
Module.orbitraxPosition = (function () {
  'use strict';
  const NoPositioning = 0, Unavailable = 2, Timeout = 3;

  function locate() {
    const question = Module._web_position_asked();
    const wait = Module._web_position_wait();
    let timer = 0;
    function failed(code) {
      clearTimeout(timer);
      Module._web_position_failed(question, code);
    }
    function found(position) {
      clearTimeout(timer);
      Module._web_position_found(question, position.coords.latitude, position.coords.longitude);
    }
    let geolocation = null;
    try {
      geolocation = window.isSecureContext !== false ? navigator.geolocation : null;
    } catch (e) {
      geolocation = null;
    }
    if (!geolocation || typeof geolocation.getCurrentPosition !== 'function') {
      failed(NoPositioning);
      return;
    }
    timer = setTimeout(function () { failed(Timeout); }, wait);
    try {
      geolocation.getCurrentPosition(found, function (error) {
        failed(error && error.code ? error.code : Unavailable);
      }, { enableHighAccuracy: false, timeout: wait, maximumAge: 10 * 60 * 1000 });
    } catch (e) {
      failed(NoPositioning);
    }
  }

  return { locate: locate };
})();
