// Starts Debian's Chromium (found on PATH) for the page's tests: headless, with every kind of
// background traffic off, so that it reaches nothing outside this machine, and a fresh profile.
import {execFileSync} from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import {chromium} from "playwright-core";

export function chromiumPath() {
    if (process.env.HAILSTONE_CHROMIUM) return process.env.HAILSTONE_CHROMIUM;
    for (const name of ["chromium", "chromium-browser"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`], {encoding: "utf8"}).trim();
        } catch {
            // not this name
        }
    }
    throw new Error("no Chromium on PATH (Debian: apt-get install chromium)");
}

export const CHROMIUM_FLAGS = [
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-quic", "--no-first-run", "--disable-default-apps", "--disable-domain-reliability",
    "--disable-client-side-phishing-detection", "--metrics-recording-only", "--no-pings",
    "--disable-features=Translate,OptimizationHints,MediaRouter,AutofillServerCommunication",
    "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=user-gesture-required",
];

// A browser with a profile of its own, kept across a close and a relaunch when `profile` is
// given (a restart of the browser).
export async function launch({profile} = {}) {
    const userDataDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), "hailstone-chromium-"));
    const context = await chromium.launchPersistentContext(userDataDir, {
        executablePath: chromiumPath(),
        headless: true,
        args: CHROMIUM_FLAGS,
        viewport: {width: 390, height: 844},
        deviceScaleFactor: 3,
        hasTouch: true,
        isMobile: true,
        serviceWorkers: "allow",
    });
    return {context, userDataDir};
}
