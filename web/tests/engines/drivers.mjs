// The other two browser engines, from Debian's packages and never downloaded: WebKit (WebKitGTK's
// MiniBrowser, driven through WebKitWebDriver under a private Xvfb) and Firefox ESR (driven through
// its own WebDriver BiDi port by puppeteer-core; Debian ships no geckodriver). Each is wrapped in
// the same small page object, shaped like the part of Playwright's page the tests use:
// evaluate(fn, arg), waitForFunction(fn, arg, { timeout }), goto, reload, screenshot, plus the
// engine's own finger: tap / press / moveTo / release in CSS pixels, and key(name) for one key.
import { spawn, execFileSync } from "node:child_process";
import { existsSync, readdirSync, mkdtempSync, rmSync } from "node:fs";
import { writeFile } from "node:fs/promises";
import { createServer } from "node:net";
import os from "node:os";
import path from "node:path";

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Helper processes (X server, driver) go with this process, however it ends.
const helpers = new Set();
process.on("exit", () => { for (const p of helpers) p.kill(); });
function helper(bin, args, options) {
  const p = spawn(bin, args, options);
  helpers.add(p);
  p.once("exit", () => helpers.delete(p));
  return p;
}

// Why an engine did not start, said in one line (no stack: the reason is the whole story).
export class EngineUnavailable extends Error {
  constructor(message) {
    super(message);
    this.name = "EngineUnavailable";
    this.stack = `${this.name}: ${message}`;
  }
}

function which(names) {
  for (const name of names) {
    if (name.includes("/")) {
      if (existsSync(name)) return name;
      continue;
    }
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch { /* try the next name */ }
  }
  return null;
}

