#!/usr/bin/env bash
# The browser version's tests, run by ./dev test after its set-up (they need only loopback): the
# page built, then the page itself in Debian's Chromium at a phone's size with touch.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
web/build.sh
node --test --test-concurrency=1 web/test/page.test.mjs
echo "the browser version's tests took $((SECONDS - started)) s" >&2
