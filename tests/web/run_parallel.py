"""Runs the page's test files side by side, each in a process of its own
with its own browser and server: the tests spend most of their time waiting
on the page, so on a machine of many cores one file after another leaves
them idle. ./test.sh runs them so:

    /usr/bin/python3 tests/web/run_parallel.py [AT_ONCE]

AT_ONCE is how many run at a time: by default one for every four cores
(JOBS, as ./test.sh sets it, or every core), at least one. A browser, its
page's program and the driver want a few cores to keep the page's time: on
two cores, browsers side by side made the hidden-tab and key tests fail.
Each file's output is printed whole when it ends; exits 1 if any failed."""
import concurrent.futures
import os
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def modules():
    """The test files' modules, the longest first."""
    names = [name[:-3] for name in os.listdir(HERE) if name.endswith('_test.py')]
    size = {name: os.path.getsize(os.path.join(HERE, name + '.py')) for name in names}
    return sorted(names, key=lambda name: (-size[name], name))


def run(name):
    started = time.monotonic()
    result = subprocess.run([sys.executable, '-m', 'unittest', '-v', name], cwd=HERE,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return name, result.returncode, result.stdout, time.monotonic() - started


def main():
    names = modules()
    cores = int(os.environ.get('JOBS') or len(os.sched_getaffinity(0)))
    at_once = int(sys.argv[1]) if len(sys.argv) > 1 else max(1, cores // 4)
    started = time.monotonic()
    failed = []
    with concurrent.futures.ThreadPoolExecutor(at_once) as pool:
        for done in concurrent.futures.as_completed([pool.submit(run, name) for name in names]):
            name, code, output, seconds = done.result()
            print(f'== {name} ({seconds:.0f} s)\n{output}', flush=True)
            if code != 0:
                failed.append(name)
    print(f'run_parallel.py: {len(names)} files, {at_once} at a time, in '
          f'{time.monotonic() - started:.0f} s')
    if failed:
        print('run_parallel.py: FAILED:', ' '.join(failed))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
