// A first visit's bytes over the wire: a fresh browser profile opens the page and stays until the
// offline worker has cached the whole build; a local server counts every byte of every response
// it sends (bodies as stored, and what they are gzipped, as a compressing server would send them).
//
//   node bench/web_first_visit.mjs [--site DIR]...   (several sites: measured one after another)
import path from "node:path";
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { gzipSync } from "node:zlib";
import { launch, siteDir } from "../web/tests/harness.mjs";

const args = process.argv.slice(2);
const sites = [];
for (let i = 0; i < args.length; i++) {
  if (args[i] === "--site" && args[i + 1]) sites.push(path.resolve(args[++i]));
  else { console.error(`unknown argument ${args[i]}`); process.exit(2); }
}
if (!sites.length) sites.push(siteDir);

const TYPES = { ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml", ".png": "image/png" };

async function countingServer(root) {
  const sent = [];
  const server = createServer(async (req, res) => {
    try {
      let p = decodeURIComponent(new URL(req.url, "http://x").pathname);
      if (p.endsWith("/")) p += "index.html";
      const file = path.join(root, path.normalize(p).replace(/^(\.\.[/\\])+/, ""));
      if (!file.startsWith(root) || !(await stat(file)).isFile()) throw new Error("not found");
      const body = await readFile(file);
      sent.push({ path: p, bytes: body.length, gzip: gzipSync(body, { level: 9 }).length });
      res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  return { url: `http://127.0.0.1:${server.address().port}/`, sent, close: () => new Promise((r) => server.close(r)) };
}

const browser = await launch();
try {
  for (const site of sites) {
    const server = await countingServer(site);
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    try {
      const page = await context.newPage();
      page.on("crash", () => console.error("the page crashed"));
      page.on("pageerror", (e) => console.error(String(e)));
      await page.goto(server.url);
      await page.waitForFunction(() => window.mergeroll && window.mergeroll.frames() >= 2, null, { timeout: 30000 });
      // The worker is active once its install has cached every file.
      await page.evaluate(() => navigator.serviceWorker.ready);
      const cached = await page.evaluate(async () => {
        const keys = (await caches.keys()).filter((k) => k.startsWith("mergeroll-") && k !== "mergeroll-received");
        return keys.length ? (await (await caches.open(keys[0])).keys()).length : 0;
      });
      const total = server.sent.reduce((s, x) => s + x.bytes, 0), gz = server.sent.reduce((s, x) => s + x.gzip, 0);
      const page1 = server.sent.filter((x) => !x.path.endsWith("sw.js"));
      const byPath = {};
      for (const x of server.sent) byPath[x.path] = (byPath[x.path] || 0) + 1;
      const twice = Object.entries(byPath).filter(([, n]) => n > 1).map(([p, n]) => `${p} x${n}`);
      console.log(`${site}: ${server.sent.length} responses, ${total} B as stored, ${gz} B gzipped; ` +
        `${cached} files cached; fetched more than once: ${twice.join(", ") || "none"} (${page1.length} requests)`);
    } finally {
      await context.close();
      await server.close();
    }
  }
} finally {
  await browser.close();
}
