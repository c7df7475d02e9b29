// access_test.js: the web edition on a phone and for a screen reader, in
// Debian's headless chromium with touch emulation (DevTools protocol through
// playwright-core). Checks:
//   - held upright and sideways, on a phone of 3 device pixels a point and
//     on one of 2, the whole frame fits the screen, the view has the
//     device's pixels, every flat frame pixel shows in its place and the
//     page text's edges are at most one blended pixel wide (scaled by area:
//     no column or row dropped); the question's buttons are big enough for a
//     finger, and a tap answers;
//   - a tap on menu row 2 shows page 2; a finger dragged up the pane moves
//     the text up with it; a flick glides on beyond the finger and then
//     stops; a finger held on the up arrow scrolls; a tap on the quit mark
//     closes the issue;
//   - the accessibility tree: the canvas has a name, the menu is a list of
//     eleven buttons named as on screen, Tab and Enter reach them and press
//     them, and the shown page's text is in a live region, as Unicode.
//
//   node tests/web/access_test.js SITE_DIR
"use strict";
const { serve, launch, checks } = require("./browser");

const siteDir = process.argv[2];
if (!siteDir) {
  console.error("usage: node access_test.js SITE_DIR");
  process.exit(2);
}
const W = 800, H = 600;
const { check, finish } = checks("access_test");

// A page on an emulated touch screen of w x h points at dpr device pixels each.
async function phonePage(context, base, w, h, dpr) {
  const page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error:", e.message));
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setDeviceMetricsOverride", { width: w, height: h, deviceScaleFactor: dpr, mobile: true });
  await cdp.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await page.goto(base + "/");
  await page.waitForSelector("#dialog:not([hidden])", { timeout: 20000 });
  return { page, cdp };
}

// Touch at CSS points: a list of [type, x, y, pause ms].
async function touch(cdp, page, steps) {
  for (const [type, x, y, pause] of steps) {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y }] });
    if (pause) await page.waitForTimeout(pause);
  }
}

// The CSS point at the centre of frame pixel (fx, fy).
async function pointOf(page, fx, fy) {
  const b = await page.locator("#screen").boundingBox();
  return [b.x + ((fx + 0.5) * b.width) / W, b.y + ((fy + 0.5) * b.height) / H];
}

const scroll = (page) => page.evaluate(() => Module._quillon_page_scroll());
const frames = (page) => page.evaluate(() => QuillonWeb.frames);
async function settle(page, n) {
  const at = await frames(page);
  await page.waitForFunction((a) => QuillonWeb.frames >= a, at + n, { timeout: 10000 });
}

// The view against the frame: flat frame pixels at the centres of their
// places, and the pane text's sharp edges counted with their blended width.
function measureView() {
  const W = 800, H = 600, pane = [44, 185, 762, 579];
  const s = document.getElementById("screen"), v = document.getElementById("view");
  const f = s.getContext("2d").getImageData(0, 0, W, H).data;
  const o = v.getContext("2d").getImageData(0, 0, v.width, v.height).data;
  const fp = (x, y) => (f[4 * (y * W + x)] << 16) | (f[4 * (y * W + x) + 1] << 8) | f[4 * (y * W + x) + 2];
  const op = (x, y) => (o[4 * (y * v.width + x)] << 16) | (o[4 * (y * v.width + x) + 1] << 8) | o[4 * (y * v.width + x) + 2];
  const dist = (a, b) => Math.max(Math.abs((a >> 16) - (b >> 16)), Math.abs(((a >> 8) & 255) - ((b >> 8) & 255)),
                                  Math.abs((a & 255) - (b & 255)));
  const cx = (i) => Math.floor(((2 * i + 1) * v.width) / (2 * W)), cy = (i) => Math.floor(((2 * i + 1) * v.height) / (2 * H));
  let flat = 0, misplaced = 0, edges = 0, wide = 0;
  for (let y = 1; y < pane[3]; y++)
    for (let x = 1; x < W - 1; x++) {
      const c = fp(x, y);
      let same = true;
      for (let k = -1; k <= 1 && same; k++) for (let j = -1; j <= 1 && same; j++) same = fp(x + j, y + k) === c;
      if (!same) continue;
      flat++;
      if (dist(op(cx(x), cy(y)), c) > 8) misplaced++;
    }
  for (const [dx, dy] of [[1, 0], [0, 1]])
    for (let y = pane[1] + 1; y < pane[3] - 3; y++)
      for (let x = pane[0] + 1; x < pane[2] - 3; x++) {
        const a = fp(x, y), b = fp(x + dx, y + dy), contrast = dist(a, b);
        if (contrast < 64) continue;
        let plateau = true;
        for (let k = -1; k <= 1 && plateau; k++) {
          const ox = dy * k, oy = dx * k;
          plateau = fp(x - dx + ox, y - dy + oy) === a && fp(x + ox, y + oy) === a &&
                    fp(x + dx + ox, y + dy + oy) === b && fp(x + 2 * dx + ox, y + 2 * dy + oy) === b;
        }
        if (!plateau) continue;
        edges++;
        const tol = contrast / 6;
        const from = dx ? cx(x - 1) : cy(y - 1), to = dx ? cx(x + 2) : cy(y + 2), fixed = dx ? cy(y) : cx(x);
        let lastA = -1, firstB = -1;
        for (let i = from; i <= to; i++) {
          const p = dx ? op(i, fixed) : op(fixed, i);
          if (dist(p, a) <= tol) lastA = i;
          if (firstB < 0 && dist(p, b) <= tol) firstB = i;
        }
        if (lastA < 0 || firstB < 0 || firstB - lastA - 1 > 1) wide++;
      }
  return { flat, misplaced, edges, wide, view: [v.width, v.height] };
}

