// Serves the built page from build/web/ on 127.0.0.1 only: the right MIME types, gzip when the
// browser takes it, no caching by the browser (the service worker keeps the files), and a Date
// header on every answer (the game's clock). The browser tests start it with a clock offset.
//   node web/serve.mjs [PORT] [ROOT]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import {fileURLToPath} from "node:url";

const TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
};
const COMPRESSED = new Set([".html", ".js", ".mjs", ".css", ".wasm", ".data", ".json", ".webmanifest", ".svg"]);

// Starts serving `root`; `clock.offsetSeconds` moves the Date header (a test's way of letting
// time pass). Resolves to the server once it listens.
export function serve({root, port = 0, host = "127.0.0.1", clock = {offsetSeconds: 0}}) {
    const base = path.resolve(root);
    const zipped = new Map(); // path -> {mtime, body}
    const server = http.createServer((request, response) => {
        const date = new Date(Date.now() + clock.offsetSeconds * 1000).toUTCString();
        const headers = {"Date": date, "Cache-Control": "no-cache", "X-Content-Type-Options": "nosniff"};
        if (request.method !== "GET" && request.method !== "HEAD") {
            response.writeHead(405, {...headers, "Allow": "GET, HEAD"}).end();
            return;
        }
        let name;
        try {
            name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
        } catch {
            response.writeHead(400, headers).end();
            return;
        }
        if (name.endsWith("/")) name += "index.html";
        const file = path.resolve(base, "." + name);
        if (file !== base && !file.startsWith(base + path.sep)) {
            response.writeHead(404, headers).end();
            return;
        }
        fs.stat(file, (error, stat) => {
            if (error || !stat.isFile()) {
                response.writeHead(404, {...headers, "Content-Type": "text/plain"}).end("not found\n");
                return;
            }
            // The service worker fetches every file once more at install: the browser asks
            // whether it changed, and a 304 spares the second download.
            const modified = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
            headers["Last-Modified"] = modified.toUTCString();
            const since = Date.parse(request.headers["if-modified-since"] || "");
            if (!Number.isNaN(since) && since >= modified.getTime()) {
                response.writeHead(304, headers).end();
                return;
            }
            const extension = path.extname(file);
            headers["Content-Type"] = TYPES[extension] || "application/octet-stream";
            if (name.endsWith("/sw.js")) headers["Service-Worker-Allowed"] = "./";
            const gzip = COMPRESSED.has(extension) && /\bgzip\b/.test(request.headers["accept-encoding"] || "");
            let body;
            if (gzip) {
                let kept = zipped.get(file);
                if (!kept || kept.mtime !== stat.mtimeMs) {
                    kept = {mtime: stat.mtimeMs, body: zlib.gzipSync(fs.readFileSync(file), {level: 9})};
                    zipped.set(file, kept);
                }
                body = kept.body;
                headers["Content-Encoding"] = "gzip";
                headers["Vary"] = "Accept-Encoding";
            } else {
                body = fs.readFileSync(file);
            }
            headers["Content-Length"] = body.length;
            response.writeHead(200, headers);
            response.end(request.method === "HEAD" ? undefined : body);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, host, () => resolve(server));
    });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
    const port = Number(process.argv[2] || 8080);
    if (!Number.isInteger(port) || port < 0 || port > 65535) {
        console.error(`serve: PORT must be a whole number from 0 to 65535, not "${process.argv[2]}"`);
        process.exit(2);
    }
    const root = process.argv[3] || path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "build", "web");
    serve({root, port}).then((server) => {
        console.log(`Serving ${root} at http://127.0.0.1:${server.address().port}/ (Ctrl-C stops)`);
    }, (error) => {
        console.error(`serve: ${error.message}`);
        process.exit(1);
    });
}
