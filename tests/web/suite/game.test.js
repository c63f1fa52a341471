// The web build in headless Chromium: the menu drawn, a journey played with touch
// events, purchases and results kept across reloads and closed tabs, the back gesture,
// hiding the page, resizing, and no console errors on the way.
"use strict";

const { describe, it } = require("node:test");
const assert = require("node:assert/strict");
const h = require("../harness");

const site = h.useSite();

/// A fresh phone (its own storage) with the game open and watched.
async function start(params = { seed: "7" }, scale = 1) {
  const context = await h.phone(site.browser, scale);
  const page = await context.newPage();
  const log = h.watch(page);
  await h.open(page, site.server.url, params);
  return { context, page, log };
}

const near = (got, want, tolerance = 40) => got.every((c, i) => Math.abs(c - want[i]) <= tolerance);

/// The main menu once it takes touches (its start-up steps have run).
async function menu(page) {
  await h.until(page, (d) => d.globals.currentScene === 1 && d.globals.steps >= 100, "the main menu");
}

/// From the menu to the level map, declining the login gift the map offers.
async function toMap(page) {
  await menu(page);
  await h.tap(page, 240, 220); // Start
  await h.until(page, (d) => d.globals.currentScene === 3, "the level map");
  await page.waitForFunction(() => window.vorelundTest.purchaseShown());
  await page.click("#cancel");
  await h.until(page, (d) => d.host.some((r) => r.item === 90 && r.state === "declined"), "the declined gift");
}

const battle = (d) => d.battle;

/// In the page: a node of this type is on the screen at full size with no action running.
function settled(d, type) {
  const find = (n) => (n.type === type ? n : (n.children || []).map(find).find(Boolean));
  const n = find(d.scene);
  return !!n && n.actions === 0 && n.scale[0] === 1 && n.scale[1] === 1;
}

/// Pixel samples of the main menu at known places (page pixels of the 480 x 720 phone).
async function menuDrawn(page) {
  const png = await h.screenshot(page);
  const samples = [
    { at: [150, 520], want: [88, 189, 61], what: "the Start button" },
    { at: [240, 60], want: [97, 202, 247], what: "the sky" },
    { at: [20, 700], want: [82, 169, 62], what: "the meadow" },
    { at: [416, 500], want: [206, 213, 223], what: "the cannon" },
  ];
  for (const s of samples) {
    const got = h.pixel(png, ...s.at);
    assert.ok(near(got, s.want), `${s.what} at ${s.at}: ${got}, expected about ${s.want}`);
  }
}

