// The web page played in headless Chromium through Playwright, with real mouse events on the
// canvas. Run by tools/test-web.sh, which builds the page and serves it on 127.0.0.1.
//   node web.test.js URL OUT_DIR NATIVE_SCREENS_DIR SCENES_FILE
// Prints one line per test and the figures; exits 1 when a test failed.
"use strict";
const fs = require("fs");
const path = require("path");
const {chromium} = require("playwright-core");

const [url, outDir, nativeDir, scenesFile] = process.argv.slice(2);
const repo = path.resolve(__dirname, "..", "..");
fs.mkdirSync(outDir, {recursive: true});
const figures = {};

// Debian's chromium unless CHROMIUM names another; nothing is downloaded.
function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const p = path.join(dir, "chromium");
    if (fs.existsSync(p)) return p;
  }
  return "/usr/bin/chromium";
}

async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    // The machine's network is closed: without these Chromium keeps dialling out.
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-quic", "--mute-audio",
           "--autoplay-policy=no-user-gesture-required"],
  });
}

// A page whose every request stays on loopback, with its console errors collected.
async function openPage(browser, {viewport = {width: 1280, height: 720}} = {}) {
  const context = await browser.newContext({viewport});
  await context.route("**/*", (route) => {
    const host = new URL(route.request().url()).hostname;
    return host === "127.0.0.1" ? route.continue() : route.abort();
  });
  const page = await context.newPage();
  page.errors = [];
  page.on("console", (m) => { if (m.type() === "error") page.errors.push(m.text()); });
  page.on("pageerror", (e) => page.errors.push(String(e)));
  return {context, page};
}

async function state(page) {
  return JSON.parse(await page.evaluate(() => UTF8ToString(Module._rw_state())));
}

async function waitFor(page, what, predicate, seconds = 30) {
  const until = Date.now() + seconds * 1000;
  for (;;) {
    const s = await state(page).catch(() => null);
    if (s && predicate(s)) return s;
    if (Date.now() > until) throw new Error("timed out waiting for " + what);
    await page.waitForTimeout(50);
  }
}

async function started(page, seconds = 60) {
  await page.waitForFunction(() => window.Module && Module.calledRun && Module._rw_state,
                             null, {timeout: seconds * 1000});
}

function sceneIs(name) { return (s) => s.scene && s.scene.name === name; }

function active(s, p) {
  const o = s.objects.find((x) => x.path === p);
  return o && o.activeInHierarchy;
}

function coins(s) {
  return s.settings.HighsSore ? s.settings.HighsSore.int : 0;
}

// The page point of a logical screen point: the canvas letterboxes the logical screen.
async function pagePoint(page, objectPath) {
  const text = await page.evaluate((p) => {
    const where = UTF8ToString(Module._rw_locate(stringToNewUTF8(p)));
    return where;
  }, objectPath);
  if (!text) throw new Error("nothing on the screen at " + objectPath);
  const [x, y, w, h] = text.split(" ").map(Number);
  const box = await page.locator("#canvas").boundingBox();
  const scale = Math.min(box.width / w, box.height / h);
  const left = box.x + (box.width - w * scale) / 2;
  const top = box.y + (box.height - h * scale) / 2;
  return {x: left + x * scale, y: top + y * scale};
}

async function tap(page, objectPath) {
  const p = await pagePoint(page, objectPath);
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await page.waitForTimeout(60);
  await page.mouse.up();
}

