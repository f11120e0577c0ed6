// What the page's tests share: the built page served on loopback with a clock the test can move,
// a browser on a fresh profile at a phone's size, and ways to read the game through the page.
import assert from "node:assert/strict";
import path from "node:path";
import zlib from "node:zlib";
import {fileURLToPath} from "node:url";
import {serve} from "../serve.mjs";
import {launch} from "./browser.mjs";

export const SITE = path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "..", "build", "web");

export async function startSite(root = SITE) {
    const clock = {offsetSeconds: 0};
    const server = await serve({root, clock});
    return {server, clock, url: `http://127.0.0.1:${server.address().port}/`};
}

// Every request the page makes must stay on this machine.
export function watchRequests(context, origin) {
    const outside = [];
    context.on("request", (request) => {
        const url = request.url();
        if (!url.startsWith(origin) && !url.startsWith("data:") && !url.startsWith("blob:")) outside.push(url);
    });
    return outside;
}

export async function openGame(context, url, {language = "en"} = {}) {
    const page = await context.newPage();
    page.on("pageerror", (error) => console.error("page error:", error.message));
    await page.goto(`${url}?lang=${language}`);
    await page.waitForFunction(() => window.hailstone && window.hailstone.ready, null, {timeout: 180000});
    return page;
}

export async function saved(page) {
    const text = await page.evaluate(() => window.hailstone.exportSave());
    assert.notEqual(text, "", "the page exported nothing");
    return JSON.parse(text);
}

// Polls the exported save until `accept` takes it, for at most `seconds`.
export async function savedWhen(page, accept, seconds, what) {
    const end = Date.now() + seconds * 1000;
    let last;
    while (Date.now() < end) {
        last = await saved(page);
        if (accept(last)) return last;
        await page.waitForTimeout(500);
    }
    assert.fail(`${what} did not happen within ${seconds} s; the save: ${JSON.stringify(last)}`);
}

// The colour of one CSS pixel of the page, from a screenshot of it alone.
export async function colourAt(page, x, y) {
    const png = await page.screenshot({clip: {x, y, width: 1, height: 1}, scale: "css"});
    let at = 8;
    const data = [];
    while (at < png.length) {
        const length = png.readUInt32BE(at);
        const kind = png.toString("ascii", at + 4, at + 8);
        if (kind === "IDAT") data.push(png.subarray(at + 8, at + 8 + length));
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    // One pixel: whatever the row's filter, the first pixel of the first row is stored as it is.
    return [raw[1], raw[2], raw[3]];
}

export {launch};
