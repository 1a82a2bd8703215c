"""The unit module's record of what it wrote: where it lives, that hosts run at once on one computer
lose none of each other's entries, and that a damaged record is named rather than taken as empty."""

import importlib.util
import json
import multiprocessing
import os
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


if __name__ == '__main__':
    unittest.main(verbosity=2, argv=sys.argv)
