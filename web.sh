#!/usr/bin/env bash
# Builds both programs for a web browser (build-web/) and leaves the page
# that shows them, self-contained, in build-web/site/:
#   ./web.sh              builds
#   ./web.sh serve [PORT] builds, then serves the page on 127.0.0.1 (8000)
# Run as root it first installs Debian's emscripten; otherwise it names
# what is missing and stops.
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(emscripten cmake python3)

missing=()
for package in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "web.sh: missing Debian packages (install them as root):" "${missing[@]}" >&2
    exit 1
  fi
  echo "web.sh: installing" "${missing[@]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# emscripten's JavaScript optimizer needs acorn, which Debian keeps here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
jobs=${WEB_JOBS:-$(nproc)}
((jobs > 8)) && jobs=8

cmake -S . -B build-web -DCMAKE_TOOLCHAIN_FILE=cmake/web-toolchain.cmake \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j"$jobs"
echo "web.sh: the page is in build-web/site/"

if [[ ${1:-} == serve ]]; then
  port=${2:-8000}
  echo "web.sh: serving http://127.0.0.1:$port/ (Ctrl+C stops)"
  exec /usr/bin/python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
fi
