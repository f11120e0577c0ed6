// The page's speed in headless Chromium on a full field: the frame rate and the game's own share
// of a frame (input, the scene, the drawing calls, and the start of the save's copy to the
// browser's storage after a frame that committed), median and 99th percentile, with where the
// slowest frames' time went; at 540 x 960 and at a phone's 390 x 844 with device pixel ratio 3.
//   node web/test/bench.mjs [SECONDS] [--save FILE.json] [--fresh] [--site DIR]...
// The full field: a late-game save imported through window.hailstone.importSave before timing. By
// default it is made by the native build (build/release, ./dev build): six hours of the built-in
// player, seed 7, exported as `hailstone save export` writes it (level 69, the top ball count).
// --save FILE imports another export; --fresh times a fresh game's first minute instead. Each
// --site DIR times another build of the page (a copy of build/web) in turn with the others, for
// a comparison on a machine whose load moves.
// HAILSTONE_BENCH_FRAMES=1 lists the slowest frames one by one; HAILSTONE_BENCH_DUMP=PREFIX writes
// every frame timed to PREFIX-<size>.json. Every request stays on this machine: the page comes
// from a loopback server.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {chromium} from "playwright-core";
import {CHROMIUM_FLAGS, chromiumPath} from "./browser.mjs";
import {SITE, startSite} from "./page_helpers.mjs";

const args = process.argv.slice(2);
const option = (name) => {
    const at = args.indexOf(name);
    return at >= 0 ? args.splice(at, 2)[1] : undefined;
};
const fresh = args.includes("--fresh") && args.splice(args.indexOf("--fresh"), 1).length > 0;
const saveFile = option("--save");
const sites = [];
for (let site = option("--site"); site !== undefined; site = option("--site")) sites.push(site);
const seconds = Number(args[0] || 20);

// Six hours of the native game's built-in player, exported.
function lateGameSave() {
    const game = path.join(SITE, "..", "release", "src", "hailstone");
    if (!fs.existsSync(game)) throw new Error(`no native build at ${game} to play the late-game save (./dev build)`);
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "hailstone-bench-save-"));
    try {
        execFileSync(game, ["--data-dir", folder, "--headless", "--seconds", "21600", "--seed", "7"], {stdio: "ignore"});
        execFileSync(game, ["--data-dir", folder, "save", "export", path.join(folder, "save.json")], {stdio: "ignore"});
        return fs.readFileSync(path.join(folder, "save.json"), "utf8");
    } finally {
        fs.rmSync(folder, {recursive: true, force: true});
    }
}

function percentile(sorted, share) {
    return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))] : NaN;
}
const ms = (value) => (Number.isFinite(value) ? value.toFixed(2) : "-");

async function waitForGame(page) {
    await page.waitForFunction(() => window.hailstone && window.hailstone.ready && window.Module.hailstoneFirstFrameShownAt,
                               null, {timeout: 90000});
}

// Plays the page for `seconds` and returns every frame the game ran meanwhile, the browser's
// animation frames counted alongside, and what the field held each second.
function play(page, seconds) {
    return page.evaluate((milliseconds) => new Promise((resolve) => {
        const start = performance.now();
        const gaps = [];
        const field = [];
        let count = 0;
        let last = start;
        let sampled = start;
        const tick = (now) => {
            count += 1;
            gaps.push(now - last);
            last = now;
            if (now - sampled >= 1000) {
                sampled = now;
                field.push(window.hailstone.field());
            }
            if (now - start < milliseconds) {
                requestAnimationFrame(tick);
                return;
            }
            const log = window.Module.hailstoneFrames;
            const frames = [];
            for (let i = 0; i < log.count; i += 1) {
                const at = ((log.next - log.count + i + log.length) % log.length) * log.fields.length;
                const frame = {};
                log.fields.forEach((name, k) => { frame[name] = log.values[at + k]; });
                if (frame.startedAt >= start) frames.push(frame);
            }
            resolve({rate: count / ((now - start) / 1000), gaps, field, frames});
        };
        requestAnimationFrame(tick);
    }), seconds * 1000);
}

