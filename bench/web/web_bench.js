// The web build's figures in headless Chromium, beside the desktop build's for the same
// scene, each as a ratio to its goal (below 1 meets it):
//  - start-up to the interactive main menu (its buttons enabled) from a warm cache (the
//    service worker's), against 2 s: page time from navigation, the game steps of the
//    logo's hold among it; beside the desktop's cold start (work time, steps not waited);
//  - the heaviest battle frame (the game-frame benchmark's fixture: 100 monsters, 50 fruits,
//    10 endless emitters on the last level): CPU time of one step plus drawing inside the
//    page. The game's own work is drawn through the discarding renderer, as the desktop's
//    "no driver" figure, against 1.5 x that figure measured in this run; through WebGL
//    (SwiftShader) beside the desktop's GLES2 (Mesa) figure, for information;
//  - the .wasm, compressed (gzip -9), against 3 MB; the asset package and scripts, compressed.
//   node bench/web/web_bench.js [--native BUILD_DIR] [--runs N]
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

async function heavyFrame(browser, server) {
  const context = await h.phone(browser);
  const page = await context.newPage();
  await h.open(page, server.url, { seed: "7", time: "1767268800", level: "59", purchases: "decline" });
  await page.waitForFunction(() => Module._vl_bench_fill(100, 50, 10) === 1, null, { timeout: 60000, polling: 50 });
  const frames = (batches, perBatch, discard) => page.evaluate(([b, n, d]) =>
    JSON.parse(Module.UTF8ToString(Module._vl_bench_frames(b, n, d))), [batches, perBatch, discard]);
  await frames(12, 10, 0); // everyone has shown up and walks
  const webgl = await frames(60, 10, 0);
  const own = await frames(200, 10, 1);
  await context.close();
  return { webgl, own };
}

function nativeFigures() {
  const exe = path.join(nativeDir, "bench/game_frame/bench_game_frame");
  if (!fs.existsSync(exe)) return null;
  const out = execFileSync(exe, ["--benchmark_filter=HeavyBattleFrame|ColdStartToMenu", "--benchmark_format=json"],
    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  const found = {};
  for (const b of JSON.parse(out).benchmarks) {
    if (b.name.startsWith("BM_HeavyBattleFrameNoDriver")) found.noDriver = b.median_ms;
    else if (b.name.startsWith("BM_HeavyBattleFrame/")) found.withDriver = b.median_ms;
    else if (b.name.startsWith("BM_ColdStartToMenu")) found.coldStart = { ms: b.median_ms, steps: b.menu_steps };
  }
  return found;
}

(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const start = await startUp(browser, server);
    const frame = await heavyFrame(browser, server);
    const native = nativeFigures() || {};
    const wasm = gz("vorelund.wasm"), data = gz("vorelund.data"), js = gz("vorelund.js") + gz("vorelund-data.js");
    const row = (name, value, ratio) => console.log(`${name.padEnd(48)} ${value.padStart(12)}   ${ratio}`);
    const ms = (v, digits = 3) => `${v.toFixed(digits)} ms`;
    const startMs = median(start.map((r) => r.ms)), steps = median(start.map((r) => r.steps));
    console.log(`web build figures (${runs} warm starts; heavy frames in batches of 10 after 120 warm-up)`);
    row("start-up to the interactive menu, warm (median)", ms(startMs, 0),
      `per 2 s: ${(startMs / 2000).toFixed(2)}   runs: ${start.map((r) => r.ms.toFixed(0)).join(" ")}`);
    row("  of which the logo's hold, game time", ms((steps * 1000) / 60, 0), `${steps} steps of 1/60 s`);
    if (native.coldStart) {
      row("  desktop cold start, work time (median)", ms(native.coldStart.ms, 0),
        `${native.coldStart.steps} steps not waited`);
    }
    row("heavy battle frame, the game's own work (median)", ms(frame.own.median_ms), `p99 ${ms(frame.own.p99_ms)}`);
    if (native.noDriver) {
      row("  same frame, desktop build, no driver", ms(native.noDriver),
        `web per 1.5 x native: ${(frame.own.median_ms / (1.5 * native.noDriver)).toFixed(2)}`);
    }
    row("heavy battle frame through WebGL (median)", ms(frame.webgl.median_ms), `p99 ${ms(frame.webgl.p99_ms)}`);
    if (native.withDriver) row("  same frame, desktop build, GLES2 (median)", ms(native.withDriver), "");
    if (!native.noDriver) row("  desktop figures", "missing", `(no ${path.join(nativeDir, "bench/game_frame")})`);
    row("monsters on the field", String(frame.own.monsters), "");
    row(".wasm, gzip -9", mb(wasm), `per 3 MB: ${(wasm / (3 * 1048576)).toFixed(2)}`);
    row("asset package, gzip -9", mb(data), "");
    row("scripts (game and package loader), gzip -9", mb(js), "");
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
