// The page around the game: sizes the canvas to the window (device pixels), shows the
// asset download, turns Escape and the back gesture into the back key and page hiding
// into the background, plays sounds through Web Audio, shows the purchase simulator and
// plain messages on failure. The game itself is vorelund.js / vorelund.wasm.
"use strict";

(function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  let running = false;
  let failed = false;

  // ---- Messages --------------------------------------------------------------------
  function fail(text) {
    if (failed) return;
    failed = true;
    running = false;
    $("loading").classList.add("hidden");
    $("purchase").classList.add("hidden");
    $("message").textContent = text;
    $("reload").classList.remove("hidden");
    $("error").classList.remove("hidden");
    if (window.vorelundTest) window.vorelundTest.error = text;
  }
  $("reload").addEventListener("click", () => location.reload());
  window.addEventListener("error", (e) => {
    const what = String((e.error && e.error.message) || e.message || "unknown error");
    fail(/NetworkError|: http/i.test(what)
      ? "The game's files could not be downloaded. Check the connection and reload the page."
      : "The game stopped because of an error: " + what);
  });
  window.addEventListener("unhandledrejection", (e) => fail("The game stopped because of an error: " + e.reason));

  // ---- Canvas size: the whole window in device pixels ------------------------------
  const canvas = $("canvas");
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(window.innerWidth * dpr));
    const h = Math.max(1, Math.round(window.innerHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  fit();

  // ---- Sound -----------------------------------------------------------------------
  // Sounds are decoded by the browser once and kept by asset name. Effects each get a
  // source of their own (they overlap); the music is one looping source whose place is
  // kept across pause and resume.
  const AudioCtx = window.AudioContext || window.webkitAudioContext;
  const audio = {
    ctx: null,
    buffers: new Map(), // name -> Promise<AudioBuffer|null>
    decoded: new Map(), // name -> AudioBuffer
    music: null, // {name, loop, source, started, offset, paused}
    available() {
      if (!AudioCtx) return false;
      if (!this.ctx) this.ctx = new AudioCtx();
      return true;
    },
    has(name) { return this.buffers.has(name); },
    load(name, bytes) {
      const p = this.ctx.decodeAudioData(bytes).then((b) => { this.decoded.set(name, b); return b; },
        () => { console.log("audio: cannot decode " + name); return null; });
      this.buffers.set(name, p);
    },
    source(buffer, loop) {
      const s = this.ctx.createBufferSource();
      s.buffer = buffer;
      s.loop = loop;
      s.connect(this.ctx.destination);
      return s;
    },
    playEffect(name) {
      const asked = this.ctx.currentTime;
      const start = (b) => {
        // A sound decoded too late for its moment is dropped rather than played late.
        if (b && this.ctx.currentTime - asked < 0.25) this.source(b, false).start();
      };
      const b = this.decoded.get(name);
      if (b) start(b); else this.buffers.get(name).then(start);
    },
    startMusic() {
      const m = this.music;
      const b = m && this.decoded.get(m.name);
      if (!b || m.paused || m.source) return;
      m.source = this.source(b, m.loop);
      m.started = this.ctx.currentTime - m.offset;
      m.source.start(0, m.loop ? m.offset % b.duration : Math.min(m.offset, b.duration));
    },
    playMusic(name, loop) {
      this.stopMusic();
      const m = (this.music = { name, loop, source: null, started: 0, offset: 0, paused: false });
      this.buffers.get(name).then(() => { if (this.music === m) this.startMusic(); });
    },
    stopMusic() {
      if (this.music && this.music.source) this.music.source.stop();
      this.music = null;
    },
    pauseMusic() {
      const m = this.music;
      if (!m || m.paused) return;
      if (m.source) {
        m.offset = this.ctx.currentTime - m.started;
        m.source.stop();
        m.source = null;
      }
      m.paused = true;
    },
    resumeMusic() {
      if (!this.music || !this.music.paused) return;
      this.music.paused = false;
      this.startMusic();
    },
    end() {
      this.stopMusic();
      this.buffers.clear();
      this.decoded.clear();
    },
    // Browsers start an AudioContext suspended until the page is touched.
    wake() {
      if (this.ctx && this.ctx.state === "suspended" && !document.hidden) this.ctx.resume();
    },
  };
  window.vorelundAudio = audio;
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, () => audio.wake(), { capture: true, passive: true });

  // ---- Back key, page visibility ----------------------------------------------------
  // One history entry of our own: the back gesture pops it, the game gets the back key
  // and the entry is pushed again, so back never leaves the page while the game runs.
  function back() { if (running) Module._vl_back(); }
  window.addEventListener("popstate", () => {
    if (!running) return;
    history.pushState({ vorelund: true }, "");
    back();
  });
  window.addEventListener("keydown", (e) => {
    if (e.key !== "Escape" && e.key !== "Backspace") return;
    e.preventDefault();
    if (!e.repeat) back();
  });
  document.addEventListener("visibilitychange", () => {
    if (!running) return;
    Module._vl_visibility(document.hidden ? 1 : 0);
    if (!audio.ctx) return;
    if (document.hidden) audio.ctx.suspend(); else audio.wake();
  });

  // ---- Purchase simulator -----------------------------------------------------------
  $("buy").addEventListener("click", () => Module._vl_purchase_answer(1));
  $("cancel").addEventListener("click", () => Module._vl_purchase_answer(0));

  // ---- Called by the game -------------------------------------------------------------
  window.vorelundPage = {
    showPurchase(title, detail) {
      $("purchase-title").textContent = title;
      $("purchase-detail").textContent = detail;
      $("purchase").classList.remove("hidden");
    },
    hidePurchase() { $("purchase").classList.add("hidden"); },
    ready() {
      running = true;
      $("loading").classList.add("hidden");
      history.pushState({ vorelund: true }, "");
      if (window.vorelundTest) window.vorelundTest.running = true;
    },
    ended() {
      running = false;
      $("message").textContent = "Thanks for playing Vorelund.";
      $("reload").textContent = "Play again";
      $("reload").classList.remove("hidden");
      $("error").classList.remove("hidden");
      if (window.vorelundTest) window.vorelundTest.ended = true;
    },
    fail,
  };

  // The browser tests read the game's state (the automation dump) through this hook.
  if (query.has("test")) {
    window.vorelundTest = {
      running: false,
      ended: false,
      error: null,
      state: () => JSON.parse(Module.UTF8ToString(Module._vl_dump())),
      // Runs automation script lines at once (waits become steps); "" or the error.
      run: (script) => {
        const size = Module.lengthBytesUTF8(script) + 1, text = Module._malloc(size);
        Module.stringToUTF8(script, text, size);
        const error = Module.UTF8ToString(Module._vl_run_script(text));
        Module._free(text);
        return error;
      },
      purchaseShown: () => !$("purchase").classList.contains("hidden"),
    };
  }

  // ---- Start ---------------------------------------------------------------------------
  const probe = document.createElement("canvas").getContext("webgl", { stencil: true });
  if (!probe) {
    fail("This browser cannot show the game: WebGL is not available.");
    return;
  }

  // Page options as the desktop program's: ?seed=N&time=EPOCH&level=N&purchases=accept
  const args = [];
  for (const name of ["seed", "time", "level", "purchases"])
    if (query.has(name)) args.push("--" + name, query.get(name));
  if (query.has("demo")) args.push("--demo");

  function progress(loaded, total) {
    const pct = total > 0 ? Math.floor((100 * loaded) / total) : 0;
    $("fill").style.width = pct + "%";
    $("progress").textContent = pct + "%";
  }

  window.Module = {
    canvas,
    arguments: args,
    print: (text) => console.log(text),
    printErr: (text) => console.log(text), // the engine's log lines are not page errors
    setStatus(text) {
      const m = /\((\d+)\/(\d+)\)/.exec(text || "");
      if (m) progress(+m[1], +m[2]);
    },
    onAbort: (what) => fail("The game stopped because of an error: " + what),
  };

  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol) && !query.has("nosw")) {
    navigator.serviceWorker.register("sw.js").catch((e) => console.log("service worker: " + e));
  }

  function load(src) {
    const s = document.createElement("script");
    s.src = src;
    s.async = false;
    s.onerror = () => fail("The game's files could not be downloaded. Check the connection and reload the page.");
    document.body.appendChild(s);
  }
  load("vorelund-data.js");
  load("vorelund.js");
})();
