"""A Debian source package, fetched and unpacked as Debian's own tools do:

    python3 scripts/lib/debian_source.py PACKAGE DEST WORK

apt-get source fetches PACKAGE's newest source from the archives the
machine's apt already uses, checked against the archive's signed indexes,
and dpkg-source unpacks it into DEST with Debian's patches applied. The
source lines are derived from the machine's binary ones (the same URIs,
suites and keys, as deb-src) in a private apt configuration under WORK,
with its own lists and cache, so nothing of the machine's is changed.
"""

import glob
import os
import re
import subprocess
import sys


def one_line_sources(text):
    """deb-src lines for the entries of a one-line sources.list."""
    lines = []
    for line in text.splitlines():
        words = line.split("#", 1)[0].split()
        if words and words[0] in ("deb", "deb-src"):
            lines.append(" ".join(["deb-src"] + words[1:]))
    return lines


def _stanzas(text):
    stanza = []
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        if line.strip():
            stanza.append(line)
        elif stanza:
            yield stanza
            stanza = []
    if stanza:
        yield stanza


def _field(line):
    return line.split(":", 1)[0].strip().lower() if not line[:1].isspace() else None


def deb822_sources(text):
    """deb-src stanzas for the stanzas of a deb822 .sources file."""
    stanzas = []
    for stanza in _stanzas(text):
        fields = {}
        for line in stanza:
            name = _field(line)
            if name:
                fields[name] = line.split(":", 1)[1].strip()
        types = fields.get("types", "").split()
        if fields.get("enabled", "yes").lower() == "no" or not set(types) & {"deb", "deb-src"}:
            continue
        stanzas.append("\n".join("Types: deb-src" if _field(line) == "types" else line
                                 for line in stanza))
    return stanzas


def _unique(items):
    return list(dict.fromkeys(items))


def write_private_sources(sources_list, sources_parts, work):
    """Writes WORK's sources.list and sources.list.d/ from the machine's
    binary lines; returns the apt options that make apt use them."""
    lines, stanzas = [], []
    if os.path.isfile(sources_list):
        with open(sources_list) as f:
            lines += one_line_sources(f.read())
    for path in sorted(glob.glob(os.path.join(sources_parts, "*"))):
        with open(path) as f:
            if path.endswith(".list"):
                lines += one_line_sources(f.read())
            elif path.endswith(".sources"):
                stanzas += deb822_sources(f.read())
    lines, stanzas = _unique(lines), _unique(stanzas)
    if not lines and not stanzas:
        raise SystemExit(f"debian_source.py: apt names no archive in {sources_list} "
                         f"or {sources_parts}")
    parts = os.path.join(work, "sources.list.d")
    os.makedirs(parts, exist_ok=True)
    for old in glob.glob(os.path.join(parts, "*")):
        os.remove(old)
    with open(os.path.join(work, "sources.list"), "w") as f:
        f.write("".join(line + "\n" for line in lines))
    with open(os.path.join(parts, "derived.sources"), "w") as f:
        f.write("\n\n".join(stanzas) + "\n")
    lists = os.path.join(work, "lists")
    os.makedirs(os.path.join(lists, "partial"), exist_ok=True)
    return [
        "-o", "Dir::Etc::sourcelist=" + os.path.join(work, "sources.list"),
        "-o", "Dir::Etc::sourceparts=" + parts,
        "-o", "Dir::State::Lists=" + lists,
        "-o", "Dir::Cache=" + os.path.join(work, "cache"),
    ]


def _machine_sources():
    """The machine's sources.list and sources.list.d/, as its apt sees them."""
    shell = subprocess.run(["apt-config", "shell", "LIST", "Dir::Etc::sourcelist/f",
                            "PARTS", "Dir::Etc::sourceparts/d"],
                           check=True, capture_output=True, text=True).stdout
    paths = dict(re.findall(r"^(\w+)='([^']*)'$", shell, re.M))
    return paths["LIST"], paths["PARTS"]


def _run(command, cwd=None):
    done = subprocess.run(command, cwd=cwd, capture_output=True, text=True)
    if done.returncode:
        sys.stderr.write(done.stdout + done.stderr)
        raise SystemExit(f"debian_source.py: {' '.join(command[:2])} failed")
    return done.stdout + done.stderr


def fetch(package, dest, work):
    options = write_private_sources(*_machine_sources(), work)
    os.makedirs(os.path.join(work, "cache", "archives", "partial"), exist_ok=True)
    _run(["apt-get", "-q", "update"] + options)
    download = os.path.join(work, "download")
    os.makedirs(download, exist_ok=True)
    for old in glob.glob(os.path.join(download, "*")):
        os.remove(old)
    _run(["apt-get", "-q", "source", "--download-only"] + options + [package], cwd=download)
    dsc, = glob.glob(os.path.join(download, "*.dsc"))
    report = _run(["dpkg-source", "-x", dsc, os.path.abspath(dest)], cwd=download)
    print(f"debian_source.py: {os.path.basename(dsc)} unpacked into {dest}")
    for line in report.splitlines():
        if "signature" in line:
            print(line)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        raise SystemExit("usage: debian_source.py PACKAGE DEST WORK")
    fetch(*sys.argv[1:])
