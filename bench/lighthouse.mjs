// An outside audit of the page: Lighthouse (npm, bench/package.json) with its mobile preset (a
// 412 x 823 phone, 4x CPU slow-down, a slow 4G network simulated) against Debian's Chromium,
// over the built site served locally. Prints the four category scores and the audits that cost
// points.
//
//   node bench/lighthouse.mjs [--site DIR] [--runs N] [--json FILE]
//
// Needs the bench packages of bench/package.json (bench/lighthouse.sh installs them).
import path from "node:path";
import { writeFile } from "node:fs/promises";
import lighthouse from "lighthouse";
import * as chromeLauncher from "chrome-launcher";
import { serve, chromiumPath, siteDir } from "../web/tests/harness.mjs";

const args = process.argv.slice(2);
let site = siteDir, runs = 3, jsonOut = null;
for (let i = 0; i < args.length; i++) {
  const a = args[i], v = args[i + 1];
  if (a === "--site" && v) { site = path.resolve(v); i++; }
  else if (a === "--runs" && v) { runs = Math.max(1, Number(v)); i++; }
  else if (a === "--json" && v) { jsonOut = v; i++; }
  else { console.error(`unknown argument ${a}`); process.exit(2); }
}

const server = await serve(site);
const flags = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run", "--mute-audio"];
if (process.getuid?.() === 0) flags.push("--no-sandbox");
const chrome = await chromeLauncher.launch({ chromePath: chromiumPath(), chromeFlags: flags });
const all = [];
try {
  for (let r = 0; r < runs; r++) {
    const result = await lighthouse(server.url, { port: chrome.port, output: "json", logLevel: "error", formFactor: "mobile",
      onlyCategories: ["performance", "accessibility", "best-practices", "seo"] });
    const lhr = result.lhr;
    const scores = Object.fromEntries(Object.entries(lhr.categories).map(([k, c]) => [k, Math.round((c.score ?? 0) * 100)]));
    const lost = [];
    for (const [, c] of Object.entries(lhr.categories)) {
      for (const ref of c.auditRefs) {
        const a = lhr.audits[ref.id];
        if (ref.weight > 0 && a.score !== null && a.score < 1) lost.push(`${ref.id} (${a.displayValue || a.score})`);
      }
    }
    const metrics = ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift", "speed-index"]
      .map((id) => `${id.replace(/-/g, " ")} ${lhr.audits[id]?.displayValue ?? "?"}`);
    all.push({ scores, lost, metrics });
    console.log(`run ${r + 1}: performance ${scores.performance}, accessibility ${scores.accessibility}, best practices ` +
      `${scores["best-practices"]}, SEO ${scores.seo}`);
    console.log(`  ${metrics.join(", ")}`);
    if (lost.length) console.log(`  below full marks: ${lost.join("; ")}`);
  }
  if (jsonOut) await writeFile(jsonOut, JSON.stringify(all, null, 1));
} finally {
  await chrome.kill();
  await server.close();
}
