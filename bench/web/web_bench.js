// The web build's figures in headless Chromium, beside the desktop build's for the same
// scene, each as a ratio to its goal (below 1 meets it):
//  - start-up to the interactive main menu (its buttons enabled) from a warm cache (the
//    service worker's), against 2 s: page time from navigation, the game steps of the
//    logo's hold among it; beside the desktop's cold start (work time, steps not waited);
//  - the heaviest battle frame (the game-frame benchmark's fixture: 100 monsters, 50 fruits,
//    10 endless emitters on the last level): CPU time of one step plus drawing inside the
//    page, each frame timed alone (the page is cross-origin isolated, so its clock has a
//    5 us step), median of 2000 after 120 warm-up, as the desktop counts it. The game's own
//    work is drawn through the discarding renderer with the log quiet, as the desktop's
//    "no driver" figure, against 1.5 x that figure; the two are measured in turns, `--pairs`
//    times each (this machine's speed drifts by up to 2x within a minute): the median
//    of each side's runs against the other's, with the fastest runs and the pairs' ratios
//    beside. Through WebGL
//    (SwiftShader) beside the desktop's GLES2 (Mesa) figure, once, for information;
//  - the .wasm, compressed (gzip -9), against 3 MB; the asset package and scripts, compressed.
//   node bench/web/web_bench.js [--native BUILD_DIR] [--runs N] [--pairs N]
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { execFileSync } = require("child_process");
const h = require("../../tests/web/harness");

const args = process.argv.slice(2);
const opt = (name, dflt) => (args.includes(name) ? args[args.indexOf(name) + 1] : dflt);
const nativeDir = path.resolve(opt("--native", path.join(h.ROOT, "build/release")));
const runs = Number(opt("--runs", "5"));
const pairs = Math.max(1, Number(opt("--pairs", "12")));

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const gz = (file) => zlib.gzipSync(fs.readFileSync(path.join(h.SITE, file)), { level: 9 }).length;
const mb = (n) => (n / 1048576).toFixed(2) + " MB";

async function startUp(browser, server) {
  const context = await h.phone(browser);
  const page = await context.newPage();
  await h.open(page, server.url, { seed: "7" }); // first visit: fills the cache, makes the profile
  await page.waitForFunction(() => navigator.serviceWorker.controller, null, { timeout: 30000 });
  const found = [];
  for (let i = 0; i < runs; ++i) {
    await page.reload();
    found.push(await page.waitForFunction(() => {
      const steps = window.vorelundTest && window.vorelundTest.running ? Module._vl_bench_menu_ready() : -1;
      return steps >= 0 ? { ms: performance.now(), steps } : false;
    }, null, { timeout: 30000, polling: "raf" }).then((r) => r.jsonValue()));
  }
  await context.close();
  return found;
}

/// The heavy battle in a fresh page: the game's own work, and with `webgl` also the frame
/// through WebGL and the page clock's step.
async function heavyFrame(browser, server, webgl) {
  const context = await h.phone(browser);
  const page = await context.newPage();
  await h.open(page, server.url, { seed: "7", time: "1767268800", level: "59", purchases: "decline" });
  // As the desktop's figure: the fixture filled in once the battle has started, then 120
  // frames for everyone to show up and walk and 2000 timed, all in one task of the page.
  const found = {};
  found.own = await page.waitForFunction(() => Module._vl_bench_fill(100, 50, 10) === 1 &&
    JSON.parse(Module.UTF8ToString(Module._vl_bench_frames(120, 2000, 1))), null, { timeout: 60000, polling: 50 })
    .then((r) => r.jsonValue());
  if (webgl) {
    found.webgl = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._vl_bench_frames(120, 600, 0))));
    // The clock's step: a page that is not cross-origin isolated gets a coarse one.
    found.clock = await page.evaluate(() => {
      let step = Infinity;
      for (let i = 0, last = performance.now(); i < 50;) {
        const t = performance.now();
        if (t !== last) { step = Math.min(step, t - last); last = t; ++i; }
      }
      return { step, isolated: self.crossOriginIsolated };
    });
  }
  await context.close();
  return found;
}

const nativeExe = path.join(nativeDir, "bench/game_frame/bench_game_frame");
const haveNative = fs.existsSync(nativeExe);

