// browser.js: what the browser scripts share (web_test.js, access_test.js,
// bench_web.js): a static server for a built site on 127.0.0.1, Debian's
// chromium started headless over the DevTools protocol (playwright-core)
// with a fresh profile, and the checks' report.
//
//   const { serve, launch, checks } = require("./browser");
//   const server = await serve(dir);            // server.address().port
//   const browser = await launch({ viewport }); // browser.context, browser.close()
//   const { check, finish } = checks("web_test");
//   check(ok, "what", "detail"); ... finish();  // prints the tally, exits 0 or 1
"use strict";
const http = require("http");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm" };

// Serves the files below dir; "/" is index.html; nothing outside dir.
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(req.url.split("?")[0]);
    if (name === "/") name = "/index.html";
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root)) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// Chromium (QUILLON_CHROMIUM or /usr/bin/chromium) with a profile of its
// own; options go to launchPersistentContext (a viewport, say). close()
// ends it and removes the profile.
async function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "quillon-chromium-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.QUILLON_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync"],
    ...options,
  });
  return {
    context,
    close: async () => {
      await context.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// One line per check ("ok" or "FAIL"); finish() prints the tally and exits.
function checks(name) {
  let failures = 0;
  return {
    check(ok, what, detail) {
      console.log(`${ok ? "ok  " : "FAIL"} ${what}${detail ? ": " + detail : ""}`);
      if (!ok) failures++;
    },
    finish() {
      console.log(failures ? `${name}: ${failures} check(s) failed` : `${name}: all checks passed`);
      process.exit(failures ? 1 : 0);
    },
  };
}

module.exports = { serve, launch, checks };
