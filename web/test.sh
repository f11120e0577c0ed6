#!/usr/bin/env bash
# The browser version's tests, run by ./dev test after its set-up (they need only loopback): the
# page and the game's test suites built for WebAssembly, the suites run under node, then the page
# itself in Debian's Chromium at a phone's size with touch.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
HAILSTONE_WEB_TARGETS=web_suites web/build.sh
suites=build/web-build/cmake/web

# What the suites cannot check under node, and why:
# - DataDirLock: flock succeeds without locking in WebAssembly; the page holds a Web Lock instead
#   (the browser test checks that a second tab is refused).
# - PreferenceWriterTest.WritesMadeDuringACommit...: it needs the writer's own thread; the page's
#   build has no threads and commits inside each save.
# - The tests that read stderr through gtest's CaptureStderr: it redirects file descriptor 2,
#   which emscripten's stderr does not write through (what those tests check besides passes).
# - TheWriteAheadLogMovesAsideWithItsFile: SQLite built for WebAssembly does not leave a stray
#   "-wal" file beside an unreadable store as it finds it, so there is nothing to move aside.
unable=DataDirLock.*:PreferenceWriterTest.WritesMadeDuringACommitGoTogetherInTheNext
unable+=:DebugLog.AHugeMessageBecomesOneShortLineOnStderrAndInTheFile
unable+=:PreferencesFileTest.AnUnreadableFileIsKeptAsideAndAFreshStoreStarts
unable+=:PreferencesFileTest.ARefusedWriteIsReportedStillReadsBackAndIsCommittedLater
unable+=:PreferencesFileTest.IntegersBeyond32BitsAreHeldAtTheNearestAndLogged
unable+=:PreferencesFileTest.ATextPastTheLongestIsReadAsAbsentAndLogged
unable+=:PreferencesFileTest.TheWriteAheadLogMovesAsideWithItsFile
for suite in web_test_engine web_test_game; do
    echo "== $suite under node (32-bit WebAssembly)"
    node --no-experimental-fetch "$suites/$suite.js" --gtest_filter="-$unable" --gtest_brief=1
done

node --test --test-concurrency=1 web/test/page.test.mjs
echo "the browser version's tests took $((SECONDS - started)) s" >&2