describe("the web build", () => {
  it("draws the main menu into the whole window", async () => {
    const { context, page, log } = await start();
    await menu(page);
    await menuDrawn(page);
    const d = await h.state(page);
    assert.deepEqual(d.globals.windowSize, [480, 720]);
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("draws the menu again after the WebGL context was lost and restored", async () => {
    const { context, page, log } = await start();
    await menu(page);
    await page.evaluate(() => {
      window.loseContext = document.getElementById("canvas").getContext("webgl").getExtension("WEBGL_lose_context");
      window.loseContext.loseContext();
    });
    await h.until(page, (d) => d.log.some((l) => l.includes("context was lost")), "the lost context");
    await page.evaluate(() => window.loseContext.restoreContext());
    await h.until(page, (d) => d.log.some((l) => l.includes("context was restored")), "the restored context");
    const steps = (await h.state(page)).globals.steps;
    await h.until(page, (d, from) => d.globals.steps > from + 5, "frames after the restore", { arg: steps });
    await menuDrawn(page);
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("plays from Start to the first monster killed with touch events", async () => {
    const { context, page, log } = await start();
    // A cancelled finger lets go of the game's touch: the next finger is the touch again.
    await menu(page);
    await h.touch(page, "touchStart", [{ x: 240, y: 400, id: 1 }]);
    await h.touch(page, "touchCancel", []);
    await h.touch(page, "touchStart", [{ x: 240, y: 220, id: 2 }]); // Start
    await h.touch(page, "touchEnd", []);
    await h.until(page, (d) => d.globals.currentScene === 3, "the level map");
    await page.waitForFunction(() => window.vorelundTest.purchaseShown());
    await page.click("#cancel");
    await h.until(page, (d) => d.host.some((r) => r.item === 90 && r.state === "declined"), "the declined gift");

    await h.tap(page, 157, 175); // level 1
    // The first lesson takes shots only inside its spotlight, once the monster stands in it.
    await h.until(page, (d) => {
      const b = d.battle, spot = b && b.tutorial.spotlight, m = b && b.monsters.find((x) => x.active);
      if (!m || !spot || !spot.visible || !b.tutorial.hand.visible) return false;
      const [x, y, w, hgt] = spot.touchRect;
      return m.x >= x && m.x <= x + w && m.y >= y && m.y <= y + hgt;
    }, "the first lesson with its monster in the spotlight");
    let d = await h.state(page);
    assert.equal(battle(d).currentLevel, 0);

    // A second finger is ignored: one touch, one shot.
    const monster = battle(d).monsters.find((m) => m.active);
    const shots = battle(d).shotCount;
    await h.touch(page, "touchStart", [{ x: monster.x, y: monster.y, id: 1 }]);
    await h.touch(page, "touchStart", [{ x: monster.x, y: monster.y, id: 1 }, { x: 100, y: 300, id: 2 }]);
    await h.touch(page, "touchEnd", [{ x: 100, y: 300, id: 2 }]);
    await h.touch(page, "touchEnd", []);
    await h.until(page, (s, n) => s.battle.shotCount > n, "the shot", { arg: shots });
    const afterOne = (await h.state(page)).battle.shotCount;
    assert.equal(afterOne, shots + 1, "the second finger fired too");

    // Aimed shots, each after the fort has reloaded, until the monster dies. The next fruit
    // takes 0.2 s to jump into the fort: a quarter of a second of game time after each shot
    // (the page may run slower than the clock when the machine is busy).
    const reloaded = async () => {
      const at = (await h.state(page)).globals.steps;
      await h.until(page, (s, from) => s.globals.steps >= from + 15 && s.battle.bullets.length === 0,
        "the fruit's flight and the reload", { arg: at });
    };
    await reloaded();
    for (let i = 0; i < 12; ++i) {
      d = await h.state(page);
      if (battle(d).monsterKills >= 1) break;
      const m = battle(d).monsters.find((x) => x.active && !x.dead);
      if (!m) break;
      const fired = battle(d).shotCount;
      await h.tap(page, m.x, m.y);
      await h.until(page, (s, n) => s.battle.shotCount > n, "a shot", { arg: fired });
      await reloaded();
    }
    await h.until(page, (s) => s.battle.monsterKills >= 1, "the first kill", { timeout: 10000 });
    d = await h.state(page);
    assert.ok(battle(d).hitCount >= 1);
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("keeps a purchase and the progress across a reload", async () => {
    const { context, page, log } = await start();
    await toMap(page);
    await h.tap(page, 319, 88); // the store
    await h.until(page, settled, "the store grown in", { arg: "Store" });
    await h.tap(page, 335, 590); // the props tab
    await h.until(page, settled, "the props tab", { arg: "StoreProps" });
    await h.tap(page, 356, 383); // ten freeze-all props: no gems, so the gem pack is offered
    await page.waitForFunction(() => window.vorelundTest.purchaseShown());
    assert.match(await page.textContent("#purchase-detail"), /Gems: \+80 gems/);
    await page.click("#buy");
    // 80 gems, stored encoded (n * 3 + 1357).
    await h.until(page, (d) => d.profile["22899"] === 80 * 3 + 1357, "the gems credited");
    const before = (await h.state(page)).profile;

    await page.reload();
    await page.waitForFunction(() => window.vorelundTest && window.vorelundTest.running);
    const after = (await h.state(page)).profile;
    assert.equal(after["22899"], 80 * 3 + 1357, "the gems were lost");
    for (const key of Object.keys(before)) assert.deepEqual(after[key], before[key], `profile key ${key}`);
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("keeps a result written just before the page was closed", async () => {
    const context = await h.phone(site.browser);
    const page = await context.newPage();
    const log = h.watch(page);
    await h.open(page, site.server.url, { seed: "7", level: "0" });
    // The first level's lessons, played as the tutorial asks (the journey's own script).
    let s = "wait 2\n" + "tap 240 526\nwait 0.25\n".repeat(20);
    s += "wait 1.5\ntap 442 532\nwait 1.5\ntap 442 460\nwait 2\ntap 240 400\ntap 30 650\nwait 1.6\npurchase decline\n";
    for (let i = 0; i < 20; ++i) for (const x of [100, 240, 380, 170]) s += `tap ${x} 200\nwait 0.25\n`;
    s += "tap 240 20\nwait 0.6\ntap 100 500\nwait 0.1\n";
    for (let i = 0; i < 30; ++i) for (const x of [45, 141, 235, 330, 425]) s += `tap ${x} 200\nwait 0.25\n`;
    assert.equal(await page.evaluate((text) => window.vorelundTest.run(text), s), "");
    const won = await h.state(page);
    assert.equal(won.battle.result, 1, "the first level was not won");
    const stars = won.profile["63221"];
    assert.match(stars, /^[123]\|/);
    await page.close(); // at once: no unload grace for a write in flight

    const again = await context.newPage();
    const log2 = h.watch(again);
    await h.open(again, site.server.url, { seed: "7" });
    const kept = (await h.state(again)).profile;
    assert.equal(kept["63221"], stars);
    assert.equal(kept["22321"].split("|")[1], "1", "the second level is not open");
    assert.deepEqual([...log.errors, ...log2.errors], []);
    await context.close();
  });

  it("tells the player once when the browser refuses to store a change, and stores it once it can", async () => {
    const { context, page, log } = await start();
    await menu(page);
    // A full quota: the browser throws on every write.
    await page.evaluate(() => {
      window.realSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };
    });
    const music = (await h.state(page)).profile.MUSICON;
    await h.tap(page, 108, 88); // the music switch
    await h.until(page, (d, was) => d.profile.MUSICON !== was, "the switch", { arg: music });
    const notice = (d) => {
      const find = (n) => (n.tag === 9400 ? n : (n.children || []).map(find).find(Boolean));
      return find(d.scene);
    };
    await h.until(page, (d, src) => !!eval(`(${src})`)(d), "the notice", { arg: notice.toString() });
    let d = await h.state(page);
    assert.equal(notice(d).text, "Progress cannot be saved");
    assert.equal(d.log.filter((l) => l.includes("changes cannot be saved")).length, 1);
    const off = d.profile.MUSICON;
    await h.tap(page, 108, 88); // another refused change: no second notice line
    await h.until(page, (s, was) => s.profile.MUSICON !== was, "the switch back", { arg: off });
    d = await h.state(page);
    assert.equal(d.log.filter((l) => l.includes("changes cannot be saved")).length, 1);

    await page.evaluate(() => { Storage.prototype.setItem = window.realSetItem; });
    await h.tap(page, 108, 88); // the next change stores the whole profile
    await h.until(page, (s, was) => s.profile.MUSICON === was, "the switch again", { arg: off });
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("vorelund.settings")));
    const entry = stored.entries.find((e) => e[0] === "MUSICON");
    assert.ok(entry, "the change was not stored");
    assert.equal(String(entry[2]), String(off));
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("takes the back gesture and Escape as the back key without leaving the page", async () => {
    const { context, page, log } = await start();
    await toMap(page);
    const url = page.url();
    await page.goBack(); // the map's back key returns to the main menu
    await h.until(page, (d) => d.globals.currentScene === 1, "the main menu after back");
    assert.equal(page.url(), url);
    await page.goBack(); // and again: still the page
    assert.equal(page.url(), url);
    await menu(page);
    await page.keyboard.press("Escape"); // the main menu's back key ends the game
    await page.waitForFunction(() => window.vorelundTest.ended, null, { timeout: 10000 });
    assert.match(await page.textContent("#message"), /Thanks for playing/);
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("pauses while the page is hidden and goes on when it is shown", async () => {
    const { context, page, log } = await start();
    await menu(page);
    // Headless Chromium never hides a page itself: the page is told it is hidden.
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (value ? "hidden" : "visible") });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    const hidden = await h.state(page);
    assert.equal(hidden.globals.background, true);
    await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));
    assert.equal((await h.state(page)).globals.steps, hidden.globals.steps, "steps ran while hidden");
    await setHidden(false);
    await h.until(page, (d, from) => !d.globals.background && d.globals.steps > from + 10, "steps after showing",
      { arg: hidden.globals.steps });
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("plays the music through Web Audio, wakes the sound on a touch and suspends it while hidden", async () => {
    const { context, page, log } = await start();
    await menu(page);
    const music = (await h.state(page)).audio.music;
    assert.ok(music, "the menu plays no music");
    await page.waitForFunction((name) => {
      const a = window.vorelundAudio, m = a.music;
      return a.decoded.has(name) && m && m.name === name && m.source !== null;
    }, music, { timeout: 20000 });
    // As a browser that waits for a gesture: suspended until the page is touched.
    await page.evaluate(() => window.vorelundAudio.ctx.suspend());
    await h.tap(page, 240, 660); // the sky: no button
    await page.waitForFunction(() => window.vorelundAudio.ctx.state === "running", null, { timeout: 5000 });
    const setHidden = (hidden) => page.evaluate((value) => {
      Object.defineProperty(document, "hidden", { configurable: true, get: () => value });
      document.dispatchEvent(new Event("visibilitychange"));
    }, hidden);
    await setHidden(true);
    await page.waitForFunction(() => window.vorelundAudio.ctx.state === "suspended", null, { timeout: 5000 });
    await setHidden(false);
    await page.waitForFunction(() => window.vorelundAudio.ctx.state === "running", null, { timeout: 5000 });
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("takes the mouse as the finger", async () => {
    const { context, page, log } = await start();
    await menu(page);
    const at = await h.toPage(page, 240, 220); // Start
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.mouse.up();
    await h.until(page, (d) => d.globals.currentScene === 3, "the level map");
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("runs at most four steps for a frame that comes late, however late", async () => {
    const { context, page, log } = await start();
    await menu(page);
    // The page's thread stalls for 3 s (a tab left in the background): 180 steps of time.
    const before = await page.evaluate(() => {
      const steps = window.vorelundTest.state().globals.steps;
      const t = performance.now();
      while (performance.now() - t < 3000);
      return steps;
    });
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    const after = (await h.state(page)).globals.steps;
    assert.ok(after - before <= 4 * 3, `${after - before} steps ran after the stall`);
    assert.deepEqual(log.errors, []);
    await context.close();
  });

  it("follows a resize to landscape with letterbox bars, in device pixels", async () => {
    const { context, page, log } = await start({ seed: "7" }, 2);
    await menu(page);
    assert.deepEqual((await h.state(page)).globals.windowSize, [960, 1440]);
    await page.setViewportSize({ width: 960, height: 540 });
    await h.until(page, (d) => d.globals.windowSize[0] === 1920 && d.globals.windowSize[1] === 1080, "the new size");
    const steps = (await h.state(page)).globals.steps;
    await h.until(page, (d, from) => d.globals.steps > from + 2, "a frame at the new size", { arg: steps });
    const png = await h.screenshot(page); // 1920 x 1080 device pixels
    // Show-all: 720 design points over 1080 pixels, so the design area is 720 wide, centred.
    for (const x of [40, 560, 1380, 1880]) assert.deepEqual(h.pixel(png, x, 540), [0, 0, 0], `bar at ${x}`);
    assert.ok(near(h.pixel(png, 600 + 150 * 1.5, (720 - 200) * 1.5), [88, 189, 61]), "the Start button");
    assert.deepEqual(log.errors, []);
    await context.close();
  });
});
