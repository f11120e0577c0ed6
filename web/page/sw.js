// Keeps the game's files so that it starts without a network after the first visit. Only plain
// GETs of the page's own files are answered from the keep; everything else (the clock's HEAD of
// the page's address above all) always goes to the network.
"use strict";

const KEEP = "hailstone-__BUILD__";
const FILES = ["./", "index.html", "page.js", "page.css", "hailstone.js", "hailstone.wasm", "hailstone.data",
               "manifest.webmanifest", "icon-192.png", "icon-512.png"];

self.addEventListener("install", (event) => {
    event.waitUntil(caches.open(KEEP).then((keep) => keep.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
    event.waitUntil(caches.keys()
        .then((names) => Promise.all(names.filter((name) => name !== KEEP).map((name) => caches.delete(name))))
        .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || request.cache === "no-store" || new URL(request.url).origin !== location.origin) {
        return;
    }
    event.respondWith(caches.match(request, {ignoreSearch: true}).then((kept) => kept || fetch(request)));
});
