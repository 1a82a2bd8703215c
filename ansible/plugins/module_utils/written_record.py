# -*- coding: utf-8 -*-
# What the unit module last wrote to each unit, on the managed host: a unit cannot report its text,
# the text's place or its range, so these are compared with what was written.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import contextlib
import fcntl
import json
import os
import tempfile

FILE_NAME = 'ansible-written.json'


def data_directory():
    """The programs' per-user data folder: $XDG_DATA_HOME/tn26-config, ~/.local/share/tn26-config."""
    base = os.environ.get('XDG_DATA_HOME', '')
    if not os.path.isabs(base):
        base = os.path.join(os.path.expanduser('~'), '.local', 'share')
    return os.path.join(base, 'tn26-config')


class RecordError(Exception):
    pass


class WrittenRecord:
    """The profiles last written, keyed by the port as the task gives it."""

    def __init__(self, directory=None):
        self.directory = directory or data_directory()
        self.path = os.path.join(self.directory, FILE_NAME)

    def profile(self, port):
        """What was last written to this port, or None."""
        return self._load().get(port)

    def store(self, port, profile):
        self._change(port, profile)

    def forget(self, port):
        """Before a write: until the unit acknowledges it, what the unit holds is not known."""
        self._change(port, None)

    def _load(self):
        try:
            with open(self.path, encoding='utf-8') as file:
                record = json.load(file)
        except FileNotFoundError:
            return {}
        except (OSError, ValueError) as e:
            raise RecordError('%s cannot be read (%s); remove it and the next run writes every unit '
                              'again' % (self.path, e))
        if not isinstance(record, dict):
            raise RecordError('%s is not a JSON object; remove it and the next run writes every '
                              'unit again' % self.path)
        return record

    @contextlib.contextmanager
    def _locked(self):
        # Several hosts on one computer (forks of one play) change the same file.
        os.makedirs(self.directory, mode=0o700, exist_ok=True)
        with open(os.path.join(self.directory, '.' + FILE_NAME + '.lock'), 'a') as lock:
            fcntl.flock(lock, fcntl.LOCK_EX)
            yield

    def _change(self, port, profile):
        try:
            with self._locked():
                record = self._load()
                if profile is None:
                    if port not in record:
                        return
                    del record[port]
                else:
                    record[port] = profile
                # Written beside and renamed: a reader never sees half a file.
                handle, temporary = tempfile.mkstemp(dir=self.directory, prefix='.' + FILE_NAME)
                try:
                    with os.fdopen(handle, 'w', encoding='utf-8') as file:
                        json.dump(record, file, ensure_ascii=False, indent=2, sort_keys=True)
                        file.write('\n')
                        file.flush()
                        os.fsync(file.fileno())
                    os.replace(temporary, self.path)
                except BaseException:
                    os.unlink(temporary)
                    raise
        except OSError as e:
            raise RecordError('%s cannot be written: %s' % (self.path, e))
