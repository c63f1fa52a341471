// What the browser suite and the web benchmark share: a static server over build/web on
// a free loopback port (with switches to fail a file or go offline), headless Chromium
// from the system (WebGL through SwiftShader), and helpers that talk to the page's test
// hook and touch the canvas in design points.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const { before, after } = require("node:test");
const { chromium } = require("playwright-core");
const { PNG } = require("pngjs");

const ROOT = path.resolve(__dirname, "../..");
const SITE = process.env.VORELUND_WEB_SITE || path.join(ROOT, "build/web");
const TYPES = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".data": "application/octet-stream",
};

/// A static server of SITE. `failing` names files answered 404; `offline` drops every
/// request; `trickle` names files sent in small pieces, a few milliseconds apart (so a
/// download's progress can be seen). With `isolated` the pages are cross-origin isolated,
/// which gives them a fine clock (5 us instead of 100 us in Chromium).
function serve({ isolated = false } = {}) {
  const state = { failing: new Set(), trickle: new Set(), offline: false, requests: [] };
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname).replace(/^\/+/, "") || "index.html";
    state.requests.push(name);
    if (state.offline) { req.socket.destroy(); return; }
    const file = path.join(SITE, path.normalize(name));
    if (!file.startsWith(SITE) || state.failing.has(name) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end("not found");
      return;
    }
    const bytes = fs.readFileSync(file);
    const headers = { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache", "Content-Length": bytes.length };
    if (isolated) {
      headers["Cross-Origin-Opener-Policy"] = "same-origin";
      headers["Cross-Origin-Embedder-Policy"] = "require-corp";
    }
    res.writeHead(200, headers);
    if (!state.trickle.has(name)) {
      res.end(bytes);
      return;
    }
    let at = 0;
    const piece = Math.ceil(bytes.length / 100);
    const next = () => {
      if (res.destroyed) return;
      if (at >= bytes.length) { res.end(); return; }
      res.write(bytes.subarray(at, at + piece));
      at += piece;
      setTimeout(next, 15);
    };
    next();
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => {
    state.url = `http://127.0.0.1:${server.address().port}/`;
    state.close = () => new Promise((r) => { server.closeAllConnections(); server.close(r); });
    resolve(state);
  }));
}

function chromiumPath() {
  if (process.env.VORELUND_CHROMIUM) return process.env.VORELUND_CHROMIUM;
  for (const name of ["chromium-headless-shell", "chromium"]) {
    for (const dir of (process.env.PATH || "").split(":")) {
      const p = path.join(dir, name);
      if (fs.existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (install chromium-headless-shell, or set VORELUND_CHROMIUM)");
}

/// Headless Chromium with WebGL through SwiftShader (Playwright gives each context a
/// fresh profile of its own); `args` are further switches.
function launch(args = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--disable-quic",
      "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync",
      "--autoplay-policy=no-user-gesture-required", ...args],
  });
}

/// A phone-like context: portrait 480 x 720 CSS pixels, touch, `scale` device pixels per CSS pixel.
function phone(browser, scale = 1) {
  return browser.newContext({ viewport: { width: 480, height: 720 }, deviceScaleFactor: scale, hasTouch: true });
}

/// Watches a page's console and errors; `errors` lists console errors and page errors.
function watch(page) {
  const log = { errors: [], lines: [] };
  page.on("console", (m) => {
    log.lines.push(`${m.type()}: ${m.text()}`);
    if (m.type() === "error") log.errors.push(m.text());
  });
  page.on("pageerror", (e) => log.errors.push(String(e)));
  return log;
}

/// Opens the game at `url` with `params`, and waits until it runs (or fails).
async function open(page, url, params = {}) {
  const q = new URLSearchParams({ test: "1", ...params });
  await page.goto(`${url}?${q}`);
  await page.waitForFunction(() => window.vorelundTest && (window.vorelundTest.running || window.vorelundTest.error),
    null, { timeout: 60000 });
  const error = await page.evaluate(() => window.vorelundTest.error);
  if (error) throw new Error("the page failed: " + error);
}

const state = (page) => page.evaluate(() => window.vorelundTest.state());

/// Waits until `predicate(dump, arg)` holds, checking at each animation frame in the page
/// (the predicate runs there: it sees only its arguments).
async function until(page, predicate, what, { arg = null, timeout = 30000 } = {}) {
  const src = predicate.toString();
  try {
    await page.waitForFunction(([s, a]) => {
      const f = eval(`(${s})`);
      return f(window.vorelundTest.state(), a);
    }, [src, arg], { timeout, polling: "raf" });
  } catch (e) {
    // What the game was doing, to tell a slow page from a stuck one.
    const seen = await page.evaluate(() => {
      const d = window.vorelundTest.state(), b = d.battle;
      const brief = { scene: d.globals.currentScene, steps: d.globals.steps, background: d.globals.background };
      if (b) {
        for (const k of ["tutorialStep", "tutorialWaiting", "normalFortReady", "shotCount", "monsterKills", "result"])
          brief[k] = b[k];
        brief.monsters = b.monsters.map((m) => [Math.round(m.x), Math.round(m.y), m.active, m.dead]);
        brief.bullets = b.bullets.length;
      }
      return JSON.stringify(brief);
    }).catch((err) => `(no state: ${err.message})`);
    throw new Error(`timed out waiting for ${what}; the game: ${seen}`);
  }
}

/// Design point (origin bottom-left) to CSS pixels of the page, through the show-all letterbox.
async function toPage(page, x, y) {
  const box = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  const scale = Math.min(box.width / 480, box.height / 720);
  const ox = (box.width - 480 * scale) / 2, oy = (box.height - 720 * scale) / 2;
  return { x: box.left + ox + x * scale, y: box.top + oy + (720 - y) * scale };
}

/// One finger on the canvas through the browser's touch input (Chrome DevTools protocol).
async function touch(page, type, points) {
  const cdp = page._vorelundCdp || (page._vorelundCdp = await page.context().newCDPSession(page));
  const touchPoints = [];
  for (const [i, p] of points.entries()) {
    const q = await toPage(page, p.x, p.y);
    touchPoints.push({ x: q.x, y: q.y, id: p.id ?? i });
  }
  await cdp.send("Input.dispatchTouchEvent", { type, touchPoints });
}

async function tap(page, x, y) {
  await touch(page, "touchStart", [{ x, y }]);
  await touch(page, "touchEnd", []);
}

/// The page as the browser shows it, as RGBA pixels (CSS pixel = device pixel here).
async function screenshot(page, file) {
  const buf = await page.screenshot(file ? { path: file } : {});
  return PNG.sync.read(buf);
}

function pixel(png, x, y) {
  const i = (png.width * Math.round(y) + Math.round(x)) * 4;
  return [png.data[i], png.data[i + 1], png.data[i + 2]];
}

/// The site served and one browser for a test file's tests, started before them and
/// closed after them.
function useSite() {
  const site = { server: null, browser: null };
  before(async () => {
    site.server = await serve();
    site.browser = await launch();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.close();
  });
  return site;
}

module.exports = { ROOT, SITE, serve, launch, useSite, phone, watch, open, state, until, toPage, touch, tap, screenshot, pixel };
