// The page in Debian's Chromium at a phone's size with touch: it plays, its tabs answer a tap,
// progress survives a reload and a tab closed at once, the save exports and imports, a second
// tab is refused, and offline earnings are paid by the page's own server's clock.
import assert from "node:assert/strict";
import {after, afterEach, before, test} from "node:test";
import {colourAt, launch, openGame, saved, savedWhen, startSite, watchRequests} from "./page_helpers.mjs";

// Where the game's controls are at 390 x 844 CSS pixels (the tab row and the buy buttons of tap damage and fire rate).
const QUESTS_TAB = {x: 195, y: 720};
const UPGRADES_TAB = {x: 65, y: 720};
const TAP_DAMAGE_BUY = {x: 154, y: 787};
const FIRE_RATE_BUY = {x: 347, y: 824};
const UPGRADE_COST = 50;

let site;
let browser;
let outside;

before(async () => {
    site = await startSite();
    browser = await launch();
    outside = watchRequests(browser.context, site.url);
});

after(async () => {
    await browser?.context.close();
    site?.server.close();
    assert.deepEqual(outside, [], "the page asked for something outside this machine");
});

// A test that failed half-way still lets go of its pages, and so of the save's lock.
afterEach(async () => {
    for (const page of browser.context.pages()) await page.close();
});

function money(save) {
    return BigInt(save.MONEY || "0");
}

test("the page loads, the game plays and earns, and a tap switches the tabs", async () => {
    const page = await openGame(browser.context, site.url);
    const played = await savedWhen(page, (save) => money(save) > 0n, 180, "earning money");
    assert.ok(money(played) > 0n);

    const cyan = ([r, g, b]) => r < 80 && g > 200 && b > 200; // the chosen tab
    assert.ok(cyan(await colourAt(page, UPGRADES_TAB.x, UPGRADES_TAB.y)), "the upgrades tab starts chosen");
    await page.touchscreen.tap(QUESTS_TAB.x, QUESTS_TAB.y);
    await page.waitForTimeout(500);
    assert.ok(cyan(await colourAt(page, QUESTS_TAB.x, QUESTS_TAB.y)), "the quests tab is chosen after a tap");
    await page.touchscreen.tap(UPGRADES_TAB.x, UPGRADES_TAB.y);
    await page.waitForTimeout(500);
    await page.close();
});

test("the back gesture asks whether to quit, and its yes saves and says the tab may be closed", async () => {
    const YES = {x: 124, y: 479};
    const page = await openGame(browser.context, site.url);
    await page.waitForTimeout(3000);
    await page.goBack();
    await page.waitForTimeout(500);
    // Only the dialog's Yes ends the game: the notice proves the gesture opened it.
    await page.touchscreen.tap(YES.x, YES.y);
    await page.waitForFunction(() => !document.getElementById("cover").hidden, null, {timeout: 10000});
    assert.match(await page.textContent("#cover-text"), /saved.*close this tab/);
    await page.close();
});

test("a purchase survives a reload, and one right before the tab closes survives too", async () => {
    let page = await openGame(browser.context, site.url);
    await savedWhen(page, (save) => money(save) >= BigInt(2 * UPGRADE_COST), 240, `saving ${2 * UPGRADE_COST} money`);
    await page.touchscreen.tap(TAP_DAMAGE_BUY.x, TAP_DAMAGE_BUY.y);
    const bought = await savedWhen(page, (save) => save.TAPDAMAGE >= 1, 10, "the tap damage purchase");
    await page.reload();
    await page.waitForFunction(() => window.hailstone && window.hailstone.ready, null, {timeout: 180000});
    assert.equal((await saved(page)).TAPDAMAGE, bought.TAPDAMAGE, "the purchase after a reload");

    // Past the loading screen: the game has saved since the reload, with enough money.
    const reloaded = await saved(page);
    await savedWhen(page, (save) => save.MONEY !== reloaded.MONEY && money(save) >= BigInt(UPGRADE_COST), 240,
                    `saving ${UPGRADE_COST} money after the reload`);
    const before = (await saved(page)).FIRERATE || 0;
    await page.touchscreen.tap(FIRE_RATE_BUY.x, FIRE_RATE_BUY.y);
    await page.waitForTimeout(100); // the frame that commits it
    await page.close({runBeforeUnload: true});

    page = await openGame(browser.context, site.url);
    const after = await saved(page);
    assert.equal(after.FIRERATE, before + 1, "the purchase made just before the tab closed");
    // What was played shows in the export: the upgrades, the money, the blocks.
    assert.ok(after.TAPDAMAGE >= 1 && money(after) >= 0n && after.DESTROYEDBLOCKS > 0, JSON.stringify(after));
    await page.close();
});

test("a second tab on the same save is refused while the first holds it", async () => {
    const first = await openGame(browser.context, site.url);
    const second = await browser.context.newPage();
    await second.goto(site.url);
    await second.waitForFunction(() => /already open/.test(document.getElementById("cover-text").textContent),
                                 null, {timeout: 20000});
    assert.equal(await second.evaluate(() => document.getElementById("cover").hidden), false);
    assert.equal(await second.evaluate(() => typeof window.Module.callMain), "undefined", "the game never started");
    await second.close();
    await first.close();
});

test("an import is checked as natively, and offline earnings are paid by the server's clock", async () => {
    const page = await openGame(browser.context, site.url);
    const refusal = await page.evaluate(() => window.hailstone.importSave('{"MONEY": -5}'));
    assert.match(refusal, /refused/, "a bad save is refused");
    assert.match(refusal, /MONEY/, "the refusal names the key");

    const away = new Date(Date.now() - 2 * 3600 * 1000).toISOString().replace(/\.\d+Z$/, "Z");
    const save = {...(await saved(page)), OFFLINE: 5, CURRENT_LEVEL: 3, OLD_LOGIN_TIME: away,
                  STAT_MONEY_OFFLINE: "0", STAT_SECONDS_AWAY: 0};
    const navigated = page.waitForNavigation({timeout: 30000});
    assert.equal(await page.evaluate((text) => window.hailstone.importSave(text), JSON.stringify(save)), "");
    await navigated;
    await page.waitForFunction(() => window.hailstone && window.hailstone.ready, null, {timeout: 180000});
    const paid = await savedWhen(page, (now) => BigInt(now.STAT_MONEY_OFFLINE || "0") > 0n, 30, "the offline payment");
    assert.ok(paid.STAT_SECONDS_AWAY >= 3600, JSON.stringify(paid));
    assert.notEqual(paid.OLD_LOGIN_TIME, away, "the time of the payment is kept");
    await page.close();
});

test("after the first visit the page starts without a network, from the service worker's keep", async () => {
    const page = await openGame(browser.context, site.url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000}).catch(
        () => page.reload());
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000});
    await browser.context.setOffline(true);
    try {
        await page.reload();
        await page.waitForFunction(() => window.hailstone && window.hailstone.ready, null, {timeout: 180000});
        assert.equal(typeof (await saved(page)), "object", "the save is there offline too");
        // The clock's request never comes from the keep: offline, it fails (and pays nothing).
        const clock = await page.evaluate(() => fetch(location.href, {method: "HEAD", cache: "no-store"})
            .then(() => "answered", () => "failed"));
        assert.equal(clock, "failed");
    } finally {
        await browser.context.setOffline(false);
    }
});
