// The page's side of the game: runs before the module starts. It gives the game its canvas, its command
// line and its saves folder, and applies the browsers' rules (sound and fullscreen wait for a tap).

Module.canvas = document.getElementById('canvas');

// Words after '?' become command-line options, e.g. ?--autoplay or ?--finish-level=won&--finish-after=5.
// Only options that name no file or folder: a shared link must not move the saves or read other files.
var PAGE_OPTIONS = ['--autoplay', '--seed', '--fixed-dt', '--frames', '--finish-level', '--finish-after', '--scene-mode'];
Module.arguments = ['--data-dir', '/saves'];
location.search.slice(1).split('&').filter(Boolean).forEach(function (encoded) {
  var word;
  try { word = decodeURIComponent(encoded); } catch (error) { word = encoded; }
  if (PAGE_OPTIONS.indexOf(word.split('=')[0]) >= 0) Module.arguments.push(word);
  else console.warn('page: the option "' + word + '" is not taken from the address (allowed: ' + PAGE_OPTIONS.join(' ') + ')');
});

Module.setStatus = function (text) {
  var status = document.getElementById('status');
  if (status) status.textContent = text;
};
Module.print = function (text) { console.log(text); };
Module.printErr = function (text) { console.warn(text); };

// The saves live in memory while the game runs and are copied to IndexedDB after every commit. Copies
// never overlap: a commit during a copy asks for one more when it ends.
var saves = { copying: false, again: false, loaded: false, error: '' };
Module.persistSaves = function () {
  if (saves.copying) { saves.again = true; return; }
  saves.copying = true;
  FS.syncfs(false, function (error) {
    saves.copying = false;
    if (error) {
      saves.error = String(error);
      console.error('saves: could not be written to the browser storage: ' + error);
    }
    if (saves.again) { saves.again = false; Module.persistSaves(); }
  });
};
/// Whether every commit so far has reached IndexedDB; a reload is then safe.
Module.savesSynced = function () { return saves.loaded && !saves.copying && !saves.again; };

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/saves');
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('saves: the browser storage could not be read (' + error + '); starting without');
    saves.loaded = true;
    removeRunDependency('saves');
  });
});

Module.onRuntimeInitialized = function () {
  Module.setStatus('');
  Module.firstFrameAt = performance.now();
};

/// How the run stands, by name ("volleys", "level", "money"); NaN for what does not exist yet.
Module.query = function (name) { return Module.ccall('rs_query', 'number', ['string'], [name]); };

// Browsers start sound, fullscreen and the orientation lock only inside a tap's handler.
function firstTap() {
  var audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state !== 'running') audio.resume();
  if (window.matchMedia('(pointer: coarse)').matches) {
    var page = document.documentElement;
    var request = page.requestFullscreen || page.webkitRequestFullscreen;
    if (request) {
      Promise.resolve(request.call(page)).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('portrait');
      }).catch(function () { /* a browser may refuse either; the game plays the same */ });
    }
  }
}
['touchend', 'mouseup', 'keydown'].forEach(function (kind) {
  window.addEventListener(kind, firstTap, { capture: true });
});
