// The page around the game: the asset download's progress, the service worker's offline
// start, and plain messages instead of a blank canvas when something fails.
"use strict";

const { describe, it } = require("node:test");
const assert = require("node:assert/strict");
const h = require("../harness");

const site = h.useSite();

async function fresh() {
  const context = await h.phone(site.browser);
  const page = await context.newPage();
  return { context, page, log: h.watch(page) };
}

const message = (page) =>
  page.waitForFunction(() => window.vorelundTest && window.vorelundTest.error, null, { timeout: 30000 })
    .then(() => page.textContent("#message"));

describe("the page", () => {
  it("shows the asset download's progress, then the game", async () => {
    const { context, page, log } = await fresh();
    site.server.trickle.add("vorelund.data");
    try {
      await page.goto(`${site.server.url}?test=1&nosw=1`);
      await page.waitForFunction(() => /^([1-9]|[1-9]\d)%$/.test(document.getElementById("progress").textContent),
        null, { timeout: 30000, polling: "raf" });
      assert.equal(await page.isVisible("#loading"), true);
      await page.waitForFunction(() => window.vorelundTest.running, null, { timeout: 60000 });
      assert.equal(await page.isVisible("#loading"), false);
      assert.equal(await page.textContent("#progress"), "100%");
    } finally {
      site.server.trickle.clear();
    }
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("starts a second visit from the service worker's cache, offline", async () => {
    const { context, page, log } = await fresh();
    await h.open(page, site.server.url, { seed: "7" });
    await page.waitForFunction(async () => {
      if (!navigator.serviceWorker.controller) return false;
      const names = await caches.keys();
      if (names.length !== 1) return false;
      return (await (await caches.open(names[0])).keys()).length >= 10;
    }, null, { timeout: 30000, polling: 100 });
    const asked = site.server.requests.length;
    site.server.offline = true;
    try {
      await page.reload();
      await page.waitForFunction(() => window.vorelundTest && (window.vorelundTest.running || window.vorelundTest.error),
        null, { timeout: 60000 });
      assert.equal(await page.evaluate(() => window.vorelundTest.error), null);
      await h.until(page, (d) => d.globals.currentScene === 1 && d.globals.steps >= 100, "the main menu offline");
      // The browser may look for a new sw.js on its own (and retry while offline); every
      // file the page asks for comes from the cache.
      const asks = site.server.requests.slice(asked).filter((name) => name !== "sw.js");
      assert.deepEqual(asks, [], `asked the network: ${asks}`);
    } finally {
      site.server.offline = false;
    }
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("sets a damaged profile aside and starts afresh", async () => {
    const { context, page, log } = await fresh();
    await page.goto(`${site.server.url}?test=1&nosw=1`);
    await page.waitForFunction(() => window.vorelundTest.running, null, { timeout: 60000 });
    const damaged = '{"format":"vorelund-settings","version":1,"entries":[["22899","int","15';
    await page.evaluate((text) => localStorage.setItem("vorelund.settings", text), damaged);
    await page.reload();
    await page.waitForFunction(() => window.vorelundTest && window.vorelundTest.running, null, { timeout: 60000 });
    const d = await h.state(page);
    assert.ok(d.log.some((l) => /settings are unreadable.*vorelund\.settings\.corrupt/.test(l)), "no log line");
    assert.equal(await page.evaluate(() => localStorage.getItem("vorelund.settings.corrupt")), damaged);
    assert.equal(d.profile["22899"], 1357, "the fresh profile has no gems"); // 0, encoded
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("says so when the asset package cannot be downloaded", async () => {
    const { context, page } = await fresh();
    site.server.failing.add("vorelund.data");
    try {
      await page.goto(`${site.server.url}?test=1&nosw=1`);
      assert.match(await message(page), /could not be downloaded/);
      assert.equal(await page.isVisible("#error"), true);
      assert.equal(await page.isVisible("#loading"), false);
    } finally {
      site.server.failing.clear();
    }
    await context.close();
  });

  it("says so when the browser has no WebGL", async () => {
    const { context, page } = await fresh();
    await page.addInitScript(() => {
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    });
    await page.goto(`${site.server.url}?test=1&nosw=1`);
    assert.match(await message(page), /WebGL is not available/);
    assert.equal(await page.evaluate(() => typeof Module), "undefined", "the game was loaded anyway");
    await context.close();
  });

  it("says so when the game stops on an error", async () => {
    const { context, page } = await fresh();
    await h.open(page, site.server.url, { seed: "7", nosw: "1" });
    await page.evaluate(() => setTimeout(() => { throw new Error("a fault in the game"); }));
    assert.match(await message(page), /stopped because of an error: a fault in the game/);
    assert.equal(await page.isVisible("#reload"), true);
    await context.close();
  });
});
