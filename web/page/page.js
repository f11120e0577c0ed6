// The page around the game: holds the save for this tab alone (Web Locks), keeps the save folder
// in IndexedDB and copies it there after every frame that committed, saves when the page is
// hidden, passes the language and the page's own address (the clock the offline earnings trust),
// and offers window.hailstone.exportSave() and importSave(text).
"use strict";

(function () {
    const query = new URLSearchParams(location.search);
    const cover = document.getElementById("cover");
    const coverText = document.getElementById("cover-text");
    const notice = document.getElementById("notice");
    const canvas = document.getElementById("canvas");

    // The same rule as the game's: Korean, Japanese, else English; ?lang= before the browser's.
    function locale() {
        const asked = query.get("lang");
        if (asked === "ko" || asked === "ja" || asked === "en") return asked;
        const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || "en"];
        return String(list[0] || "en");
    }
    const language = locale().slice(0, 2) === "ko" ? "ko" : locale().slice(0, 2) === "ja" ? "ja" : "en";
    const texts = {
        en: {loading: "Loading…", busy: "Hailstone is already open in another tab or window. Close it there to play here.",
             saved: "Your progress is saved. You can close this tab.", noStorage: "This browser cannot keep progress (no IndexedDB): playing without saving."},
        ko: {loading: "불러오는 중…", busy: "Hailstone이 다른 탭이나 창에서 이미 열려 있습니다. 그곳을 닫으면 여기서 플레이할 수 있습니다.",
             saved: "진행 상황이 저장되었습니다. 이 탭을 닫아도 됩니다.", noStorage: "이 브라우저는 진행 상황을 저장할 수 없습니다."},
        ja: {loading: "読み込み中…", busy: "Hailstoneは別のタブかウィンドウですでに開いています。そちらを閉じるとここで遊べます。",
             saved: "進行状況を保存しました。このタブを閉じてもかまいません。", noStorage: "このブラウザーは進行状況を保存できません。"},
    }[language];
    document.documentElement.lang = language;

    function showCover(text) {
        coverText.textContent = text;
        cover.hidden = false;
    }
    let noticeTimer = 0;
    function showNotice(text) {
        notice.textContent = String(text).trim();
        notice.hidden = notice.textContent === "";
        clearTimeout(noticeTimer);
        noticeTimer = setTimeout(() => { notice.hidden = true; }, 8000);
    }
    showCover(texts.loading);

    // Copies of the save folder to IndexedDB, one at a time; a request while one runs makes one
    // more after it. `whenCopied` resolves once everything asked so far is in IndexedDB.
    let copying = false;
    let copyAgain = false;
    let waiting = [];
    function copySaves() {
        if (typeof FS === "undefined" || !window.hailstoneStorage) return;
        if (copying) {
            copyAgain = true;
            return;
        }
        copying = true;
        const settled = waiting;
        waiting = [];
        FS.syncfs(false, (error) => {
            copying = false;
            if (error) console.error("hailstone: copying the save to IndexedDB failed", error);
            if (copyAgain) {
                copyAgain = false;
                waiting = settled.concat(waiting);
                copySaves();
            } else {
                settled.concat(waiting).forEach((resolve) => resolve());
                waiting = [];
            }
        });
    }
    function whenCopied() {
        return new Promise((resolve) => {
            waiting.push(resolve);
            if (!copying) copySaves();
            else copyAgain = true;
        });
    }

    function call(name) {
        const args = Array.prototype.slice.call(arguments, 1);
        return Module["_" + name] ? Module["_" + name].apply(null, args) : 0;
    }

    const Module = {
        canvas: canvas,
        arguments: [location.origin + location.pathname],
        print: (line) => console.log(line),
        printErr: (line) => {
            console.warn(line);
            // The game's errors that a player should see (a damaged save moved aside, say).
            if (/^ERROR /.test(line) || /\bERROR\b/.test(line.slice(0, 40))) showNotice(line.replace(/^.*?ERROR\s*/, ""));
        },
        locateFile: (path) => path,
        preRun: [function () {
            performance.mark("hailstone-loaded"); // the program and its files are in
            ENV.LANG = language + ".UTF-8";
            FS.mkdir("/save");
            window.hailstoneStorage = typeof indexedDB !== "undefined";
            if (!window.hailstoneStorage) {
                showNotice(texts.noStorage);
                return;
            }
            FS.mount(IDBFS, {}, "/save");
            addRunDependency("hailstone-save");
            FS.syncfs(true, (error) => {
                performance.mark("hailstone-save-read");
                if (error) console.error("hailstone: reading the save from IndexedDB failed", error);
                removeRunDependency("hailstone-save");
            });
        }],
        onRuntimeInitialized: function () {
            performance.mark("hailstone-main");
            cover.hidden = true;
            canvas.focus();
            Module.callMain(Module.arguments);
            window.hailstone.ready = true;
        },
        hailstoneCopySaves: copySaves,
        hailstoneNotice: showNotice,
        hailstoneEnded: function () {
            whenCopied().then(() => showCover(texts.saved));
        },
    };
    window.Module = Module;

    // Saves as on an application pause whenever the page is hidden, and copies at once: a
    // hidden page may be closed without another word.
    document.addEventListener("visibilitychange", () => {
        call("hailstone_page_hidden", document.visibilityState === "hidden" ? 1 : 0);
    });
    window.addEventListener("pagehide", () => call("hailstone_page_hidden", 1));

    // The back gesture opens the game's exit dialog, as the back key on a phone: one history
    // entry of our own is always there to go back from.
    history.replaceState({hailstone: "base"}, "");
    history.pushState({hailstone: "game"}, "");
    window.addEventListener("popstate", () => {
        history.pushState({hailstone: "game"}, "");
        call("hailstone_page_back");
    });
    document.addEventListener("gesturestart", (event) => event.preventDefault());
    document.addEventListener("dblclick", (event) => event.preventDefault());

    window.hailstone = {
        ready: false,
        // The saved progress as `hailstone save export` writes it.
        exportSave: function () {
            return window.hailstone.ready ? UTF8ToString(call("hailstone_export_save")) : "";
        },
        // "" when the save was taken (the page then reloads with it), else why it was refused.
        importSave: function (text) {
            if (!window.hailstone.ready) return "save import: the game has not started yet";
            text = String(text);
            const length = lengthBytesUTF8(text);
            const buffer = Module._malloc(length + 1);
            stringToUTF8(text, buffer, length + 1);
            const answer = UTF8ToString(call("hailstone_import_save", buffer, length));
            Module._free(buffer);
            if (answer === "") whenCopied().then(() => location.reload());
            else showNotice(answer);
            return answer;
        },
        // A file picker for importSave, and a download of exportSave, for the page's own buttons.
        chooseImport: function () {
            const input = document.createElement("input");
            input.type = "file";
            input.accept = "application/json,.json";
            input.onchange = () => input.files[0] && input.files[0].text().then(window.hailstone.importSave);
            input.click();
        },
        downloadExport: function () {
            const link = document.createElement("a");
            link.href = URL.createObjectURL(new Blob([window.hailstone.exportSave()], {type: "application/json"}));
            link.download = "hailstone-save.json";
            link.click();
            setTimeout(() => URL.revokeObjectURL(link.href), 1000);
        },
        whenCopied: whenCopied,
        // What the field holds ({balls, blocks, timeScale}), for benchmarks; null before the start.
        field: function () {
            const text = window.hailstone.ready ? UTF8ToString(call("hailstone_field")) : "";
            return text ? JSON.parse(text) : null;
        },
    };

    // Marks of the start (performance.getEntriesByType("mark")), for the start-up benchmark.
    function start() {
        performance.mark("hailstone-lock-held");
        const script = document.createElement("script");
        script.src = "hailstone.js";
        document.body.appendChild(script);
    }

    // One tab at a time on the save, as one process at a time on a data folder natively.
    if (navigator.locks && navigator.locks.request) {
        navigator.locks.request("hailstone-save", {ifAvailable: true}, (lock) => {
            if (lock === null) {
                // Refused while the other holds it; this one starts once that one has closed.
                showCover(texts.busy);
                navigator.locks.request("hailstone-save", () => {
                    showCover(texts.loading);
                    start();
                    return new Promise(() => {});
                });
                return undefined;
            }
            start();
            return new Promise(() => {}); // held while this page lives
        });
    } else {
        start();
    }

    if ("serviceWorker" in navigator && location.protocol !== "file:") {
        navigator.serviceWorker.register("sw.js").catch((error) => console.warn("hailstone: no offline copy", error));
    }
})();