async function drag(page, from, to, ms = 500) {
  const a = await pagePoint(page, from);
  const b = await pagePoint(page, to);
  await page.mouse.move(a.x, a.y);
  await page.mouse.down();
  const steps = Math.max(2, Math.round(ms / 16));
  for (let i = 1; i <= steps; i++) {
    await page.mouse.move(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
    await page.waitForTimeout(16);
  }
  await page.mouse.up();
}

async function shot(page, name) {
  const file = path.join(outDir, name + ".png");
  await page.locator("#canvas").screenshot({path: file});
  return file;
}

// To the selection screen from a fresh start: the privacy popup answered, Play pressed.
async function toSelection(page) {
  await waitFor(page, "the main menu", (s) => sceneIs("Main_Menu")(s) &&
                active(s, "/Canvas/PrivacyPopup/Panel/AcceptButton") || sceneIs("Main_Menu")(s) &&
                !active(s, "/Canvas/PrivacyPopup"));
  const s = await state(page);
  if (active(s, "/Canvas/PrivacyPopup/Panel/AcceptButton")) {
    await page.waitForTimeout(800);
    await tap(page, "/Canvas/PrivacyPopup/Panel/AcceptButton");
    await page.waitForTimeout(800);
  }
  await tap(page, "/Canvas/PlayButton");
  await waitFor(page, "the selection", sceneIs("Selection"));
  await page.waitForTimeout(1500);
}

// From a game's loading screen into the game: the bar fills, then "tap to continue".
async function throughLoading(page, loading, game) {
  await waitFor(page, loading, sceneIs(loading));
  await waitFor(page, "tap to continue on " + loading, (s) => active(s, "/Canvas/TapToContinue"), 20);
  await page.waitForTimeout(300);
  await tap(page, "/Canvas/TapToContinue");
  await waitFor(page, game, sceneIs(game));
}

const tests = [];
function test(name, body) { tests.push({name, body}); }

test("the first menu frame appears", async (browser) => {
  const {context, page} = await openPage(browser);
  const t0 = Date.now();
  await page.goto(url);
  await started(page);
  await waitFor(page, "the main menu", sceneIs("Main_Menu"));
  // The menu's frame is on the canvas: the page is not one colour.
  await page.waitForTimeout(300);
  figures.firstMenuMs = Date.now() - t0;
  const png = await page.locator("#canvas").screenshot();
  if (png.length < 20000) throw new Error("the first menu frame looks empty");
  await shot(page, "Main_Menu");
  if (page.errors.length) throw new Error("console errors: " + page.errors.join(" | "));
  await context.close();
});

// A host that leaves out the isolation headers gets a page that says what is missing, not a
// blank or a crash.
test("without the isolation headers the page says why it cannot start", async (browser) => {
  const context = await browser.newContext({viewport: {width: 1280, height: 720}});
  await context.route("**/*", async (route) => {
    if (new URL(route.request().url()).hostname !== "127.0.0.1") return route.abort();
    const response = await route.fetch();
    const headers = response.headers();
    delete headers["cross-origin-opener-policy"];
    delete headers["cross-origin-embedder-policy"];
    return route.fulfill({response, headers});
  });
  const page = await context.newPage();
  await page.goto(url);
  const text = await page.locator("#message").textContent();
  if (!/Cross-Origin-Opener-Policy/.test(text)) throw new Error("the page says: " + text);
  if (await page.evaluate(() => !!document.querySelector("script[src='robot-workshop.js']")))
    throw new Error("the game was loaded anyway");
  await page.screenshot({path: path.join(outDir, "no-isolation.png")});
  await context.close();
});

test("a purchase is kept across a reload", async (browser) => {
  const {context, page} = await openPage(browser);
  await page.goto(url);
  await started(page);
  await waitFor(page, "the main menu", sceneIs("Main_Menu"));
  await page.evaluate(() => Module._rw_store_int(stringToNewUTF8("HighsSore"), 100));
  await toSelection(page);
  await tap(page, "/Canvas/Entries/ArmorUp/Lock_ArmorUp");
  const bought = await waitFor(page, "the purchase", (s) => s.settings.Lock_ArmorUp &&
                               s.settings.Lock_ArmorUp.int === 1, 10);
  if (coins(bought) !== 50) throw new Error("the lock cost " + (100 - coins(bought)));
  await page.reload();
  await started(page);
  const after = await waitFor(page, "the main menu", sceneIs("Main_Menu"));
  if (coins(after) !== 50 || after.settings.Lock_ArmorUp.int !== 1)
    throw new Error("after the reload: coins " + coins(after) + ", lock " +
                    JSON.stringify(after.settings.Lock_ArmorUp));
  if (page.errors.length) throw new Error("console errors: " + page.errors.join(" | "));
  await context.close();
});


// Every scene of the build list, started as `--scene NAME --seed 7` starts it, is drawn as the
// native game's headless run draws it. The two differ where they may: anything animated is a
// frame or two apart (the browser's frames follow its clock, the headless ones 1/60 s steps),
// and a browser's canvas may scale and blend a pixel differently from SDL's software renderer.
// So a picture matches when at most 8% of its pixels differ by more than 64 in some channel and
// the mean difference stays under 10 of 255; a missing sprite, a wrong layout, a blank or
// black screen, or a shifted scene is far beyond that.
const kFarPixel = 64;
const kMaxFarShare = 0.08;
const kMaxMean = 10;

async function compare(page, fileA, fileB) {
  const a = "data:image/png;base64," + fs.readFileSync(fileA).toString("base64");
  const b = "data:image/png;base64," + fs.readFileSync(fileB).toString("base64");
  return page.evaluate(async ([a, b, far]) => {
    async function pixels(src) {
      const img = new Image();
      img.src = src;
      await img.decode();
      const c = document.createElement("canvas");
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext("2d");
      g.drawImage(img, 0, 0);
      return {w: img.width, h: img.height, d: g.getImageData(0, 0, img.width, img.height).data};
    }
    const pa = await pixels(a), pb = await pixels(b);
    if (pa.w !== pb.w || pa.h !== pb.h) return {size: [pa.w, pa.h, pb.w, pb.h]};
    let farCount = 0, sum = 0;
    for (let i = 0; i < pa.d.length; i += 4) {
      let m = 0;
      for (let k = 0; k < 3; k++) {
        const d = Math.abs(pa.d[i + k] - pb.d[i + k]);
        sum += d;
        if (d > m) m = d;
      }
      if (m > far) farCount++;
    }
    const n = pa.d.length / 4;
    return {farShare: farCount / n, mean: sum / (3 * n)};
  }, [a, b, kFarPixel]);
}

test("every scene looks as it does natively", async (browser) => {
  const scenes = fs.readFileSync(scenesFile, "utf8").trim().split("\n").map((l) => l.split(" "));
  const {context, page} = await openPage(browser);
  const problems = [];
  const results = {};
  for (const [scene, seconds] of scenes) {
    await page.goto(url + "?scene=" + scene + "&seed=7");
    await started(page);
    await waitFor(page, scene, (s) => s.time && s.time.real >= Number(seconds));
    const file = await shot(page, "scene-" + scene);
    const native = path.join(nativeDir, scene + ".png");
    const r = await compare(page, file, native);
    results[scene] = r;
    if (r.size) problems.push(scene + ": size " + r.size.join("x"));
    else if (r.farShare > kMaxFarShare || r.mean > kMaxMean)
      problems.push(`${scene}: ${(100 * r.farShare).toFixed(1)}% far pixels, mean ${r.mean.toFixed(1)}`);
  }
  fs.writeFileSync(path.join(outDir, "compare.json"), JSON.stringify(results, null, 1));
  if (page.errors.length) problems.push("console errors: " + page.errors.join(" | "));
  await context.close();
  if (problems.length) throw new Error(problems.join("; "));
});

// The tour with the mouse as the finger: a robot built by dragging its parts, the runner flown
// with an ad closed on the way, all from a fresh start.
test("the tour plays with real pointer events", async (browser) => {
  const {context, page} = await openPage(browser);
  await page.goto(url);
  await started(page);
  await toSelection(page);
  await shot(page, "tour-selection");

  // The free card plays an interstitial first; closing it goes on to the game.
  for (let attempt = 0; attempt < 3; attempt++) {
    await tap(page, "/Canvas/Entries/Build");
    const next = await waitFor(page, "the interstitial or the loading screen",
                               (s) => active(s, "/AdOverlay/Close") ||
                                      sceneIs("Loading_Assembler")(s), 15);
    if (!active(next, "/AdOverlay/Close")) break;
    await page.waitForTimeout(500);
    await shot(page, "tour-interstitial");
    await tap(page, "/AdOverlay/Close");
    await page.waitForTimeout(1500);
    if (sceneIs("Loading_Assembler")(await state(page))) break;
  }
  await throughLoading(page, "Loading_Assembler", "Assembler");
  const steps = JSON.parse(fs.readFileSync(path.join(repo, "tests/e2e/assembler.script.json")));
  for (const step of steps) {
    await waitFor(page, step.drag, (s) => active(s, step.drag), 20);
    await page.waitForTimeout(400);  // the part has popped in
    await drag(page, step.drag, step.to);
    await page.waitForTimeout(200);
  }
  await page.waitForTimeout(1500);
  await shot(page, "tour-assembled");
  const built = await state(page);
  const placed = steps.filter((st) => !active(built, st.drag)).length;
  if (placed < steps.length) throw new Error(`${placed} of ${steps.length} parts placed`);

  // Back to the selection, on to the runner.
  await page.goto(url + "?scene=Selection&seed=7");
  await started(page);
  await page.waitForTimeout(1500);
  await tap(page, "/Canvas/Entries/MoreButton");
  await page.waitForTimeout(1200);
  await tap(page, "/Canvas/Entries2/Runner");
  await throughLoading(page, "Loading_Runner", "Robot_Runner");
  await page.waitForTimeout(2000);
  await tap(page, "/Canvas/Hud/PauseButton");
  // The pause shows an interstitial when one is due; the panel is under it.
  const paused = await waitFor(page, "the pause panel or its ad",
                               (s) => active(s, "/AdOverlay/Close") ||
                                      active(s, "/Canvas/GamePause/Panel/Resume"), 15);
  if (active(paused, "/AdOverlay/Close")) {
    await page.waitForTimeout(300);
    await shot(page, "tour-pause-ad");
    await tap(page, "/AdOverlay/Close");
  }
  await waitFor(page, "the pause panel", (s) => !active(s, "/AdOverlay/Close") &&
                active(s, "/Canvas/GamePause/Panel/Resume"), 10);
  await shot(page, "tour-paused");
  await page.waitForTimeout(500);
  await tap(page, "/Canvas/GamePause/Panel/Resume");
  await page.waitForTimeout(500);
  const before = await state(page);
  await page.evaluate(() => Module._rw_step_ms());
  const t0 = Date.now();
  for (let i = 0; i < 6; i++) {
    const p = await pagePoint(page, "/TouchArea");
    await page.mouse.move(p.x, p.y);
    await page.mouse.down();
    await page.waitForTimeout(550);
    await page.mouse.up();
    await page.waitForTimeout(1000);
  }
  const after = await state(page);
  await shot(page, "tour-runner");
  figures.runnerFps = (after.time.frame - before.time.frame) / ((Date.now() - t0) / 1000);
  figures.runnerStepMs = await page.evaluate(() => Module._rw_step_ms());
  if (!sceneIs("Robot_Runner")(after)) throw new Error("left the runner: " + after.scene.name);
  if (page.errors.length) throw new Error("console errors: " + page.errors.join(" | "));
  await context.close();
});

// A reload or a closed tab at any moment keeps every purchase the game showed: 50 purchases,
// each interrupted at a random moment; after each the coins and the lock agree, and a purchase
// that was on the screen (stored and copied to IndexedDB) is still there.
test("reloads at random moments keep every acknowledged purchase", async (browser) => {
  const {context} = await openPage(browser);
  let page = await context.newPage();
  const errors = [];
  const watch = (p) => {
    p.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    p.on("pageerror", (e) => errors.push(String(e)));
  };
  watch(page);
  const selection = url + "?scene=Selection&seed=7";
  const settings = async () => {
    const s = await state(page);
    return {coins: coins(s), lock: s.settings.Lock_ArmorUp ? s.settings.Lock_ArmorUp.int : 0};
  };
  const persisted = () => page.waitForFunction(() => !(Module.rwPersist && Module.rwPersist.running));
  let acknowledged = 0, interrupted = 0;
  // A fixed seed: a failure can be run again as it happened.
  let seed = 12345;
  const random = () => ((seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648);
  for (let i = 0; i < 50; i++) {
    await page.goto(selection);
    await started(page);
    await page.evaluate(() => {
      Module._rw_store_int(stringToNewUTF8("HighsSore"), 100);
      Module._rw_store_int(stringToNewUTF8("Lock_ArmorUp"), 0);
    });
    await persisted();
    await page.goto(selection);
    await started(page);
    await page.waitForTimeout(1200);
    await tap(page, "/Canvas/Entries/ArmorUp/Lock_ArmorUp");
    await page.waitForTimeout(Math.floor(random() * 120));
    // What the game has shown by now: a purchase is shown once stored and copied.
    const seen = await page.evaluate(() => {
      const s = JSON.parse(UTF8ToString(Module._rw_state()));
      const lock = s.settings.Lock_ArmorUp ? s.settings.Lock_ArmorUp.int : 0;
      return {lock, copying: !!(Module.rwPersist && Module.rwPersist.running)};
    });
    const shown = seen.lock === 1 && !seen.copying;
    if (i % 2 === 0) {
      await page.reload({waitUntil: "commit"});
    } else {
      await page.close();  // a closed tab
      page = await context.newPage();
      watch(page);
      await page.goto(selection);
    }
    await started(page);
    const now = await settings();
    const before = now.coins === 100 && now.lock === 0;
    const afterBuy = now.coins === 50 && now.lock === 1;
    if (!before && !afterBuy)
      throw new Error(`round ${i}: coins ${now.coins} with the lock at ${now.lock}`);
    if (shown && !afterBuy) throw new Error(`round ${i}: a shown purchase was lost`);
    if (shown) acknowledged++;
    if (!afterBuy) interrupted++;
  }
  figures.reloadRounds = {acknowledged, interrupted, total: 50};
  if (errors.length) throw new Error("console errors: " + errors.join(" | "));
  await context.close();
});

async function main() {
  const browser = await launch();
  let failed = 0;
  const only = process.env.RW_WEB_TESTS ? process.env.RW_WEB_TESTS.split(",") : null;
  for (const t of tests) {
    if (only && !only.some((o) => t.name.includes(o))) continue;
    const t0 = Date.now();
    try {
      await t.body(browser);
      console.log(`ok   ${t.name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${t.name}: ${e.message}`);
    }
  }
  await browser.close();
  console.log("figures " + JSON.stringify(figures));
  fs.writeFileSync(path.join(outDir, "figures.json"), JSON.stringify(figures, null, 1));
  process.exit(failed ? 1 : 0);
}

main().catch((e) => { console.error(e); process.exit(1); });
