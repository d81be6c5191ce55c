"""The harness scripts the page must run as the desktop does: each program,
its arguments and its script. Tool keys are the editor's: 7 dot, 8 small
brush, 9 large brush, 4 stroke, 5 fill, 6 eight-way fill, 1 jitter,
2 stamp, 3 transparent stamp; the colour strip is at x 55 to 63."""
from collections import namedtuple

HeadlessRun = namedtuple('HeadlessRun', 'title program args script saves')

EDITOR_EVERY_TOOL = '\n'.join([
    'wait 3',
    # dot, small and large brush in three colours of the strip
    'click left 59 40', 'wait 2', 'key 7', 'click left 101 21', 'wait 2',
    'click left 59 52', 'wait 2', 'key 8', 'click left 121 21', 'wait 2',
    'click left 59 64', 'wait 2', 'key 9', 'click left 141 21', 'wait 2',
    # a stroke dragged across the canvas
    'key 4', 'move 91 81', 'down left', 'wait 2', 'move 131 101', 'wait 2',
    'move 171 91', 'wait 2', 'up left', 'wait 2',
    # four-way and eight-way fill
    'click left 59 76', 'wait 2', 'key 5', 'click left 201 161', 'wait 2',
    'click left 59 88', 'wait 2', 'key 6', 'click left 251 41', 'wait 2',
    # jitter held for a while
    'key 1', 'move 221 121', 'down left', 'wait 8', 'up left', 'wait 2',
    # a rectangle taken with the right button, stamped opaque, then transparent
    'key 2', 'move 101 51', 'down right', 'wait 2', 'move 121 71', 'wait 4', 'up right',
    'wait 2', 'click left 201 101', 'wait 2',
    'key 3', 'move 141 121', 'down right', 'wait 2', 'move 171 151', 'wait 4', 'up right',
    'wait 2', 'click left 101 141', 'wait 2',
    # saved, the next picture shown, and the end
    'key S', 'wait 2', 'key +', 'wait 2', 'key Q', ''])

HEADLESS_RUNS = [
    HeadlessRun('the editor paints with every tool and saves', 'EditQRB', [],
                EDITOR_EVERY_TOOL, True),
    HeadlessRun("the viewer's show of picture 7 through its explosion", 'Kaboomer', ['7'],
                'wait 900\nkey Esc\n', False),
    HeadlessRun('a key during the explosion ends the show', 'Kaboomer', ['7'],
                'wait 330\nkey Space\nwait 20\nkey Esc\n', False),
    HeadlessRun('the viewer shows two pictures of the whole sequence', 'Kaboomer', [],
                'wait 1200\nkey Space\nwait 2\nkey Esc\n', False),
]
