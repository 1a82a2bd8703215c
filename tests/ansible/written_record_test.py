"""The unit module's record of what it wrote: where it lives, that hosts run at once on one computer
lose none of each other's entries, and that a damaged record is named rather than taken as empty."""

import importlib.util
import json
import multiprocessing
import os
import signal
import stat
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
module_source = importlib.util.spec_from_file_location(
    'written_record',
    os.path.join(HERE, '..', '..', 'ansible', 'plugins', 'module_utils', 'written_record.py'))
written_record = importlib.util.module_from_spec(module_source)
module_source.loader.exec_module(written_record)


def store_many(directory, prefix, count):
    record = written_record.WrittenRecord(directory)
    for n in range(count):
        record.store('%s%d' % (prefix, n), {'text': 'unit %d' % n})


class WrittenRecordTest(unittest.TestCase):

    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def test_the_programs_data_folder(self):
        home = os.path.join(self.folder.name, 'home')
        cases = [  # XDG_DATA_HOME, the folder
            (None, os.path.join(home, '.local', 'share', 'tn26-config')),
            ('', os.path.join(home, '.local', 'share', 'tn26-config')),
            ('relative/data', os.path.join(home, '.local', 'share', 'tn26-config')),
            ('/srv/data', '/srv/data/tn26-config'),
        ]
        for xdg, folder in cases:
            with self.subTest(XDG_DATA_HOME=xdg):
                environment = dict(os.environ, HOME=home)
                environment.pop('XDG_DATA_HOME', None)
                if xdg is not None:
                    environment['XDG_DATA_HOME'] = xdg
                saved = os.environ.copy()
                os.environ.clear()
                os.environ.update(environment)
                try:
                    self.assertEqual(written_record.data_directory(), folder)
                finally:
                    os.environ.clear()
                    os.environ.update(saved)

    def test_store_and_forget_keep_the_other_ports(self):
        directory = os.path.join(self.folder.name, 'tn26-config')
        record = written_record.WrittenRecord(directory)
        self.assertIsNone(record.profile('COM3'))
        record.store('COM3', {'text': '一号车', 'range': '1km'})
        record.store('/dev/ttyUSB0', {'text': 'B'})
        record.forget('COM3')
        record.forget('COM9')
        with open(os.path.join(directory, 'ansible-written.json'), encoding='utf-8') as file:
            self.assertEqual(json.load(file), {'/dev/ttyUSB0': {'text': 'B'}})
        self.assertEqual(written_record.WrittenRecord(directory).profile('/dev/ttyUSB0'), {'text': 'B'})
        # Only the record and its lock are left: no half-written file beside them.
        self.assertEqual(sorted(os.listdir(directory)),
                         ['.ansible-written.json.lock', 'ansible-written.json'])

    def test_hosts_at_once_lose_no_entry(self):
        directory = os.path.join(self.folder.name, 'tn26-config')
        workers = [multiprocessing.Process(target=store_many, args=(directory, prefix, 40))
                   for prefix in ('a', 'b', 'c')]
        for worker in workers:
            worker.start()
        for worker in workers:
            worker.join()
            self.assertEqual(worker.exitcode, 0)
        record = written_record.WrittenRecord(directory)
        for prefix in ('a', 'b', 'c'):
            for n in range(40):
                self.assertEqual(record.profile('%s%d' % (prefix, n)), {'text': 'unit %d' % n})

    def test_damaged_record_is_named(self):
        directory = os.path.join(self.folder.name, 'tn26-config')
        os.makedirs(directory)
        path = os.path.join(directory, 'ansible-written.json')
        for content in ('{"COM3": {"text": ', '["COM3"]'):
            with self.subTest(content=content):
                with open(path, 'w', encoding='utf-8') as file:
                    file.write(content)
                record = written_record.WrittenRecord(directory)
                with self.assertRaisesRegex(written_record.RecordError, path):
                    record.profile('COM3')
                with self.assertRaisesRegex(written_record.RecordError, path):
                    record.store('COM3', {'text': 'A'})
                with open(path, encoding='utf-8') as file:
                    self.assertEqual(file.read(), content)

    def test_only_a_regular_record_within_its_limit_is_read(self):
        directory = os.path.join(self.folder.name, 'tn26-config')
        os.makedirs(directory)
        path = os.path.join(directory, 'ansible-written.json')
        elsewhere = os.path.join(self.folder.name, 'elsewhere.json')
        with open(elsewhere, 'w', encoding='utf-8') as file:
            file.write('{}')
        cases = [  # what stands in the record's place, what the message says
            ('fifo', lambda: os.mkfifo(path), 'not a regular file'),
            ('link to /dev/zero', lambda: os.symlink('/dev/zero', path), 'symbolic link'),
            ('link to a file', lambda: os.symlink(elsewhere, path), 'symbolic link'),
            ('folder', lambda: os.mkdir(path), 'not a regular file'),
            ('too large', lambda: self.write(path, ' ' * (written_record.SIZE_LIMIT + 1)),
             'larger than'),
            ('entry not an object', lambda: self.write(path, '{"COM3": 5}'),
             'the entry of "COM3" is not an object'),
        ]
        for name, make, words in cases:
            with self.subTest(name):
                make()
                # A read that would block fails the test instead of hanging it.
                signal.alarm(10)
                try:
                    record = written_record.WrittenRecord(directory)
                    for call in (lambda: record.profile('COM3'),
                                 lambda: record.store('COM3', {'text': 'A'})):
                        with self.assertRaises(written_record.RecordError) as caught:
                            call()
                        self.assertIn(path, str(caught.exception))
                        self.assertIn(words, str(caught.exception))
                finally:
                    signal.alarm(0)
                self.assertEqual(os.readlink(path) if os.path.islink(path) else None,
                                 {'link to /dev/zero': '/dev/zero',
                                  'link to a file': elsewhere}.get(name))
                if os.path.isdir(path) and not os.path.islink(path):
                    os.rmdir(path)
                else:
                    os.unlink(path)

    def test_a_replacement_keeps_the_mode_and_a_read_only_record_is_kept(self):
        directory = os.path.join(self.folder.name, 'tn26-config')
        record = written_record.WrittenRecord(directory)
        record.store('COM3', {'text': 'A'})
        os.chmod(record.path, 0o640)
        record.store('COM4', {'text': 'B'})
        self.assertEqual(stat.S_IMODE(os.stat(record.path).st_mode), 0o640)
        os.chmod(record.path, 0o444)
        with open(record.path, encoding='utf-8') as file:
            content = file.read()
        with self.assertRaisesRegex(written_record.RecordError, 'read-only'):
            record.store('COM5', {'text': 'C'})
        with self.assertRaisesRegex(written_record.RecordError, 'read-only'):
            record.forget('COM3')
        self.assertEqual(stat.S_IMODE(os.stat(record.path).st_mode), 0o444)
        with open(record.path, encoding='utf-8') as file:
            self.assertEqual(file.read(), content)

    @staticmethod
    def write(path, content):
        with open(path, 'w', encoding='utf-8') as file:
            file.write(content)


def stop_a_blocked_read(number, frame):
    raise AssertionError('reading the record blocked')


if __name__ == '__main__':
    signal.signal(signal.SIGALRM, stop_a_blocked_read)
    unittest.main(verbosity=2, argv=sys.argv)
