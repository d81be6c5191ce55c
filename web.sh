#!/usr/bin/env bash
# Builds both programs for a web browser (build-web/, the web preset of
# CMakePresets.json) and leaves the page that shows them, self-contained,
# in build-web/site/:
#   ./web.sh              builds
#   ./web.sh serve [PORT] builds, then serves the page on 127.0.0.1 (8000)
# Run as root it first installs Debian's emscripten and the rest of the
# web group of packages.txt; otherwise it names what is missing and stops.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/lib/build.sh

scripts/packages.sh --for web.sh web

# Build jobs: every core unless JOBS (or WEB_JOBS, for this script alone)
# says otherwise.
JOBS=${WEB_JOBS:-$JOBS}

configure_preset web build-web >/dev/null
build_preset web
echo "web.sh: the page is in build-web/site/"

if [[ ${1:-} == serve ]]; then
  port=${2:-8000}
  echo "web.sh: serving http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
