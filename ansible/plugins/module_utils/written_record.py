# -*- coding: utf-8 -*-
# What the unit module last wrote to each unit, on the managed host: a unit cannot report its text,
# the text's place or its range, so these are compared with what was written.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import contextlib
import errno
import fcntl
import json
import os
import stat
import tempfile

FILE_NAME = 'ansible-written.json'
# Far more than the profiles of every port a computer has; a larger file is not the record.
SIZE_LIMIT = 4 * 1024 * 1024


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
        """The record as it stands: a regular file, no link, within SIZE_LIMIT, a JSON object of
        objects; anything else is named and left as it is."""
        try:
            fd = os.open(self.path, os.O_RDONLY | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC)
        except FileNotFoundError:
            return {}
        except OSError as e:
            if e.errno == errno.ELOOP:
                raise RecordError(self._damaged('it is a symbolic link, not the record itself'))
            raise RecordError(self._damaged('it cannot be read: %s' % e.strerror))
        try:
            if not stat.S_ISREG(os.fstat(fd).st_mode):
                raise RecordError(self._damaged('it is not a regular file'))
            content = b''
            while len(content) <= SIZE_LIMIT:
                part = os.read(fd, SIZE_LIMIT + 1 - len(content))
                if not part:
                    break
                content += part
        finally:
            os.close(fd)
        if len(content) > SIZE_LIMIT:
            raise RecordError(self._damaged('it is larger than %d bytes' % SIZE_LIMIT))
        try:
            record = json.loads(content.decode('utf-8'))
        except ValueError as e:
            raise RecordError(self._damaged('it is not JSON (%s)' % e))
        if not isinstance(record, dict):
            raise RecordError(self._damaged('it is not a JSON object'))
        for port, profile in record.items():
            if not isinstance(profile, dict):
                raise RecordError(self._damaged('the entry of %s is not an object' % json.dumps(port)))
        return record

    def _damaged(self, why):
        return '%s: %s; remove it and the next run writes every unit again' % (self.path, why)

    @contextlib.contextmanager
    def _locked(self):
        # Several hosts on one computer (forks of one play) change the same file.
        os.makedirs(self.directory, mode=0o700, exist_ok=True)
        lock = os.open(os.path.join(self.directory, '.' + FILE_NAME + '.lock'),
                       os.O_WRONLY | os.O_CREAT | os.O_NOFOLLOW | os.O_NONBLOCK | os.O_CLOEXEC,
                       0o600)
        try:
            fcntl.flock(lock, fcntl.LOCK_EX)
            yield
        finally:
            os.close(lock)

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
                mode = self._mode()
                # Written beside and renamed: a reader never sees half a file.
                handle, temporary = tempfile.mkstemp(dir=self.directory, prefix='.' + FILE_NAME)
                try:
                    if mode is not None:
                        os.fchmod(handle, mode)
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

    def _mode(self):
        """The mode the replacement keeps, None for a new record; a read-only record is refused,
        as the programs refuse to replace a write-protected file."""
        try:
            mode = stat.S_IMODE(os.lstat(self.path).st_mode)
        except FileNotFoundError:
            return None
        if not mode & 0o222:
            raise RecordError('%s is read-only; it is left as it is' % self.path)
        return mode
