"""The collection tn26.overlay over a fleet of three hosts (see fleet.py), run by ansible-playbook as
its users run it. The steps build on each other: the units keep what the previous step left.
    fleet_test.py BIN_DIR     BIN_DIR holds tn26ctl and tn26-sim"""

import json
import os
import sys
import unittest

from fleet import SOURCE, Fleet

BIN_DIR = None


class FleetTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.fleet = Fleet(BIN_DIR)
        with open(os.path.join(SOURCE, 'docs', 'example-profile.json'), encoding='utf-8') as file:
            cls.profile = json.load(file)
        # A "Ø" has no code on the unit: check warns of it, and the profile still goes out.
        cls.profile['text'] = cls.profile['text'].replace('DN300', 'Ø300')
        assert 'Ø' in cls.profile['text'], 'the example profile no longer names DN300'
        cls.profile_file = cls.write_profile('fleet.json', cls.profile)
        # What a read sends, from tn26ctl itself: the frames a run that writes nothing may send.
        unit = cls.fleet.units['a']
        rc, _ = cls.fleet.tn26ctl([unit.port], 'read')
        assert rc == 0, 'tn26ctl read of the fresh unit failed'
        cls.read_frames = set(unit.new_frames())
        for unit in cls.fleet.units.values():
            unit.new_frames()

    @classmethod
    def tearDownClass(cls):
        cls.fleet.close()

    def setUp(self):
        # Each step looks at the frames of its own runs only.
        for unit in self.fleet.units.values():
            unit.new_frames()

    @classmethod
    def write_profile(cls, name, profile):
        path = os.path.join(cls.fleet.folder, name)
        with open(path, 'w', encoding='utf-8') as file:
            json.dump(profile, file, ensure_ascii=False)
        return path

    def items(self, results, host):
        """The loop's result for each unit of the host, by port."""
        return dict((item['item']['port'], item) for item in results[host]['results'])

    def all_items(self, results):
        for host, units in self.fleet.hosts.items():
            items = self.items(results, host)
            self.assertEqual(sorted(items), sorted(unit['port'] for unit in units), host)
            for port, item in items.items():
                yield port, item

    def assert_no_write(self, step):
        """Every unit was read, and received nothing that a read does not send."""
        for name, unit in self.fleet.units.items():
            frames = unit.new_frames()
            self.assertTrue(frames, '%s: unit %s was not read' % (step, name))
            self.assertLessEqual(set(frames), self.read_frames,
                                 '%s: unit %s received more than a read' % (step, name))

    def assert_written(self, step):
        for name, unit in self.fleet.units.items():
            self.assertFalse(set(unit.new_frames()) <= self.read_frames,
                             '%s: unit %s received no write' % (step, name))

    def test_1_first_run_writes_every_unit(self):
        rc, results, output = self.fleet.playbook(profile=self.profile_file)
        self.assertEqual(rc, 0, output)
        for port, item in self.all_items(results):
            self.assertTrue(item['changed'], port)
            self.assertIn('replaced', [w['kind'] for w in item['profile_warnings']], port)
        self.assertIn('[WARNING]: replaced: ', output)
        self.assert_written('first run')
        rc, units = self.fleet.tn26ctl(self.fleet.all_ports(), 'verify', self.profile_file)
        self.assertEqual(rc, 0, units)
        record = self.fleet.record()
        for port in self.fleet.all_ports():
            self.assertEqual(record[port]['text'], self.profile['text'], port)

    def test_2_second_run_writes_nothing(self):
        rc, results, output = self.fleet.playbook(profile=self.profile_file)
        self.assertEqual(rc, 0, output)
        for port, item in self.all_items(results):
            self.assertFalse(item['changed'], port)
            self.assertEqual(item['differences'], [], port)
        self.assert_no_write('second run')

    def test_3_check_mode_reports_and_sends_nothing(self):
        other = dict(self.profile, time_row=11, counting='forward', range='10km')
        rc, results, output = self.fleet.playbook(profile=self.write_profile('other.json', other),
                                                  options=['--check', '--diff'])
        self.assertEqual(rc, 0, output)
        for port, item in self.all_items(results):
            self.assertTrue(item['changed'], port)
            self.assertEqual(item['differences'], ['counting', 'range', 'time_row'], port)
            # A 10 km profile's circumference is taken in centimetres: check notes it.
            self.assertTrue(any('circumference_mm' in note for note in item['profile_notes']), item)
            self.assertEqual(item['diff'], {
                'before': {'counting': 'both', 'range': '1km', 'time_row': 12},
                'after': {'counting': 'forward', 'range': '10km', 'time_row': 11}}, port)
        self.assert_no_write('check mode')
        rc, units = self.fleet.tn26ctl(self.fleet.all_ports(), 'verify', self.profile_file)
        self.assertEqual(rc, 0, units)

    def test_4_text_change_found_through_record(self):
        # The settings as the task's dictionary this time: the same keys as the file's.
        settings = dict(self.profile, text='管道检测 2号井')
        rc, results, output = self.fleet.playbook(settings=settings)
        self.assertEqual(rc, 0, output)
        for port, item in self.all_items(results):
            self.assertTrue(item['changed'], port)
            self.assertEqual(item['differences'], ['text'], port)
        self.assert_written('text change')
        record = self.fleet.record()
        for port in self.fleet.all_ports():
            self.assertEqual(record[port]['text'], settings['text'], port)

    def test_5_unit_without_reply_fails_alone(self):
        settings = dict(self.profile, text='管道检测 2号井')
        rc, results, output = self.fleet.playbook(settings=settings, silent_unit=True)
        self.assertEqual(rc, 2, output)
        recap = self.fleet.recap(output)
        self.assertEqual([recap[host]['failed'] for host in ('vehicle1', 'vehicle2', 'site3')],
                         [0, 0, 1], output)
        for host in ('vehicle1', 'vehicle2'):
            for port, item in self.items(results, host).items():
                self.assertFalse(item['changed'], port)
        items = self.items(results, 'site3')
        silent = items[self.fleet.silent.port]
        self.assertTrue(silent['failed'])
        self.assertEqual(silent['error'], 'no_reply', silent)
        self.assertTrue(silent['msg'].startswith(self.fleet.silent.port + ': read failed: '), silent)
        answering = items[self.fleet.units['d'].port]
        self.assertFalse(answering.get('failed'), answering)
        self.assertFalse(answering['changed'], answering)
        self.assert_no_write('a unit without reply')

    def test_6_unit_info_gives_what_read_and_count_give(self):
        unit = self.fleet.units['d']
        rc, _ = self.fleet.tn26ctl([unit.port], 'preset', '4321')
        self.assertEqual(rc, 0)
        ports = self.fleet.all_ports()
        rc, reads = self.fleet.tn26ctl(ports, 'read')
        self.assertEqual(rc, 0, reads)
        rc, counts = self.fleet.tn26ctl(ports, 'count')
        self.assertEqual(rc, 0, counts)
        self.assertEqual(counts[unit.port]['count'], 4321)
        allowed = set()
        for each in self.fleet.units.values():
            allowed.update(each.new_frames())
        # One call serves the units of a host that share a line rate: the 9600 baud units of
        # every host, then vehicle1's unit at 19200.
        calls = [('all', 'port={{ tn26_units | rejectattr("baud", "defined") | map(attribute="port")'
                  ' | list }}'),
                 ('vehicle1', 'port={{ tn26_units | selectattr("baud", "defined")'
                  ' | map(attribute="port") | list }} baud=19200')]
        found = dict((host, []) for host in self.fleet.hosts)
        for number, (hosts, arguments) in enumerate(calls):
            tree = os.path.join(self.fleet.folder, 'info-%d' % number)
            rc, output = self.fleet.ansible(hosts, 'tn26.overlay.unit_info', arguments,
                                            ['--check', '--tree', tree])
            self.assertEqual(rc, 0, output)
            for host in os.listdir(tree):
                with open(os.path.join(tree, host), encoding='utf-8') as file:
                    result = json.load(file)
                self.assertFalse(result['changed'], host)
                found[host] += result['units']
        for host, units in self.fleet.hosts.items():
            self.assertEqual(sorted(u['port'] for u in found[host]),
                             sorted(u['port'] for u in units), host)
            for info in found[host]:
                port = info['port']
                self.assertTrue(info['ok'], info)
                self.assertEqual(info['settings'], reads[port]['settings'], port)
                self.assertEqual(info['count'], counts[port]['count'], port)
        for name, each in self.fleet.units.items():
            frames = each.new_frames()
            self.assertTrue(frames, name)
            self.assertLessEqual(set(frames), allowed, 'unit_info sent unit %s more than a read '
                                 'and a count' % name)

    def test_7_bad_profile_fails_before_any_unit(self):
        rc, results, output = self.fleet.playbook(settings=dict(self.profile, time_row=13))
        self.assertEqual(rc, 2, output)
        for port, item in self.all_items(results):
            self.assertTrue(item['failed'], port)
            self.assertEqual(item['error'], 'bad_profile', item)
            self.assertIn('time_row', item['msg'], port)
            self.assertTrue(item['msg'].startswith('tn26ctl: the settings: '), item['msg'])
        for name, unit in self.fleet.units.items():
            self.assertEqual(unit.new_frames(), [], 'unit %s was sent something' % name)

    def test_8_profile_without_text_keeps_the_recorded_one_else_fails(self):
        settings = dict(self.profile, time_row=10)
        del settings['text']
        rc, results, output = self.fleet.playbook(settings=settings)
        self.assertEqual(rc, 0, output)
        for port, item in self.all_items(results):
            self.assertEqual(item['differences'], ['time_row'], port)
        # The unit's code for the recorded text's first characters.
        kept = '管道检测'.encode('gbk').hex()
        for name, unit in self.fleet.units.items():
            frames = ''.join(unit.new_frames()).replace(' ', '').lower()
            self.assertIn(kept, frames, 'unit %s was not sent the recorded text' % name)
        for port in self.fleet.all_ports():
            self.assertEqual(self.fleet.record()[port]['text'], '管道检测 2号井', port)

        # Without a record, the task fails with tn26ctl's own refusal, in check mode too, and
        # nothing is written.
        os.remove(os.path.join(self.fleet.data, 'tn26-config', 'ansible-written.json'))
        for options in ([], ['--check']):
            rc, results, output = self.fleet.playbook(settings=dict(settings, time_row=9),
                                                      options=options)
            self.assertEqual(rc, 2, output)
            for port, item in self.all_items(results):
                self.assertTrue(item['failed'], port)
                self.assertEqual(item['error'], 'bad_profile', item)
                self.assertTrue(item['msg'].startswith('tn26ctl: the settings: the profile gives '
                                                       'no text, and a unit cannot report the one '
                                                       'it shows'), item['msg'])
            self.assert_no_write('a profile without a text and no record %s' % options)


if __name__ == '__main__':
    BIN_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
