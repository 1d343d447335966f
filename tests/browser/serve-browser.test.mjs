// The served phone in a real browser: starts `kestrum-sim serve` on a fresh phone, opens its page
// in headless Chromium (the distribution's, driven by playwright-core), goes through the
// product's first-time setup by clicking on the screen image and typing, sees the pane's home
// list, scrolls it with the wheel, locks the phone with sleep/wake, leaves the lock screen's camera
// with Home and unlocks, turns the home screen's page with a drag, opens the app switcher with a
// double press of Home, swipes on the camera, and replays the recording of all of it with
// `kestrum-sim run` to the same end.
//
//   node serve-browser.test.mjs KESTRUM-SIM OUTPUT-FOLDER
//
// The browser is $CHROMIUM (default /usr/bin/chromium). Exit 0: passed; 1: failed; 77: skipped
// because there is no browser.

import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, writeFileSync } from "node:fs";
import path from "node:path";

const [program, output] = process.argv.slice(2);
const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
const skipped = 77;

if (!program || !output) {
  console.error("usage: node serve-browser.test.mjs KESTRUM-SIM OUTPUT-FOLDER");
  process.exit(1);
}
// The lowest Node this test's playwright-core runs on is the "engines" field of package.json.
const packageFile = new URL("./package.json", import.meta.url);
const needed = JSON.parse(readFileSync(packageFile, "utf8")).engines.node.replace(/[^0-9.]/g, "");
if (Number(process.versions.node.split(".")[0]) < Number(needed.split(".")[0])) {
  console.error(`failed: Node.js ${process.versions.node} is too old for the browser test; ` +
    `it needs ${needed} or newer (tests/browser/package.json)`);
  process.exit(1);
}
if (!existsSync(chromiumPath)) {
  console.log(`skipped: no Chromium at ${chromiumPath} (scripts/install-deps installs it)`);
  process.exit(skipped);
}

let chromium;
try {
  ({ chromium } = await import("playwright-core"));
} catch {
  console.error("playwright-core is missing: run scripts/install-deps (npm ci in tests/browser)");
  process.exit(1);
}

mkdirSync(output, { recursive: true });

// A watchdog: a hung browser or server fails the test instead of holding CTest.
const watchdog = setTimeout(() => {
  console.error("failed: the browser test took longer than 240 s");
  process.exit(1);
}, 240_000);
// Each wait names what it waits for, and may take long on a busy machine.
const patience = { timeout: 60_000 };
let step = "starting";

function fail(message) {
  throw new Error(message);
}

// Starts the server on a free port and answers it with the address it printed.
function startServer() {
  const server = spawn(program, ["serve", "--port", "0"], { stdio: ["ignore", "pipe", "pipe"] });
  let printed = "";
  let log = "";
  server.stderr.on("data", (chunk) => { log += chunk; });
  const address = new Promise((resolve, reject) => {
    server.stdout.on("data", (chunk) => {
      printed += chunk;
      const found = printed.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{64}/);
      if (found) resolve(found[0]);
    });
    server.on("exit", (code) => reject(new Error(`the server ended (${code}): ${log}`)));
  });
  const stopped = new Promise((resolve) => server.on("exit", (code) => resolve(code)));
  return { server, address, stopped, printed: () => printed };
}

