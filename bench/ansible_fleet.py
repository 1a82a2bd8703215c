"""The fleet's playbook against tn26ctl alone for the same units: the fleet of the collection's test
(three hosts on the local connection, four virtual units, one behind ser2net), fresh for each round.
    /usr/bin/python3 -B bench/ansible_fleet.py BUILD/bin [ROUNDS]"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'ansible'))
from fleet import SOURCE, Fleet  # noqa: E402


def timed(action):
    start = time.monotonic()
    outcome = action()
    return time.monotonic() - start, outcome


def main(bin_dir, rounds):
    profile = os.path.join(SOURCE, 'docs', 'example-profile.json')
    figures = dict((name, []) for name in ('playbook, every unit written', 'playbook, nothing to write',
                                           'tn26ctl write, the same units', 'tn26ctl read, the same units'))
    for _ in range(rounds):
        fleet = Fleet(bin_dir)
        try:
            ports = fleet.all_ports()
            for name, action in zip(figures, (
                    lambda: fleet.playbook(profile=profile)[0],
                    lambda: fleet.playbook(profile=profile)[0],
                    lambda: fleet.tn26ctl(ports, 'write', profile)[0],
                    lambda: fleet.tn26ctl(ports, 'read')[0])):
                seconds, rc = timed(action)
                if rc != 0:
                    sys.exit('%s: exit status %d' % (name, rc))
                figures[name].append(seconds)
        finally:
            fleet.close()
    print('%d units on 3 hosts, median of %d rounds:' % (len(ports), rounds))
    for name, seconds in figures.items():
        print('  %-32s %5.2f s  (%s)' % (name, statistics.median(seconds),
                                          ' '.join('%.2f' % s for s in seconds)))


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 3)
