"""qrb's commands on files of 151, 1,510 and 15,100 records (the sample file
once, ten and a hundred times over), each command run whole as a shell runs
it: the median wall time of ROUNDS runs and that median per record, for the
qrb under test beside a baseline qrb (another build, main's say) in the same
rounds, the two taking turns, so that both meet the same load. A command
whose time per record grows with the file is not linear in its records.

    python3 bench/qrb/scale_bench.py QRB [BASELINE_QRB] [--rounds N]

Prints one line per command and size: the command, the records, and for
each qrb the median in ms and ms per record (or the exit code of a run that
failed); then the commands as run."""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = (1, 10, 100)  # copies of the 151-record sample file


def run(command, quiet=True):
    """Seconds the command took, or its exit code as an int when it failed."""
    start = time.perf_counter()
    done = subprocess.run(command, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL if quiet else None)
    elapsed = time.perf_counter() - start
    return elapsed if done.returncode == 0 else done.returncode


def make_files(qrb, work):
    subprocess.run([qrb, 'sample', os.path.join(work, 'sample')], check=True,
                   stdout=subprocess.DEVNULL)
    with open(os.path.join(work, 'sample', 'Resource.qrb'), 'rb') as f:
        sample = f.read()
    files = {}
    for copies in SIZES:
        path = os.path.join(work, f'r{copies}.qrb')
        with open(path, 'wb') as f:
            f.write(sample * copies)
        files[151 * copies] = path
    # A picture exported from record 3, to import into the same picture of
    # a copy of each file.
    png = os.path.join(work, 'three.png')
    subprocess.run([qrb, 'export', files[151], '3', png], check=True, stdout=subprocess.DEVNULL)
    return files, png


def commands(records, path, png, out):
    """Each command as (name, arguments, setup): setup runs untimed first."""
    last = str(records - 1)
    folder = os.path.join(out, 'all')
    copy = os.path.join(out, 'copy.qrb')

    def fresh():
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)

    def with_copy():
        fresh()
        shutil.copyfile(path, copy)
        # On the disk before the import, whose own flush would wait for it.
        with open(copy, 'rb+') as f:
            os.fsync(f.fileno())

    return [
        ('info', ['info', path], fresh),
        ('info --json', ['info', path, '--json'], fresh),
        ('info N', ['info', path, last], fresh),
        ('check', ['check', path], fresh),
        ('export N', ['export', path, last, os.path.join(out, 'one.png')], fresh),
        ('export --all', ['export', path, '--all', folder], fresh),
        ('import', ['import', copy, str(records - 151 + 3), png], with_copy),
        ('sheet', ['sheet', path, os.path.join(out, 'sheet.png')], fresh),
        ('thumbnail', ['thumbnail', path, os.path.join(out, 't.png')], fresh),
        ('new --records', ['new', os.path.join(out, 'new.qrb'), '--records', str(records)], fresh),
    ]


def figure(times):
    failed = [t for t in times if isinstance(t, int)]
    if failed:
        return None, failed[0]
    return statistics.median(times), None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('qrb')
    parser.add_argument('baseline', nargs='?')
    parser.add_argument('--rounds', type=int, default=3)
    args = parser.parse_args()
    tools = [('qrb', os.path.abspath(args.qrb))]
    if args.baseline:
        tools.append(('baseline', os.path.abspath(args.baseline)))

    work = tempfile.mkdtemp(prefix='qrb-scale-')
    try:
        files, png = make_files(tools[0][1], work)
        out = os.path.join(work, 'out')
        times = {}
        for round_number in range(args.rounds):
            for records, path in files.items():
                for name, arguments, setup in commands(records, path, png, out):
                    # Turns alternate, so that neither always goes first.
                    order = tools if round_number % 2 == 0 else tools[::-1]
                    for label, qrb in order:
                        setup()
                        times.setdefault((name, records, label), []).append(
                            run([qrb] + arguments))
        shutil.rmtree(out, ignore_errors=True)

        header = f'{"command":<16}{"records":>8}'
        for label, _ in tools:
            header += f'{label + " ms":>14}{label + " ms/record":>22}'
        print(header)
        for name, _, _ in commands(151, files[151], png, out):
            for records in files:
                line = f'{name:<16}{records:>8}'
                for label, _ in tools:
                    median, failed = figure(times[(name, records, label)])
                    if failed is not None:
                        line += f'{"exit " + str(failed):>14}{"":>22}'
                    else:
                        line += f'{median * 1e3:>14.1f}{median * 1e3 / records:>22.4f}'
                print(line)
        print(f'\nMedians of {args.rounds} rounds, wall time of the whole command. Commands:')
        for name, arguments, _ in commands(15100, files[15100], png, out):
            print('  qrb ' + ' '.join(a.replace(work, 'WORK') for a in arguments))
        print('  (WORK/r1.qrb, r10.qrb and r100.qrb are the sample file 1, 10 and 100 times; '
              'import writes into a copy)')
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main())