const served = startServer();
let browser;
let page;
let passed = false;
let reportTimes = () => {};
try {
  const address = await served.address;
  if (!address.startsWith("http://127.0.0.1:")) fail(`the server listens elsewhere: ${address}`);

  browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: ["--no-sandbox"] });
  page = await browser.newPage({ viewport: { width: 1400, height: 900 } });

  // Without the token, nothing is served.
  const refused = await page.request.get(address.replace(/\?token=.*/, ""));
  if (refused.status() !== 403) fail(`a request without the token got ${refused.status()}`);

  step = "opening the page";
  await page.goto(address);
  await page.waitForSelector("#screen[data-change]", patience);
  // Where the screen image is on the page, for the mouse's own moves.
  const screenBox = () => page.locator("#screen").boundingBox();

  const settled = async () => {
    await page.waitForSelector('body[data-pending="0"]', patience);
    // The picture shows the latest change.
    await page.waitForFunction(() => {
      const image = document.getElementById("screen");
      return image.dataset.change && image.dataset.change === document.body.dataset.change;
    }, null, patience);
  };
  // A click on the screen image at a point of the phone's screen (the image is 320 × 568 CSS
  // pixels: one a point).
  // From each click on the screen to the new picture shown, reported (never judged) at the end.
  const clickToPicture = [];
  const tap = async (x, y) => {
    step = `tapping at ${x}, ${y}`;
    const began = performance.now();
    await page.click("#screen", { position: { x, y } });
    await settled();
    clickToPicture.push(performance.now() - began);
  };
  reportTimes = () => {
    const sorted = [...clickToPicture].sort((a, b) => a - b);
    if (sorted.length)
      console.log(`click to picture: median ${Math.round(sorted[sorted.length >> 1])} ms over ` +
        `${sorted.length} taps (reported only)`);
  };
  const press = async (button) => {
    step = `pressing ${button}`;
    await page.click(button);
    await settled();
  };

  step = "switching the recording on";
  await page.check("#record");
  await page.waitForSelector('body[data-pending="0"]', patience);

  await tap(42, 234); // the Settings icon on the home screen
  await tap(160, 204); // its "Kestrum Pro" row
  await tap(160, 140); // "Setup Kestrum Pro"
  await press("#wait");
  await tap(215, 214); // the safety word field
  step = "typing the safety word";
  await page.keyboard.type("blue sky");
  await settled();
  await tap(215, 258); // the password field
  await page.keyboard.type("1234");
  await tap(215, 302); // the confirmation field
  await page.keyboard.type("1234");
  await tap(289, 42); // Save
  await press("#wait");
  await tap(160, 401); // "Dismiss" on the notice of new features

  // The settings panel shows the new record with its secrets masked, until asked.
  step = "looking at the settings panel";
  const settings = () => page.textContent("#settings");
  await page.waitForFunction(
    () => document.getElementById("settings").textContent.includes("UniversalPassword"), null, patience);
  if ((await settings()).includes("blue sky")) fail("the safety word shows without being asked for");
  step = "showing the passwords";
  await page.check("#show-passwords");
  await page.waitForFunction(
    () => document.getElementById("settings").textContent.includes("blue sky"), null, patience);

  // The pane's home list is on screen: a pasted script says so.
  await page.fill("#script", 'expect title "Kestrum Pro"\nexpect no-alert\nexpect row LockAppsID\n');
  step = "playing a pasted script";
  await page.click("#play");
  await page.waitForFunction(
    () => /passed|error|failed/.test(document.getElementById("script-result").textContent), null, patience);
  const result = await page.textContent("#script-result");
  await page.screenshot({ path: path.join(output, "serve-page.png"), fullPage: true });
  if (!result.includes("pasted script: 3 steps passed")) fail(`the home list is not on screen: ${result}`);

  // "Lock screen" is the sleep button: the screen shows the phone's own lock screen, drawn by
  // the device, and a click on its "Unlock" brings Settings back.
  const statusSays = (text, shown = true) => page.waitForFunction(
    ([text, shown]) => document.getElementById("status").textContent.includes(text) === shown,
    [text, shown], patience);
  // Whether the screen image is the lock screen's dark blue at a point of the phone's screen.
  const showsLockScreen = (shown) => page.waitForFunction(([shown]) => {
    const image = document.getElementById("screen");
    if (!image.complete || !image.naturalWidth) return false;
    const canvas = document.createElement("canvas");
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const [red, green, blue] = context.getImageData(320, 600, 1, 1).data;
    return (red < 40 && green < 40 && blue < 60 && blue > red) === shown;
  }, [shown], patience);
  await press("#sleep-wake");
  step = "looking at the lock screen";
  await statusSays("com.apple.springboard in front · locked");
  await showsLockScreen(true);
  await page.screenshot({ path: path.join(output, "serve-page-locked.png"), fullPage: true });
  // The lock screen's camera covers its "Unlock"; Home takes the camera away again.
  await tap(258, 526); // "Camera" on the lock screen
  await showsLockScreen(false);
  await press("#home");
  await showsLockScreen(true);
  await tap(89, 526); // "Unlock" on the lock screen
  step = "unlocking";
  await statusSays("locked", false);
  await statusSays("com.apple.Preferences in front");
  await showsLockScreen(false);

  // The wheel scrolls the pane's list: a row that was below the screen is tapped.
  await tap(160, 204); // "Kestrum Pro" again: the pane left its pages when the phone locked
  // The pane locks itself: its password on the page's number pad.
  step = "typing on the page's number pad";
  await page.waitForSelector('#keyboard[data-kind="numbers"]', patience);
  for (const key of "1234") await page.click(`#keyboard button[data-key="${key}"]`);
  await settled();
  await tap(92, 221); // the prompt's "Enter", above the keyboard
  await press("#wait");
  await page.waitForSelector("#keyboard[hidden]", { state: "attached", ...patience });
  step = "scrolling with the wheel";
  let box = await screenBox();
  await page.mouse.move(box.x + 160, box.y + 300);
  await page.mouse.wheel(0, 400);
  await settled();
  await tap(160, 500);
  await page.waitForSelector('#keyboard[data-kind="text"]', patience);
  step = "typing on the page's keyboard";
  for (const key of "blue") await page.click(`#keyboard button[data-key="${key}"]`);
  await page.click('#keyboard button[data-key=" "]');
  for (const key of "sky") await page.click(`#keyboard button[data-key="${key}"]`);
  await page.click('#keyboard button[data-key="return"]');
  await settled();

  // A quick drag to the left turns the home screen's page; a slow one back turns it again.
  const drag = async (x1, y1, x2, y2, steps) => {
    step = `dragging from ${x1}, ${y1} to ${x2}, ${y2}`;
    box = await screenBox();
    await page.mouse.move(box.x + x1, box.y + y1);
    await page.mouse.down();
    await page.mouse.move(box.x + x2, box.y + y2, { steps });
    if (steps > 5) await page.waitForTimeout(1500);
    await page.mouse.up();
    await settled();
  };
  await press("#home");
  await press("#home");
  await statusSays("com.apple.springboard in front");
  await drag(250, 300, 50, 300, 2);
  await drag(50, 300, 250, 300, 20);
  await tap(42, 234); // Settings again, so the page turned back
  await statusSays("com.apple.Preferences in front");

  // A double press of Home shows the app switcher on the home screen.
  step = "pressing Home twice";
  await page.dblclick("#home");
  await settled();
  await statusSays("com.apple.springboard in front");
  await page.fill("#script", "expect running com.apple.Preferences\ntap-icon Settings\n");
  await page.click("#play");
  await page.waitForFunction(
    () => /2 steps passed/.test(document.getElementById("script-result").textContent), null, patience);
  await statusSays("com.apple.Preferences in front");

  // On the camera a quick drag to the left swipes to the camera album.
  await press("#home");
  await page.fill("#script", "tap-icon Camera\n");
  await page.click("#play");
  await statusSays("com.apple.camera in front");
  await settled();
  await drag(250, 300, 50, 300, 2);

  step = "adding expect lines";
  await page.click("#expect");
  await page.waitForFunction(
    () => document.getElementById("messages").textContent.includes("expect front com.apple.camera"),
    null, patience);
  if (!(await page.isVisible("#record-warning"))) fail("no warning that recordings hold passwords");

  step = "switching the recording off";
  await page.uncheck("#record");
  await page.waitForSelector('body[data-pending="0"]', patience);

  // The recording replays with `kestrum-sim run` to the same state.
  step = "replaying the recording";
  const href = await page.getAttribute("#recording", "href");
  const download = await page.request.get(new URL(href, address).toString());
  if (!download.ok()) fail(`the recording could not be downloaded: ${download.status()}`);
  const recording = await download.text();
  if (!recording.includes('type "blue sky"')) fail(`the recording lacks the typing:\n${recording}`);
  const replay = path.join(output, "replay.scenario");
  for (const line of ["tap-icon Settings", 'open "Kestrum Pro"', "tap Unlock", "drag 250 300 50 300",
    "switcher", "sleep-wake", "home", "expect front com.apple.camera"])
    if (!recording.includes(line)) fail(`the recording lacks "${line}":\n${recording}`);
  writeFileSync(replay, recording +
    'expect setting SafetyWord "blue sky"\nexpect setting UniversalPassword "1234"\n' +
    "expect front com.apple.camera\nexpect presented CameraAlbumController\n");
  const run = spawnSync(program, ["run", replay], { encoding: "utf8" });
  if (run.status !== 0) fail(`the replay did not pass (${run.status}):\n${run.stderr}\n${recording}`);

  passed = true;
} catch (error) {
  console.error(`failed while ${step}: ${error.message}`);
  if (page) {
    const shown = await page.evaluate(() => ({
      status: document.getElementById("status").textContent,
      messages: document.getElementById("messages").textContent,
      pending: document.body.dataset.pending,
      change: document.body.dataset.change,
      screen: document.getElementById("screen").dataset.change,
    })).catch(() => ({}));
    console.error(`the page: ${JSON.stringify(shown)}`);
    await page.screenshot({ path: path.join(output, "serve-page-failed.png"), fullPage: true }).catch(() => {});
  }
} finally {
  if (browser) await browser.close();
  served.server.kill("SIGINT");
  const code = await served.stopped;
  if (passed && code !== 0) {
    console.error(`failed: the server ended with ${code} after Ctrl-C`);
    passed = false;
  }
  clearTimeout(watchdog);
}
reportTimes();
if (passed) console.log("browser test passed: setup, lock screen, scrolling, drags, the switcher and the keyboards clicked through, recording replayed");
process.exit(passed ? 0 : 1);