function report(label, firstFrame, result) {
    if (process.env.HAILSTONE_BENCH_DUMP) fs.writeFileSync(`${process.env.HAILSTONE_BENCH_DUMP}-${label.replace(/\W+/g, "_")}.json`, JSON.stringify(result));
    const totals = result.frames.map((frame) => frame.totalMs).sort((a, b) => a - b);
    const p99 = percentile(totals, 0.99);
    const slow = result.frames.filter((frame) => frame.totalMs >= p99);
    const mean = (frames, name) => frames.reduce((sum, frame) => sum + frame[name], 0) / Math.max(1, frames.length);
    const phases = ["inputMs", "sceneMs", "drawMs", "presentMs", "copyMs"];
    const dropped = result.gaps.filter((gap) => gap > 1.5 * (1000 / 60)).length;
    const balls = result.field.filter(Boolean).map((f) => f.balls);
    const blocks = result.field.filter(Boolean).map((f) => f.blocks + f.laserBlocks);
    const stopped = result.field.filter((f) => f && f.timeScale === 0).length;
    console.log(`${label}: first frame (the loading screen) shown ${firstFrame.toFixed(0)} ms after the navigation began`);
    console.log(`  the field: ${Math.min(...balls)}-${Math.max(...balls)} balls in play, ${Math.min(...blocks)}-` +
                `${Math.max(...blocks)} blocks, ${stopped ? `play stopped by a panel in ${stopped} of ` : "playing in every one of "}` +
                `${result.field.length} samples`);
    console.log(`  ${result.rate.toFixed(1)} frames a second (${dropped} of ${result.gaps.length} animation frames ` +
                `came late); the game's work per frame ${ms(percentile(totals, 0.5))} ms median, ${ms(p99)} ms ` +
                `at the 99th percentile, ${ms(totals[totals.length - 1])} ms worst (${totals.length} frames)`);
    const committing = result.frames.filter((f) => f.committed);
    console.log(`  frames that committed to the store (SQLite inside the frame, no writer thread): ` +
                `${committing.length}, ${ms(mean(committing, "totalMs"))} ms on average, of which scene ` +
                `${ms(mean(committing, "sceneMs"))} ms`);
    const drawn = (made) => result.frames.filter((f) => (f.textMisses > 0) === made);
    console.log(`  drawing calls, mean: ${ms(mean(drawn(false), "drawMs"))} ms in the ${drawn(false).length} frames that ` +
                `rendered no text anew, ${ms(mean(drawn(true), "drawMs"))} ms in the ${drawn(true).length} that did ` +
                `(${ms(mean(drawn(true), "textMisses"))} texts each)`);
    for (const [what, frames] of [["every frame", result.frames], ["the slowest 1 %", slow]]) {
        if (process.env.HAILSTONE_BENCH_FRAMES && what !== "every frame") {
            for (const frame of frames.sort((a, b) => b.totalMs - a.totalMs)) console.log("   ", JSON.stringify(frame));
        }
        console.log(`  ${what} (${frames.length}), mean ms: ` + phases.map((name) => `${name.slice(0, -2)} ${ms(mean(frames, name))}`).join(", ") +
                    `; committed in ${frames.filter((f) => f.committed).length}, texts made anew in ` +
                    `${frames.filter((f) => f.textMisses > 0).length}`);
    }
}

const servers = await Promise.all((sites.length ? sites : [SITE]).map(async (root) => ({root, site: await startSite(root)})));
const browser = await chromium.launch({executablePath: chromiumPath(), headless: true, args: CHROMIUM_FLAGS});
const save = fresh ? null : saveFile ? fs.readFileSync(saveFile, "utf8") : lateGameSave();
console.log(`load average ${os.loadavg().map((x) => x.toFixed(1)).join(", ")}; ` +
            (fresh ? "a fresh game" : `the field of ${saveFile || "a six-hour save (seed 7, level 69)"}`));

for (const [width, height, scale] of [[540, 960, 1], [390, 844, 3]]) for (const {root, site} of servers) {
    const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: scale, hasTouch: true});
    const page = await context.newPage();
    page.on("pageerror", (error) => console.error("page error:", error.message));
    await page.goto(site.url + "?lang=en");
    await waitForGame(page);
    const firstFrame = await page.evaluate(() => window.Module.hailstoneFirstFrameShownAt);
    if (save) {
        const navigated = page.waitForNavigation({timeout: 30000});
        const refusal = await page.evaluate((text) => window.hailstone.importSave(text), save);
        if (refusal !== "") throw new Error(`the save was refused: ${refusal}`);
        await navigated;
        await waitForGame(page);
    }
    // Past the loading screen, and the cannon's balls out on the field.
    await page.waitForTimeout(save ? 10000 : 5000);
    const label = `${width} x ${height} at ${scale}x` + (servers.length > 1 ? ` (${root})` : "");
    report(label, firstFrame, await play(page, seconds));
    await context.close();
}
await browser.close();
for (const {site} of servers) site.server.close();