/// The desktop build's benchmarks matching `filter`, by name.
function nativeRun(filter) {
  const out = execFileSync(nativeExe, [`--benchmark_filter=${filter}`, "--benchmark_format=json"],
    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  return JSON.parse(out).benchmarks;
}

/// Cold start and the frame through GLES2, once.
function nativeFigures() {
  const found = {};
  for (const b of nativeRun("HeavyBattleFrame/|ColdStartToMenu")) {
    if (b.name.startsWith("BM_HeavyBattleFrame/")) found.withDriver = b.median_ms;
    else if (b.name.startsWith("BM_ColdStartToMenu")) found.coldStart = { ms: b.median_ms, steps: b.menu_steps };
  }
  return found;
}

/// The game's own work, desktop and web in turns.
async function ownWorkPairs(browser, server) {
  const found = [];
  for (let i = 0; i < pairs; ++i) {
    const native = haveNative ? nativeRun("HeavyBattleFrameNoDriver")[0].median_ms : NaN;
    const web = (await heavyFrame(browser, server, false)).own;
    found.push({ native, web: web.median_ms, p99: web.p99_ms, mean: web.mean_ms });
  }
  return found;
}

(async () => {
  const server = await h.serve({ isolated: true });
  const browser = await h.launch();
  try {
    const start = await startUp(browser, server);
    const frame = await heavyFrame(browser, server, true);
    const own = await ownWorkPairs(browser, server);
    const native = haveNative ? nativeFigures() : {};
    const wasm = gz("vorelund.wasm"), data = gz("vorelund.data"), js = gz("vorelund.js") + gz("vorelund-data.js");
    const row = (name, value, ratio) => console.log(`${name.padEnd(48)} ${value.padStart(12)}   ${ratio}`);
    const ms = (v, digits = 3) => `${v.toFixed(digits)} ms`;
    const list = (v) => v.map((x) => x.toFixed(3)).join(" ");
    const startMs = median(start.map((r) => r.ms)), steps = median(start.map((r) => r.steps));
    console.log(`web build figures (${runs} warm starts; heavy frames each timed alone, 2000 after 120 warm-up, ` +
      `clock step ${(frame.clock.step * 1000).toFixed(0)} us${frame.clock.isolated ? "" : ", page not isolated"}; ` +
      `${pairs} pairs of the game's own work, desktop and web in turns)`);
    row("start-up to the interactive menu, warm (median)", ms(startMs, 0),
      `per 2 s: ${(startMs / 2000).toFixed(2)}   runs: ${start.map((r) => r.ms.toFixed(0)).join(" ")}`);
    row("  of which the logo's hold, game time", ms((steps * 1000) / 60, 0), `${steps} steps of 1/60 s`);
    if (native.coldStart) {
      row("  desktop cold start, work time (median)", ms(native.coldStart.ms, 0),
        `${native.coldStart.steps} steps not waited`);
    }
    // The machine's speed drifts (up to 2x between runs a minute apart, both builds alike):
    // the medians over all runs are steady from one invocation to the next and make the
    // headline; the fastest runs (the least disturbed, when each side catches a quiet
    // moment) and the pairs' own ratios show the spread.
    const webOwn = own.map((p) => p.web), nativeOwn = own.map((p) => p.native);
    row("heavy battle frame, the game's own work (best)", ms(Math.min(...webOwn)),
      `median ${ms(median(webOwn))}   runs: ${list(webOwn)}`);
    if (haveNative) {
      const best = Math.min(...webOwn) / Math.min(...nativeOwn);
      const ratios = own.map((p) => p.web / p.native);
      row("  same frame, desktop build, no driver (best)", ms(Math.min(...nativeOwn)),
        `median ${ms(median(nativeOwn))}   runs: ${list(nativeOwn)}`);
      const mid = median(webOwn) / median(nativeOwn);
      row("  web per native, median per median", mid.toFixed(2) + " x", `per 1.5 x: ${(mid / 1.5).toFixed(2)}`);
      row("  web per native, best per best", best.toFixed(2) + " x", `per 1.5 x: ${(best / 1.5).toFixed(2)}`);
      row("  web per native, median of the pairs", median(ratios).toFixed(2) + " x",
        `pairs: ${ratios.map((r) => r.toFixed(2)).join(" ")}`);
    }
    row("heavy battle frame through WebGL (median)", ms(frame.webgl.median_ms), `p99 ${ms(frame.webgl.p99_ms)}`);
    if (native.withDriver) row("  same frame, desktop build, GLES2 (median)", ms(native.withDriver), "");
    if (!haveNative) row("  desktop figures", "missing", `(no ${path.dirname(nativeExe)})`);
    row("monsters on the field", String(frame.own.monsters), "");
    row(".wasm, gzip -9", mb(wasm), `per 3 MB: ${(wasm / (3 * 1048576)).toFixed(2)}`);
    row("asset package, gzip -9", mb(data), "");
    row("scripts (game and package loader), gzip -9", mb(js), "");
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
