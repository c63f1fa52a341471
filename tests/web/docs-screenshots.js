// Takes docs/web.md's screenshots from the browser: the main menu, the level map and a
// battle, as headless Chromium shows the page (a 480 x 720 portrait phone), and the same
// menu in a landscape window with its letterbox bars.
//   node tests/web/docs-screenshots.js      (after scripts/web --build-only)
"use strict";

const path = require("path");
const h = require("./harness");

const out = (name) => path.join(h.ROOT, "docs", name);

(async () => {
  const server = await h.serve();
  const browser = await h.launch();
  try {
    const context = await h.phone(browser);
    const page = await context.newPage();
    await h.open(page, server.url, { seed: "7", time: "1767268800" });
    await h.until(page, (d) => d.globals.currentScene === 1 && d.globals.steps >= 100, "the main menu");
    await h.screenshot(page, out("web-menu.png"));
    await h.tap(page, 240, 220);
    await page.waitForFunction(() => window.vorelundTest.purchaseShown());
    await h.screenshot(page, out("web-purchase.png"));
    await page.click("#cancel");
    await h.until(page, (d) => d.host.some((r) => r.state === "declined"), "the map");
    await page.evaluate(() => window.vorelundTest.run("wait 1.5"));
    await h.screenshot(page, out("web-map.png"));

    const battle = await context.newPage();
    await h.open(battle, server.url, { seed: "7", time: "1767268800", level: "4", purchases: "decline" });
    await battle.evaluate(() => window.vorelundTest.run("wait 14\n" + "tap 240 420\nwait 0.3\n".repeat(6)));
    await h.screenshot(battle, out("web-battle.png"));

    await page.setViewportSize({ width: 900, height: 500 });
    await page.goBack();
    await h.until(page, (d) => d.globals.currentScene === 1 && d.globals.windowSize[0] === 900, "the menu, landscape");
    await page.evaluate(() => window.vorelundTest.run("wait 1"));
    await h.screenshot(page, out("web-landscape.png"));
    await context.close();
  } finally {
    await browser.close();
    await server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
