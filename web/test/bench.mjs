// The page's speed in headless Chromium: the time to the first drawn frame, the frame rate, and
// the game's own share of a frame (input, the scene and the drawing calls), median and 99th
// percentile, at 540 x 960 and at a phone's 390 x 844 with device pixel ratio 3.
//   node web/test/bench.mjs [SECONDS]
import {chromium} from "playwright-core";
import {CHROMIUM_FLAGS, chromiumPath} from "./browser.mjs";
import {startSite} from "./page_helpers.mjs";

const seconds = Number(process.argv[2] || 20);
const site = await startSite();
const browser = await chromium.launch({executablePath: chromiumPath(), headless: true, args: CHROMIUM_FLAGS});

function percentile(sorted, share) {
    return sorted[Math.min(sorted.length - 1, Math.floor(share * sorted.length))];
}

for (const [width, height, scale] of [[540, 960, 1], [390, 844, 3]]) {
    const context = await browser.newContext({viewport: {width, height}, deviceScaleFactor: scale, hasTouch: true});
    const page = await context.newPage();
    await page.goto(site.url + "?lang=en");
    await page.waitForFunction(() => window.Module && window.Module.hailstoneFirstFrameAt, null, {timeout: 90000});
    const firstFrame = await page.evaluate(() => window.Module.hailstoneFirstFrameAt);
    await page.waitForTimeout(5000); // past the loading screen
    await page.evaluate(() => {
        window.Module.hailstoneFrameMs = [];
        window.Module.hailstoneCommitFrameMs = [];
    });
    const frames = await page.evaluate((ms) => new Promise((resolve) => {
        let count = 0;
        const start = performance.now();
        const tick = () => {
            count += 1;
            if (performance.now() - start < ms) requestAnimationFrame(tick);
            else resolve(count / ((performance.now() - start) / 1000));
        };
        requestAnimationFrame(tick);
    }), seconds * 1000);
    const work = (await page.evaluate(() => window.Module.hailstoneFrameMs.slice())).sort((a, b) => a - b);
    const committing = (await page.evaluate(() => window.Module.hailstoneCommitFrameMs.slice())).sort((a, b) => a - b);
    console.log(`${width} x ${height} at ${scale}x: first frame drawn ${firstFrame.toFixed(0)} ms after the ` +
                `navigation began; ${frames.toFixed(1)} frames a second; the game's work per frame ` +
                `${percentile(work, 0.5).toFixed(2)} ms median, ${percentile(work, 0.99).toFixed(2)} ms at the 99th ` +
                `percentile (${work.length} frames); frames that committed to the store inside the ` +
                `frame: ${committing.length ? percentile(committing, 0.5).toFixed(2) : "-"} ms median ` +
                `(${committing.length} frames)`);
    await context.close();
}
await browser.close();
site.server.close();