function freePort() {
  return new Promise((resolve, reject) => {
    const s = createServer();
    s.once("error", reject);
    s.listen(0, "127.0.0.1", () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

// Whether the machine has a sound card or a running sound server. Without one Firefox's audio
// graph never leaves "suspended", so it then gets its mock audio back-end (WebKit's GStreamer falls
// back to a fake sink by itself).
export function hasSoundDevice() {
  try {
    if (readdirSync("/dev/snd").some((f) => /^pcmC\d+D\d+p$/.test(f))) return true;
  } catch { /* no ALSA devices */ }
  const runtime = process.env.XDG_RUNTIME_DIR;
  return !!process.env.PULSE_SERVER || (!!runtime && (existsSync(path.join(runtime, "pulse", "native")) || existsSync(path.join(runtime, "pipewire-0"))));
}

// Shared by both engines: polling for a condition and a tap.
class EnginePage {
  async waitForFunction(fn, arg, { timeout = 30000, polling = 30 } = {}) {
    const end = Date.now() + timeout;
    let last;
    for (;;) {
      try {
        const v = await this.evaluate(fn, arg);
        if (v) return v;
      } catch (e) {
        last = e; // a page between two documents (a reload) cannot answer yet
      }
      if (Date.now() > end) throw new Error(`waiting for ${String(fn).slice(0, 160)} timed out after ${timeout} ms${last ? ` (${last.message})` : ""}`);
      await sleep(polling);
    }
  }

  async tap(x, y) {
    await this.press(x, y);
    await this.release();
  }
}

// ---- WebKit: WebKitGTK's MiniBrowser through WebKitWebDriver (W3C WebDriver over HTTP) ----------

function miniBrowserPath() {
  if (process.env.MR_MINIBROWSER) return process.env.MR_MINIBROWSER;
  for (const lib of ["/usr/lib", "/usr/libexec"]) {
    let dirs = [];
    try {
      dirs = readdirSync(lib).map((d) => path.join(lib, d));
    } catch { continue; }
    for (const d of [lib, ...dirs]) {
      for (const api of ["webkit2gtk-4.1", "webkit2gtk-4.0", "webkitgtk-6.0"]) {
        const p = path.join(d, api, "MiniBrowser");
        if (existsSync(p)) return p;
      }
    }
  }
  return null;
}

// A private X server on a free display number, so no window opens on a developer's desktop.
async function startXvfb() {
  const bin = which(["Xvfb"]);
  if (!bin) throw new EngineUnavailable("Xvfb is not installed (Debian package xvfb)");
  const x = helper(bin, ["-displayfd", "3", "-screen", "0", "1024x1024x24", "-nolisten", "tcp", "-noreset"], { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let err = "";
  x.stderr.on("data", (d) => { err += d; });
  const display = await new Promise((resolve, reject) => {
    let out = "";
    const timer = setTimeout(() => reject(new EngineUnavailable(`Xvfb did not start within 10 s: ${err.trim().split("\n").pop() || "no output"}`)), 10000);
    x.stdio[3].on("data", (d) => {
      out += d;
      if (out.includes("\n")) { clearTimeout(timer); resolve(`:${out.trim()}`); }
    });
    x.once("exit", (code) => { clearTimeout(timer); reject(new EngineUnavailable(`Xvfb exited (${code}): ${err.trim().split("\n").pop() || "no output"}`)); });
  });
  return { display, stop: () => { x.kill(); } };
}

class WebKitPage extends EnginePage {
  constructor(base, id) {
    super();
    this.base = base;
    this.id = id;
    this.input = "mouse"; // WebKitGTK's driver has no touch input: its touch actions arrive as a mouse
  }

  async cmd(method, p, body, timeout = 60000) {
    const r = await fetch(`${this.base}/session/${this.id}${p}`, {
      method, headers: { "Content-Type": "application/json" }, body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(timeout),
    });
    const j = await r.json();
    if (!r.ok) throw new Error(`WebKitWebDriver ${method} ${p}: ${j.value?.error}: ${j.value?.message}`);
    return j.value;
  }

  // The WebDriver "execute script" awaits a returned promise, like Playwright's evaluate.
  evaluate(fn, arg) {
    return this.cmd("POST", "/execute/sync", { script: `return (${fn}).apply(null, arguments);`, args: arg === undefined ? [] : [arg] });
  }

  goto(url) { return this.cmd("POST", "/url", { url }); }
  reload() { return this.cmd("POST", "/refresh", {}); }

  async screenshot({ path: file }) {
    await writeFile(file, Buffer.from(await this.cmd("GET", "/screenshot"), "base64"));
  }

  pointer(actions) {
    return this.cmd("POST", "/actions", { actions: [{ type: "pointer", id: "finger", parameters: { pointerType: "mouse" }, actions }] });
  }

  async press(x, y) {
    await this.pointer([{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 }, { type: "pointerDown", button: 0 }]);
  }

  async moveTo(x, y) {
    await this.pointer([{ type: "pointerMove", x: Math.round(x), y: Math.round(y), origin: "viewport", duration: 0 }]);
  }

  async release() {
    await this.pointer([{ type: "pointerUp", button: 0 }]);
  }

  // One press of a key by its web name ("Tab", "Enter").
  key(name) {
    const value = WEBDRIVER_KEYS[name] || name;
    return this.cmd("POST", "/actions", { actions: [{ type: "key", id: "keyboard", actions: [{ type: "keyDown", value }, { type: "keyUp", value }] }] });
  }
}

// The WebDriver code points of the keys the tests press.
const WEBDRIVER_KEYS = { Tab: "\uE004", Enter: "\uE007", Escape: "\uE00C" };

async function startWebKit({ width, height }) {
  const driver = which([process.env.MR_WEBKITWEBDRIVER || "WebKitWebDriver"]);
  if (!driver) throw new EngineUnavailable("WebKitWebDriver is not installed (Debian package webkit2gtk-driver)");
  const browser = miniBrowserPath();
  if (!browser) throw new EngineUnavailable("WebKitGTK's MiniBrowser is not installed (Debian package libwebkit2gtk-4.1-0)");
  const x = await startXvfb();
  const port = await freePort();
  let log = "";
  // The web process asks for a session bus it does not need; without one it only warns.
  const env = { ...process.env, DISPLAY: x.display, DBUS_SESSION_BUS_ADDRESS: "disabled:" };
  const proc = helper(driver, [`--port=${port}`], { stdio: ["ignore", "pipe", "pipe"], env });
  proc.stdout.on("data", (d) => { log += d; });
  proc.stderr.on("data", (d) => { log += d; });
  const base = `http://127.0.0.1:${port}`;
  const stop = async () => {
    proc.kill();
    x.stop();
  };
  try {
    const end = Date.now() + 10000;
    for (;;) {
      if (proc.exitCode !== null) throw new EngineUnavailable(`WebKitWebDriver exited (${proc.exitCode}): ${log.trim().split("\n").pop() || "no output"}`);
      try {
        if ((await (await fetch(`${base}/status`)).json()).value?.ready) break;
      } catch { /* not listening yet */ }
      if (Date.now() > end) throw new EngineUnavailable("WebKitWebDriver did not answer within 10 s");
      await sleep(50);
    }
    // The driver waits for the browser to call back, for ever if it never does.
    const r = await fetch(`${base}/session`, {
      method: "POST", headers: { "Content-Type": "application/json" },
      body: JSON.stringify({ capabilities: { alwaysMatch: { browserName: "MiniBrowser", "webkitgtk:browserOptions": { binary: browser, args: ["--automation"] } } } }),
      signal: AbortSignal.timeout(30000),
    }).catch((e) => {
      throw new EngineUnavailable(e.name === "TimeoutError" ? `MiniBrowser (${browser}) did not connect to WebKitWebDriver within 30 s` : `WebKitWebDriver: ${e.message}`);
    });
    const j = await r.json();
    if (!r.ok) throw new EngineUnavailable(`MiniBrowser did not start: ${j.value?.message || j.value?.error} ${log.trim().split("\n").pop() || ""}`.trim());
    const page = new WebKitPage(base, j.value.sessionId);
    // The window's own frame takes some of this; the game letterboxes whatever is left.
    await page.cmd("POST", "/window/rect", { width, height });
    return {
      name: "webkit",
      label: "WebKit",
      version: `WebKitGTK ${j.value.capabilities.browserVersion}`,
      page,
      // WebKitGTK's driver hands out no page log; the page's own recorder is all there is.
      markLog: () => {},
      logErrors: () => [],
      close: async () => {
        await page.cmd("DELETE", "", undefined, 10000).catch(() => {});
        await stop();
      },
    };
  } catch (e) {
    await stop();
    throw e;
  }
}

// ---- Firefox ESR through its WebDriver BiDi port (puppeteer-core) ----------------------------------

// The uncaught errors of web pages in Firefox's output ("JavaScript error: <source>, line N: ..."),
// leaving out those of the browser's own code.
function contentErrors(text) {
  return text.split("\n").filter((l) => /^JavaScript error: /.test(l) && !/^JavaScript error: (resource|chrome|moz-extension):/.test(l));
}

class FirefoxPage extends EnginePage {
  constructor(page) {
    super();
    this.page = page;
    this.input = "touch";
  }

  evaluate(fn, arg) { return this.page.evaluate(fn, arg); }
  goto(url) { return this.page.goto(url); }
  reload() { return this.page.reload(); }
  screenshot(options) { return this.page.screenshot(options); }

  async press(x, y) {
    await this.page.touchscreen.touchStart(x, y);
  }

  async moveTo(x, y) {
    await this.page.touchscreen.touchMove(x, y);
  }

  async release() {
    await this.page.touchscreen.touchEnd();
  }

  key(name) { return this.page.keyboard.press(name); }
}

async function startFirefox({ width, height }) {
  const bin = which(process.env.MR_FIREFOX ? [process.env.MR_FIREFOX] : ["firefox-esr", "firefox"]);
  if (!bin) throw new EngineUnavailable("Firefox is not installed (Debian package firefox-esr)");
  let puppeteer;
  try {
    puppeteer = (await import("puppeteer-core")).default;
  } catch {
    throw new EngineUnavailable("puppeteer-core is missing from web/node_modules (run scripts/install-deps.sh)");
  }
  const prefs = {
    // The page's own console messages and uncaught errors also go to the browser's output, where
    // the tests read them: an error in a document being unloaded reaches no page listener.
    "devtools.console.stdout.content": true,
  };
  // No device: the mock audio back-end. A device: played silently, as Chromium's --mute-audio does.
  if (!hasSoundDevice()) prefs["media.cubeb.force_mock_context"] = true;
  else prefs["media.volume_scale"] = "0.0";
  const profile = mkdtempSync(path.join(os.tmpdir(), "mergeroll-firefox-"));
  let browser;
  try {
    browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: bin,
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: prefs,
      timeout: 60000,
    });
  } catch (e) {
    rmSync(profile, { recursive: true, force: true });
    throw new EngineUnavailable(`Firefox did not start: ${String(e.message).split("\n")[0]}`);
  }
  let log = "", mark = 0;
  const proc = browser.process();
  proc?.stdout?.on("data", (d) => { log += d; });
  proc?.stderr?.on("data", (d) => { log += d; });
  const [first] = await browser.pages();
  const page = first || await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
  return {
    name: "firefox",
    label: "Firefox",
    version: `Firefox ${(await browser.version()).replace(/^firefox\//i, "")}`,
    page: new FirefoxPage(page),
    markLog: () => { mark = log.length; },
    logErrors: () => contentErrors(log.slice(mark)),
    close: async () => {
      await browser.close().catch(() => {});
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

export const ENGINES = { webkit: startWebKit, firefox: startFirefox };

// Starts an engine on a phone-sized window; throws EngineUnavailable with the reason in one line.
export async function startEngine(name, size = { width: 390, height: 844 }) {
  const start = ENGINES[name];
  if (!start) throw new EngineUnavailable(`no engine called ${name}`);
  try {
    return await start(size);
  } catch (e) {
    if (e instanceof EngineUnavailable) throw e;
    throw new EngineUnavailable(`${name} did not start: ${String(e.message).split("\n")[0]}`);
  }
}
