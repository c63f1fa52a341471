// The web build's figures in headless Chromium, beside the desktop build's for the same
// scene, each as a ratio to its goal (below 1 meets it):
//  - start-up to the main menu from a warm cache (service worker), against 2 s;
//  - the heaviest battle frame (the game-frame benchmark's fixture: 100 monsters, 50 fruits,
//    10 endless emitters on the last level): CPU time of one step plus the render
//    submission inside the page, against 1.5 x the native figure measured in this run;
//  - the .wasm, compressed (gzip -9), against 3 MB; the asset package and script, compressed.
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
  const times = [];
  for (let i = 0; i < runs; ++i) {
    await page.reload();
    times.push(await page.waitForFunction(() => {
      const t = window.vorelundTest;
      return t && t.running && t.state().globals.currentScene === 1 ? performance.now() : false;
    }, null, { timeout: 30000, polling: "raf" }).then((r) => r.jsonValue()));
  }
  await context.close();
  return times;
}

async function heavyFrame(browser, server) {
  const context = await h.phone(browser);
  const page = await context.newPage();
  await h.open(page, server.url, { seed: "7", time: "1767268800", level: "59", purchases: "decline" });
  await page.waitForFunction(() => Module._vl_bench_fill(100, 50, 10) === 1, null, { timeout: 60000, polling: 50 });
  const frames = (n) => page.evaluate((k) => JSON.parse(Module.UTF8ToString(Module._vl_bench_frames(k))), n);
  await frames(120); // everyone has shown up and walks
  const result = await frames(600);
  await context.close();
  return result;
}

function nativeFrame() {
  const exe = path.join(nativeDir, "bench/game_frame/bench_game_frame");
  if (!fs.existsSync(exe)) return null;
  const out = execFileSync(exe, ["--benchmark_filter=HeavyBattleFrame", "--benchmark_format=json"],
    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  const found = {};
  for (const b of JSON.parse(out).benchmarks) {
    if (b.name.startsWith("BM_HeavyBattleFrameNoDriver")) found.noDriver = b.median_ms;
    else if (b.name.startsWith("BM_HeavyBattleFrame/")) found.withDriver = b.median_ms;
  }
  return found;
}

(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const start = await startUp(browser, server);
    const frame = await heavyFrame(browser, server);
    const native = nativeFrame();
    const wasm = gz("vorelund.wasm"), data = gz("vorelund.data"), js = gz("vorelund.js") + gz("vorelund-data.js");
    const row = (name, value, ratio) => console.log(`${name.padEnd(44)} ${value.padStart(12)}   ${ratio}`);
    console.log(`web build figures (${runs} warm starts; 600 heavy frames after 120 warm-up)`);
    row("start-up to the main menu, warm (median)", `${median(start).toFixed(0)} ms`,
      `per 2 s: ${(median(start) / 2000).toFixed(2)}   runs: ${start.map((t) => t.toFixed(0)).join(" ")}`);
    row("heavy battle frame in the page (median)", `${frame.median_ms.toFixed(3)} ms`, `p99 ${frame.p99_ms.toFixed(3)} ms`);
    if (native && native.withDriver) {
      row("  same frame, desktop build, GLES2 (median)", `${native.withDriver.toFixed(3)} ms`,
        `web per 1.5 x native: ${(frame.median_ms / (1.5 * native.withDriver)).toFixed(2)}`);
      row("  same frame, desktop build, no driver", `${native.noDriver.toFixed(3)} ms`,
        `web / native: ${(frame.median_ms / native.noDriver).toFixed(2)}`);
    } else {
      row("  desktop figure", "missing", `(no ${path.join(nativeDir, "bench/game_frame/bench_game_frame")})`);
    }
    row(".wasm, gzip -9", mb(wasm), `per 3 MB: ${(wasm / (3 * 1048576)).toFixed(2)}`);
    row("asset package, gzip -9", mb(data), "");
    row("scripts (game and package loader), gzip -9", mb(js), "");
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
