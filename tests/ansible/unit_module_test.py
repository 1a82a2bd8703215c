"""The collection's modules run as Ansible runs them on a managed host (the module file with its
arguments), against virtual units and the real tn26ctl: what the record of written texts claims
when a write is cut short or cannot be recorded, and how the reports are matched to the ports.
    unit_module_test.py BIN_DIR     BIN_DIR holds tn26ctl and tn26-sim"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
MODULES = os.path.join(SOURCE, 'ansible', 'plugins', 'modules')
BIN_DIR = None


def wait_for(condition, what, seconds=20):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise AssertionError('waited %d s for %s' % (seconds, what))
        time.sleep(0.02)


class Unit:
    """A virtual unit on a pseudo-terminal that logs the frames it receives."""

    def __init__(self, folder, name):
        self.link = os.path.join(folder, name)
        self.log = self.link + '.log'
        self.process = subprocess.Popen([os.path.join(BIN_DIR, 'tn26-sim'), '--link', self.link,
                                         '--log', self.log], stdout=subprocess.DEVNULL)
        wait_for(lambda: os.path.exists(self.link), 'the unit at ' + self.link)

    def frames(self):
        if not os.path.exists(self.log):
            return 0
        with open(self.log, encoding='ascii') as file:
            return sum(1 for line in file if line.strip())

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class ModuleTest(unittest.TestCase):

    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.data = os.path.join(self.folder, 'data')
        collections = os.path.join(self.folder, 'collections', 'ansible_collections', 'tn26')
        os.makedirs(collections)
        os.symlink(os.path.join(SOURCE, 'ansible'), os.path.join(collections, 'overlay'))
        self.environment = dict(
            os.environ, XDG_DATA_HOME=self.data, HOME=self.folder, LANG='C.UTF-8',
            PYTHONPATH=os.path.join(self.folder, 'collections'), PYTHONDONTWRITEBYTECODE='1',
            PATH=BIN_DIR + os.pathsep + os.environ.get('PATH', '/usr/bin:/bin'))
        self.unit = Unit(self.folder, 'u1')
        self.addCleanup(self.unit.close)
        self.runs = 0

    def profile(self, text):
        path = os.path.join(self.folder, 'profile-%s.json' % text)
        with open(path, 'w', encoding='utf-8') as file:
            json.dump(dict(text=text, text_row=2), file)
        return path

    def start(self, module, **arguments):
        self.runs += 1
        path = os.path.join(self.folder, 'arguments-%d.json' % self.runs)
        with open(path, 'w', encoding='utf-8') as file:
            json.dump(dict(ANSIBLE_MODULE_ARGS=arguments), file)
        return subprocess.Popen(['/usr/bin/python3', os.path.join(MODULES, module + '.py'), path],
                                env=self.environment, cwd=self.folder, start_new_session=True,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def run_module(self, module, **arguments):
        out, err = self.start(module, **arguments).communicate(timeout=60)
        try:
            return json.loads(out)
        except ValueError:
            raise AssertionError('the module gave no result: %s %s' % (out, err))

    def record(self):
        path = os.path.join(self.data, 'tn26-config', 'ansible-written.json')
        if not os.path.exists(path):
            return {}
        with open(path, encoding='utf-8') as file:
            return json.load(file)

    def write(self, text):
        result = self.run_module('unit', port=self.unit.link, profile=self.profile(text))
        self.assertFalse(result.get('failed'), result)
        return result

    def frames_of_a_read(self):
        """How many frames tn26ctl read sends."""
        before = self.unit.frames()
        subprocess.run([os.path.join(BIN_DIR, 'tn26ctl'), '-q', '-p', self.unit.link, 'read'],
                       capture_output=True, check=True)
        return self.unit.frames() - before

    def test_an_interrupted_write_leaves_the_text_unknown(self):
        self.assertTrue(self.write('A')['changed'])
        self.assertEqual(self.record()[self.unit.link]['text'], 'A')
        read_frames = self.frames_of_a_read()
        # Stopped as Ctrl+C stops a play: the signal reaches the module and tn26ctl, once the
        # write has begun.
        before = self.unit.frames()
        module = self.start('unit', port=self.unit.link, profile=self.profile('B'))
        wait_for(lambda: self.unit.frames() > before + read_frames, 'the write to begin')
        os.killpg(module.pid, signal.SIGINT)
        module.communicate(timeout=30)
        self.assertNotIn(self.unit.link, self.record())
        again = self.write('A')
        self.assertTrue(again['changed'], again)
        self.assertEqual(again['differences'], ['text', 'text_row'])

    def test_a_record_that_cannot_be_changed_stops_the_write(self):
        self.write('A')
        read_frames = self.frames_of_a_read()
        folder = os.path.join(self.data, 'tn26-config')
        # Read-only for root too: no file can be made or renamed in it.
        if subprocess.run(['chattr', '+i', folder], capture_output=True).returncode != 0:
            os.chmod(folder, 0o555)
        self.addCleanup(os.chmod, folder, 0o700)
        self.addCleanup(subprocess.run, ['chattr', '-i', folder], capture_output=True)
        if os.access(folder, os.W_OK):
            self.skipTest('no folder can be locked against new files here')
        before = self.unit.frames()
        result = self.run_module('unit', port=self.unit.link, profile=self.profile('B'))
        self.assertTrue(result['failed'], result)
        self.assertFalse(result['changed'], result)
        self.assertIn('not written', result['msg'])
        self.assertIn('ansible-written.json', result['msg'])
        self.assertEqual(self.record()[self.unit.link]['text'], 'A')
        # The unit was read, and nothing was written to it.
        self.assertEqual(self.unit.frames() - before, read_frames)

    def test_a_busy_port_changes_nothing(self):
        # Another program holds the unit's line while the module writes.
        wrapper = os.path.join(self.folder, 'tn26ctl')
        with open(wrapper, 'w', encoding='ascii') as file:
            file.write('#!/bin/sh\ncase " $* " in *" write "*) exec flock -n %s %s "$@";; esac\n'
                       'exec %s "$@"\n' % (self.unit.link, os.path.join(BIN_DIR, 'tn26ctl'),
                                           os.path.join(BIN_DIR, 'tn26ctl')))
        os.chmod(wrapper, 0o755)
        result = self.run_module('unit', port=self.unit.link, profile=self.profile('B'),
                                 tn26ctl=wrapper)
        self.assertTrue(result['failed'], result)
        self.assertEqual(result['error'], 'busy', result)
        self.assertFalse(result['changed'], result)

    def test_reports_are_matched_by_the_port_as_given(self):
        ports_file = os.path.join(self.folder, 'table.txt')
        with open(ports_file, 'w', encoding='ascii') as file:
            file.write('COM3=%s\n' % self.unit.link)
        alias = os.path.join(self.folder, 'alias')
        os.symlink(self.unit.link, alias)
        # The device under its COM name, the name in small letters, a link beside its target.
        given = [self.unit.link, 'com3', alias]
        result = self.run_module('unit_info', port=given, ports_file=ports_file)
        self.assertFalse(result.get('failed'), result)
        self.assertEqual([unit['port'] for unit in result['units']], given)
        self.assertTrue(all(unit['ok'] for unit in result['units']), result)
        written = self.run_module('unit', port='com3', ports_file=ports_file,
                                  profile=self.profile('A'))
        self.assertFalse(written.get('failed'), written)
        self.assertEqual(written['port'], 'com3')
        self.assertEqual(list(self.record()), ['com3'])

    def test_half_a_surrogate_pair_is_refused_before_any_unit(self):
        path = os.path.join(self.folder, 'surrogate.json')
        with open(path, 'w', encoding='ascii') as file:
            file.write('{"text": "\\ud800x"}')
        for arguments in (dict(settings={'text': '\ud800x'}), dict(profile=path)):
            with self.subTest(arguments=list(arguments)):
                before = self.unit.frames()
                result = self.run_module('unit', port=self.unit.link, **arguments)
                self.assertTrue(result['failed'], result)
                self.assertEqual(result['error'], 'bad_profile', result)
                self.assertIn('U+D800', result['msg'])
                self.assertEqual(self.unit.frames(), before)


if __name__ == '__main__':
    BIN_DIR = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
