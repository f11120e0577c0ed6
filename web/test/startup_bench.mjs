// Start-up to the first frame the game shows, the page beside the native window, in turns: the
// native game started as a fresh process on an X display (Xvfb) until its first frame was
// presented, a bare SDL2 window with a renderer the same way, and the page in a fresh browser
// profile (a first visit: nothing cached, no save) from the moment its navigation began until the
// browser's next animation frame after the game's first frame (so that frame has been shown),
// then reloaded (the browser's cache and the service worker's keep warm). The first frame is the
// loading screen in both, drawn by the game's own scene. The browser itself is started once
// before, as a phone's browser is already running; the native figures include starting the
// process.
//   node web/test/startup_bench.mjs [ROUNDS]
// Needs ./dev build (the native game and bench/startup_reference) and ./dev web; starts its own
// Xvfb where DISPLAY is not set. Every request stays on this machine.
import {spawn} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {chromium} from "playwright-core";
import {CHROMIUM_FLAGS, chromiumPath} from "./browser.mjs";
import {SITE, startSite} from "./page_helpers.mjs";

const rounds = Number(process.argv[2] || 11);
const release = path.join(SITE, "..", "release");
const game = path.join(release, "src", "hailstone");
const reference = path.join(release, "bench", "startup_reference");
for (const file of [game, reference]) {
    if (!fs.existsSync(file)) throw new Error(`${file} is missing: ./dev build first`);
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// The monotonic clock in seconds: the clock the game and the reference print.
const monotonic = () => Number(process.hrtime.bigint()) / 1e9;

async function startDisplay() {
    if (process.env.DISPLAY) return {env: process.env, stop: () => {}};
    let number = 90;
    while (fs.existsSync(`/tmp/.X11-unix/X${number}`) || fs.existsSync(`/tmp/.X${number}-lock`)) number += 1;
    const server = spawn("Xvfb", [`:${number}`, "-screen", "0", "540x960x24", "-nolisten", "tcp"], {stdio: "ignore"});
    for (let i = 0; i < 100 && !fs.existsSync(`/tmp/.X11-unix/X${number}`); i += 1) await sleep(50);
    return {env: {...process.env, DISPLAY: `:${number}`}, stop: () => server.kill("SIGTERM")};
}

// The game writes each frame's line to its profile with the time it was presented; the first
// line is the first frame. The log is looked at now and then, not in a busy loop, so as not to
// take a core from the game being timed.
async function nativeGame(env, folder) {
    const data = fs.mkdtempSync(path.join(folder, "data-"));
    const frames = path.join(data, "frames.csv");
    const started = monotonic();
    // A time server on this machine where nothing listens: refused at once, nothing asked outside.
    const child = spawn(game, ["--data-dir", data, "--profile", frames, "--time-server", "http://127.0.0.1:9/"],
                        {env: {...env, SDL_AUDIODRIVER: "dummy"}, stdio: "ignore"});
    let seconds = null;
    for (const end = started + 30; seconds === null && monotonic() < end;) {
        await sleep(5);
        const lines = fs.existsSync(frames) ? fs.readFileSync(frames, "utf8").split("\n") : [];
        if (lines.length > 2 && lines[1] !== "") seconds = Number(lines[1].split(",").pop()) - started;
    }
    child.kill("SIGTERM");
    await new Promise((resolve) => child.once("exit", resolve));
    fs.rmSync(data, {recursive: true, force: true});
    if (seconds === null) throw new Error("the native game showed no frame within 30 s");
    return seconds * 1000;
}

async function bareWindow(env) {
    const started = monotonic();
    const child = spawn(reference, [], {env, stdio: ["ignore", "pipe", "ignore"]});
    let out = "";
    child.stdout.on("data", (chunk) => { out += chunk; });
    const status = await new Promise((resolve) => child.once("exit", resolve));
    if (status !== 0) throw new Error("the bare SDL2 window did not start");
    return (Number(out.trim()) - started) * 1000;
}

// Milliseconds from the navigation's start to the first frame shown, once cold and once reloaded.
async function page(browser, url) {
    const context = await browser.newContext({viewport: {width: 540, height: 960}, hasTouch: true});
    const tab = await context.newPage();
    const shown = async () => {
        await tab.waitForFunction(() => window.Module && window.Module.hailstoneFirstFrameShownAt, null, {timeout: 90000});
        return tab.evaluate(() => window.Module.hailstoneFirstFrameShownAt);
    };
    await tab.goto(url + "?lang=en");
    const cold = await shown();
    const marks = await tab.evaluate(() => Object.fromEntries(performance.getEntriesByType("mark")
        .map((mark) => [mark.name.replace("hailstone-", ""), mark.startTime])));
    await tab.waitForTimeout(1500); // the service worker has kept the files
    await tab.reload();
    const warm = await shown();
    await context.close();
    return {cold, warm, marks};
}

const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const spread = (values) => `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)}-${Math.max(...values).toFixed(0)})`;

const display = await startDisplay();
const folder = fs.mkdtempSync(path.join(os.tmpdir(), "hailstone-startup-"));
const site = await startSite();
const browser = await chromium.launch({executablePath: chromiumPath(), headless: true, args: CHROMIUM_FLAGS});
const figures = {bare: [], native: [], cold: [], warm: []};
const steps = {};
try {
    console.log(`load average ${os.loadavg().map((x) => x.toFixed(1)).join(", ")}; ${rounds} rounds`);
    for (let round = 0; round < rounds; round += 1) {
        // Turns change order each round, so a machine growing busier weighs on each alike.
        const turns = [async () => figures.bare.push(await bareWindow(display.env)),
                       async () => figures.native.push(await nativeGame(display.env, folder)),
                       async () => {
                           const {cold, warm, marks} = await page(browser, site.url);
                           figures.cold.push(cold);
                           figures.warm.push(warm);
                           for (const [name, at] of Object.entries(marks)) (steps[name] = steps[name] || []).push(at);
                       }];
        if (round % 2) turns.reverse();
        for (const turn of turns) await turn();
    }
    console.log(`first frame shown, medians of ${rounds} (fastest-slowest):`);
    console.log(`  native window, a fresh process:        ${spread(figures.native)}`);
    console.log(`  page, first visit (fresh profile):     ${spread(figures.cold)}`);
    console.log(`  page, reloaded (cached files):         ${spread(figures.warm)}`);
    console.log(`  bare SDL2 window and renderer:         ${spread(figures.bare)}`);
    console.log("  the page's first visit, medians from the navigation's start: " +
                Object.entries(steps).sort((a, b) => median(a[1]) - median(b[1]))
                    .map(([name, at]) => `${name} ${median(at).toFixed(0)} ms`).join(", ") +
                `, first frame shown ${median(figures.cold).toFixed(0)} ms`);
    console.log(`  page against the native window: ${(median(figures.cold) / median(figures.native)).toFixed(2)}x first visit, ` +
                `${(median(figures.warm) / median(figures.native)).toFixed(2)}x reloaded; load average now ` +
                `${os.loadavg()[0].toFixed(1)}`);
} finally {
    await browser.close();
    site.server.close();
    display.stop();
    fs.rmSync(folder, {recursive: true, force: true});
}
