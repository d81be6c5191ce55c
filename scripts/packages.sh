#!/usr/bin/env bash
# The Debian packages of groups of packages.txt:
#   scripts/packages.sh [--for NAME] GROUP...   installs the missing ones as root
#   scripts/packages.sh --list GROUP...         prints the packages, one a line
# Run as root it installs what is missing (apt-get update, then apt-get
# install, their output in a log named on the way); run as anyone else it names the missing packages and exits
# with 1. NAME (packages.sh) starts its messages: the script that asked.
set -euo pipefail
file="$(cd "$(dirname "$0")/.." && pwd)/packages.txt"

me=packages.sh
list_only=false
while (($#)); do
  case $1 in
    --for) me=$2; shift 2 ;;
    --list) list_only=true; shift ;;
    *) break ;;
  esac
done
if ((!$#)); then
  echo "$me: name the groups of packages.txt to check" >&2
  exit 2
fi

# The packages of the groups asked for, each once, in the file's order.
packages=()
declare -A taken=()
for group in "$@"; do
  found=false
  number=0
  while IFS= read -r line || [[ -n $line ]]; do
    number=$((number + 1))
    line=${line%%#*}
    [[ $line =~ ^[[:space:]]*$ ]] && continue
    if [[ ! $line =~ ^([a-z]+):(.*)$ ]]; then
      echo "$me: packages.txt line $number is not 'GROUP: PACKAGE...'" >&2
      exit 2
    fi
    [[ ${BASH_REMATCH[1]} == "$group" ]] || continue
    found=true
    for package in ${BASH_REMATCH[2]}; do
      [[ -n ${taken[$package]:-} ]] && continue
      taken[$package]=1
      packages+=("$package")
    done
  done <"$file"
  if ! $found; then
    echo "$me: packages.txt has no group '$group'" >&2
    exit 2
  fi
done

if $list_only; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$package")
  fi
done
((${#missing[@]})) || exit 0
if [[ $(id -u) -ne 0 ]]; then
  echo "$me: missing Debian packages (install them as root):" "${missing[@]}" >&2
  exit 1
fi
# One line says what is installed; apt's own output goes to a log, shown
# only when it fails.
log=$(mktemp --tmpdir qrb-packages.XXXXXX.log)
echo "$me: installing" "${missing[@]}"
echo "$me: apt's output goes to $log"
export DEBIAN_FRONTEND=noninteractive
if ! { apt-get update -qq && apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
  </dev/null >"$log" 2>&1; then
  cat "$log" >&2
  echo "$me: installing failed; apt's output is above and in $log" >&2
  exit 1
fi