(async () => {
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await launch();
  const context = browser.context;
  try {
    // --- phones, both ways round ---
    for (const [w, h, dpr] of [[390, 844, 3], [844, 390, 3], [360, 740, 2]]) {
      const { page, cdp } = await phonePage(context, base, w, h, dpr);
      const name = `${w}x${h} at ${dpr}x`;
      const yes = await page.locator("#yes").boundingBox(), no = await page.locator("#no").boundingBox();
      check(yes.width >= 44 && yes.height >= 44 && no.width >= 44 && no.height >= 44,
            `${name}: the question's buttons are big enough for a finger`, `${no.width}x${no.height} points`);
      await touch(cdp, page, [["touchStart", no.x + no.width / 2, no.y + no.height / 2, 50],
                              ["touchEnd", 0, 0, 0]]);
      await page.waitForFunction(() => QuillonWeb.frames > 20, null, { timeout: 10000 });
      const b = await page.locator("#view").boundingBox();
      const m = await page.evaluate(measureView);
      const want = QuillonWebPlace(Math.floor(w * dpr), Math.floor(h * dpr));
      check(b.x >= 0 && b.y >= 0 && b.x + b.width <= w + 0.5 && b.y + b.height <= h + 0.5 &&
            m.view[0] === want[0] && m.view[1] === want[1],
            `${name}: the whole frame fits, at the device's pixels`, `${m.view.join("x")} pixels, ${b.width}x${b.height} points`);
      check(m.misplaced <= m.flat / 1000 && m.edges > 1000 && m.wide <= m.edges / 10,
            `${name}: scaled by area`, `${m.wide} of ${m.edges} edges wider than one pixel, ${m.misplaced} of ${m.flat} flat pixels off`);
      await page.close();
    }

    // --- touch ---
    const { page, cdp } = await phonePage(context, base, 844, 390, 2);
    await page.keyboard.press("Escape");
    await page.waitForFunction(() => QuillonWeb.frames > 20, null, { timeout: 10000 });
    const first = await page.evaluate(() => Module._quillon_page_row(0));
    const [mx, my] = await pointOf(page, 680, 25);  // menu row 2, a long page
    await touch(cdp, page, [["touchStart", mx, my, 100], ["touchEnd", 0, 0, 0]]);
    await settle(page, 5);
    const rows2 = await page.evaluate(() => [Module._quillon_page_row(0), Module._quillon_page_rows()]);
    check(rows2[0] !== first && rows2[1] > 100, "a tap on menu row 2 shows page 2", `${rows2[1]} rows`);

    const box = await page.locator("#screen").boundingBox();
    const perFrame = box.height / H;  // points a frame pixel
    const [px, py] = await pointOf(page, 300, 500);
    let at = await scroll(page);
    const drag = [["touchStart", px, py, 50]];
    for (let i = 1; i <= 12; i++) drag.push(["touchMove", px, py - 10 * i * perFrame, 60]);
    drag.push(["touchMove", px, py - 120 * perFrame, 400], ["touchEnd", 0, 0, 0]);
    await touch(cdp, page, drag);
    await settle(page, 20);
    let moved = (await scroll(page)) - at;
    check(Math.abs(moved - 120) <= 7, "a finger dragged 120 frame pixels up the pane moves the text with it", `${moved}`);

    at = await scroll(page);
    // The flick's moves come from the page itself, one a frame: over the
    // protocol each would take as long as the machine's load makes it.
    await page.evaluate(async ([x, y, step]) => {
      const c = document.getElementById("screen");
      const send = (type, dy) => {
        const t = new Touch({ identifier: 7, target: c, clientX: x, clientY: y - dy });
        c.dispatchEvent(new TouchEvent(type, { cancelable: true, bubbles: true, touches: type === "touchend" ? [] : [t],
                                               targetTouches: type === "touchend" ? [] : [t], changedTouches: [t] }));
      };
      send("touchstart", 0);
      for (let i = 1; i <= 4; i++) {
        await new Promise((r) => setTimeout(r, 16));
        send("touchmove", step * i);
      }
      send("touchend", step * 4);
    }, [px, py, 25 * perFrame]);
    await settle(page, 60);
    const glided = (await scroll(page)) - at;
    await settle(page, 20);
    const still = (await scroll(page)) - at;
    check(glided >= 112 && still === glided, "a flick of 100 frame pixels glides on and stops", `${glided}, then ${still}`);
    // The view is redrawn only where the frame changed: after all that
    // scrolling it must still be the frame's picture.
    const after = await page.evaluate(measureView);
    check(after.misplaced <= after.flat / 1000 && after.edges > 1000 && after.wide <= after.edges / 10,
          "after scrolling the view still shows the frame", `${after.misplaced} of ${after.flat} flat pixels off`);

    at = await scroll(page);
    const [ax, ay] = await pointOf(page, 747, 190);  // the up arrow
    await touch(cdp, page, [["touchStart", ax, ay, 500]]);
    const held = (await scroll(page)) - at;
    await touch(cdp, page, [["touchEnd", 0, 0, 0]]);
    check(held > 24, "a finger held on the up arrow scrolls", `${held}`);

    const [qx, qy] = await pointOf(page, 4, 4);
    await touch(cdp, page, [["touchStart", qx, qy, 100], ["touchEnd", 0, 0, 0]]);
    await page.waitForSelector("#closed:not([hidden])", { timeout: 5000 }).catch(() => {});
    check(await page.isVisible("#closed"), "a tap on the quit mark closes the issue");
    await page.close();

    // --- the accessibility tree ---
    const desk = await context.newPage();
    await desk.setViewportSize({ width: 1024, height: 768 });
    await desk.goto(base + "/");
    await desk.waitForSelector("#dialog:not([hidden])", { timeout: 20000 });
    await desk.keyboard.press("Escape");
    await desk.waitForFunction(() => QuillonWeb.frames > 20, null, { timeout: 10000 });
    const ax2 = await context.newCDPSession(desk);
    const tree = async () => (await ax2.send("Accessibility.getFullAXTree")).nodes;
    let nodes = await tree();
    const named = (n) => (n.name && n.name.value) || "";
    const canvas = nodes.find((n) => n.role && n.role.value === "image" && /QUILLON/.test(named(n)));
    check(!!canvas, "the canvas has a name", canvas ? named(canvas) : "");
    const buttons = nodes.filter((n) => n.role && n.role.value === "button" && /^F\d+ /.test(named(n)));
    const names = buttons.map(named);
    check(names.length === 11 && names[0] === "F1 INSTRUCTIONS" && names[2] === "F3 MONTHLY CHART" &&
          names[10] === "F11 MUSIC ON / OFF", "the menu is eleven buttons named as on screen", names.join(", "));
    const items = nodes.filter((n) => n.role && n.role.value === "listitem");
    check(nodes.some((n) => n.role && n.role.value === "list") && items.length === 11, "the buttons are a list of eleven",
          `${items.length} items`);
    const region = () => nodes.find((n) => named(n) === "Page text");
    let r = region();
    const live = r && (r.properties || []).find((p) => p.name === "live");
    check(!!live && live.value.value === "polite", "the page's text is a live region");
    const text = () => desk.evaluate(() => document.getElementById("page-text").textContent);
    check(/Welcome to QUILLON/.test(await text()), "page 1's text is in the document");
    let tabs = 0;
    while (tabs++ < 20 && !/^F2 /.test(await desk.evaluate(() => document.activeElement.textContent))) await desk.keyboard.press("Tab");
    await desk.keyboard.press("Enter");
    await settle(desk, 5);
    const t2 = await text();
    check(/Group release statistics/.test(t2) && /·/.test(t2) && !/\uFFFD/.test(t2),
          "Tab and Enter reach the F2 button: page 2's text, as Unicode", t2.split("\n").slice(0, 3).join(" | "));
    nodes = await tree();
    r = region();
    check(!!r, "the new text is in the accessibility tree");
    await desk.close();
  } catch (e) {
    check(false, "the run", e.stack || String(e));
  } finally {
    await browser.close();
    server.close();
  }
  finish();
})();

// The view's size on a w x h device-pixel screen, as the page places it.
function QuillonWebPlace(w, h) {
  if (w * H <= h * W) return [w, Math.floor((w * H + W / 2) / W)];
  return [Math.floor((h * W + H / 2) / H), h];
}
