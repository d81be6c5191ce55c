"""qrb thumbnail as a file manager runs it, a whole process each time, beside
gdk-pixbuf-thumbnailer (Debian's libgdk-pixbuf2.0-bin, the thumbnailer of
PNG files) making the thumbnail of a PNG of the same picture: the sample
file's first four pictures, two by two, as qrb draws them at 226 x 188. At
each size of the thumbnail rules (128, 256, 512 and 1024 pixels), RUNS runs
of each, taking turns, and the median wall time; a baseline qrb (another
build, main's say) runs in the same turns when given. The count of `ldd`
lines says how many shared libraries each qrb loads. Without
gdk-pixbuf-thumbnailer its column is left out.

    python3 bench/qrb/thumbnail_start_bench.py QRB [BASELINE_QRB] [--runs N]"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = (128, 256, 512, 1024)
PIXBUF = 'gdk-pixbuf-thumbnailer'


def seconds(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def libraries(program):
    listing = subprocess.run(['ldd', program], check=True, capture_output=True, text=True)
    return len(listing.stdout.splitlines())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('qrb')
    parser.add_argument('baseline', nargs='?')
    parser.add_argument('--runs', type=int, default=31)
    args = parser.parse_args()
    qrbs = [('qrb', os.path.abspath(args.qrb))]
    if args.baseline:
        qrbs.append(('baseline', os.path.abspath(args.baseline)))
    pixbuf = shutil.which(PIXBUF)

    work = tempfile.mkdtemp(prefix='qrb-thumbnail-')
    try:
        sample = os.path.join(work, 'sample')
        subprocess.run([qrbs[0][1], 'sample', sample], check=True, stdout=subprocess.DEVNULL)
        resource = os.path.join(sample, 'Resource.qrb')
        picture = os.path.join(work, 'picture.png')
        subprocess.run([qrbs[0][1], 'thumbnail', resource, picture, '226'], check=True)
        out = os.path.join(work, 'out.png')

        contenders = [(label, lambda size, q=q: [q, 'thumbnail', resource, out, str(size)])
                      for label, q in qrbs]
        if pixbuf:
            contenders.append((PIXBUF, lambda size: [pixbuf, '-s', str(size), picture, out]))
        times = {}
        for size in SIZES:
            for run in range(args.runs):
                # Turns rotate, so that no one always goes first.
                shift = run % len(contenders)
                for label, command in contenders[shift:] + contenders[:shift]:
                    times.setdefault((label, size), []).append(seconds(command(size)))

        print(f'{"size":<6}' + ''.join(f'{label + " ms":>30}' for label, _ in contenders) +
              (f'{PIXBUF + " / qrb":>34}' if pixbuf else ''))
        for size in SIZES:
            medians = [statistics.median(times[(label, size)]) * 1e3 for label, _ in contenders]
            line = f'{size:<6}' + ''.join(f'{m:>30.2f}' for m in medians)
            if pixbuf:
                line += f'{medians[-1] / medians[0]:>33.2f}x'
            print(line)
        for label, q in qrbs:
            print(f'ldd {label}: {libraries(q)} lines')
        if not pixbuf:
            print(f'({PIXBUF} not found: Debian package libgdk-pixbuf2.0-bin)')
        print(f'\nMedians of {args.runs} runs each. Commands:')
        for label, command in contenders:
            print('  ' + ' '.join(command('SIZE')).replace(work, 'WORK'))
        print('  (WORK/picture.png: qrb thumbnail WORK/sample/Resource.qrb WORK/picture.png 226)')
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
