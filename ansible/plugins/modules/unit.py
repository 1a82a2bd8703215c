#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: unit
short_description: The overlay unit on a port holds this profile
description:
  - Reads the video character-overlay unit on C(port) with C(tn26ctl read) and compares the
    settings it reports with the profile; writes the profile with C(tn26ctl write) only when
    something differs. A write also sets the unit's clock to the managed host's.
  - The unit cannot report its text, the text's row and column, nor the range. These keys are
    compared with a record of what this module last wrote to that port, kept on the managed host
    in C(~/.local/share/tn26-config/ansible-written.json) (C($XDG_DATA_HOME/tn26-config) when set),
    keyed by the port as given. Without a record they count as changed. A port's entry is
    dropped before its write starts and stored again only once the unit acknowledged the write.
  - Only the keys the profile has are compared; a write puts the first-run values in place of the
    missing ones, as C(tn26ctl write) does, but for the text. A profile without C(text) keeps the
    text the record holds for the port; without one, a write (and check mode) fails the task
    with the words of C(tn26ctl write), which refuses such a profile rather than replace the text
    the unit shows.
  - A profile that C(tn26ctl check) warns about (items that overlap or run past the grid,
    characters the unit cannot show) still goes out; the warnings appear in the result.
  - The module never speaks to the unit itself; C(tn26ctl) does, so its options and messages apply.
version_added: 1.65.0
author: TN26 tool developers
requirements:
  - tn26ctl on the managed host (the tn26-config package)
  - Python 3 on the managed host
options:
  port:
    description:
      - The unit's port on the managed host, as C(tn26ctl -p) takes it. C(COMn) (through the
        port table, see C(ports_file)), a device path such as C(/dev/ttyUSB0), or a serial server
        as C(tcp://HOST:PORT) or C(rfc2217://HOST:PORT).
      - The result and the record name the port as given here, also where it stands for another
        name (a device that the port table numbers C(COM3), C(com3), a link to the device).
      - The record of what was written is keyed by this text, so name a unit the same way each time.
    type: str
    required: true
  baud:
    description:
      - The line's rate, one of the window's eleven rates from 300 to 230400, passed to
        C(tn26ctl) with the port as C(PORT@RATE). C(tn26ctl) uses 9600 when it is not given. A
        C(tcp://) port keeps the server's rate.
    type: int
  profile:
    description:
      - A profile file (UTF-8 JSON, as the window saves and C(tn26ctl read) gives) on the managed
        host.
      - Exactly one of C(profile) and C(settings) is given.
    type: path
  settings:
    description:
      - The profile's keys as a dictionary, C(text) included, for example C(text), C(text_row),
        C(time_mode), C(alarm_mm), C(range); see C(man tn26ctl) for every key and its limits.
      - Exactly one of C(profile) and C(settings) is given.
    type: dict
  state:
    description:
      - C(present) the unit holds the profile.
    type: str
    choices: [present]
    default: present
  ports_file:
    description:
      - A file in the format of C(ports.txt) (C(COM3=/dev/ttyUSB0), one a line) that gives the
        C(COMn) names' devices, passed to C(tn26ctl --ports-file).
      - Without it, C(tn26ctl) reads the window's port table of the managed host's user, the
        C(ports.txt) where the window keeps its files (beside the program when it keeps them
        there, else C(~/.local/share/tn26-config/ports.txt)), then numbers the system's serial
        devices as the window does; the task's working directory plays no part.
    type: path
  tn26ctl:
    description:
      - The path of the C(tn26ctl) program; by default the one found on C(PATH).
    type: path
notes:
  - Check mode reads the unit and reports what would change; nothing else is sent.
  - With C(--diff), C(diff.before) and C(diff.after) hold the settings that differ.
  - A unit that fails gives the task C(failed) with C(tn26ctl)'s error code in C(error) and its
    words in C(msg); the other units and hosts carry on.
seealso:
  - module: tn26.overlay.unit_info
'''

EXAMPLES = r'''
# tn26_units as the inventory of docs/fleet.md gives it: [{port: /dev/ttyUSB0}, {port: COM3, baud: 19200}]
- name: Every unit of this vehicle holds the fleet's profile
  tn26.overlay.unit:
    port: "{{ item.port }}"
    baud: "{{ item.baud | default(omit) }}"
    profile: /etc/tn26/fleet.json
  loop: "{{ tn26_units }}"
  loop_control:
    label: "{{ item.port }}"

- name: One unit behind a serial server, the profile in the task
  tn26.overlay.unit:
    port: rfc2217://10.0.0.7:4001
    baud: 19200
    settings:
      text: "Line 7\nWell 12"
      text_row: 1
      text_column: 1
      time_mode: hour-second
      range: 1km
  register: unit_result

- name: What would change, without writing
  tn26.overlay.unit:
    port: /dev/ttyUSB0
    profile: /etc/tn26/fleet.json
  check_mode: true
  diff: true
'''

RETURN = r'''
port:
  description: The port as given.
  returned: always
  type: str
  sample: /dev/ttyUSB0
device:
  description: The device or serial server that tn26ctl opened for the port.
  returned: when tn26ctl reached the point of opening the port
  type: str
  sample: /dev/ttyUSB0
differences:
  description:
    - The profile's keys that differed from the unit (or, for the keys a unit cannot report, from
      the record), sorted. Empty when the unit holds the profile.
  returned: success
  type: list
  elements: str
  sample: [text, time_row]
unit_settings:
  description: The settings the unit reported before any write, as C(tn26ctl read) gives them.
  returned: success
  type: dict
  sample: {"time_row": 12, "time_mode": "year-second", "alarm_mm": 999000}
profile_warnings:
  description: What C(tn26ctl check) says the profile would show badly; the profile still goes out.
  returned: always
  type: list
  elements: dict
  contains:
    kind:
      description: C(overlap), C(clipped) or C(replaced).
      type: str
    message:
      description: The warning in words.
      type: str
  sample: [{"kind": "replaced", "message": "the unit cannot show \"Ø\" ..."}]
profile_notes:
  description:
    - What C(tn26ctl check) notes about the profile without a warning, such as a 10 km profile's
      C(circumference_mm) being taken in centimetres.
  returned: always
  type: list
  elements: str
error:
  description:
    - tn26ctl's short error code for the unit, such as C(no_reply), C(bad_crc), C(refused),
      C(no_port), C(busy), C(permission), C(network); C(bad_profile) for a profile tn26ctl refuses
      (then no unit is read).
  returned: failure at the unit, or a refused profile
  type: str
  sample: no_reply
diff:
  description: The settings that differ, before (the unit or the record) and after (the profile).
  returned: with C(--diff), when something differs
  type: dict
  sample: {"before": {"time_row": 1}, "after": {"time_row": 12}}
'''

import json
import os

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.tn26.overlay.plugins.module_utils import tn26ctl
from ansible_collections.tn26.overlay.plugins.module_utils.written_record import (
    RecordError, WrittenRecord)


def profile_file(module, name, profile):
    """The profile written to a new file of the module's own."""
    path = os.path.join(module.tmpdir, name)
    with open(path, 'w', encoding='utf-8') as file:
        json.dump(profile, file, ensure_ascii=False)
    return path


def profile_path(module):
    """The profile as a file for tn26ctl: the one given, or the settings written to a new one."""
    if module.params['profile']:
        return module.params['profile']
    return profile_file(module, 'profile.json', module.params['settings'])


def check_profile(module, path):
    """tn26ctl's warnings and notes about the profile; a bad profile fails the task before any
    unit."""
    names = {} if module.params['profile'] else {path: 'the settings'}
    command, rc, out, err = tn26ctl.run(module, ['check', path], names)
    try:
        report = json.loads(out)
        warnings, notes = report['warnings'], report['notes']
    except (ValueError, KeyError, TypeError):
        module.fail_json(msg='tn26ctl check gave no JSON for %s: %s' % (path, err.strip()),
                         cmd=command, rc=rc, stdout=out, stderr=err)
    for warning in warnings:
        module.warn('%s: %s' % (warning['kind'], warning['message']))
    return warnings, notes


def load_profile(module, path):
    try:
        with open(path, encoding='utf-8') as file:
            profile = json.load(file)
    except (OSError, ValueError) as e:
        module.fail_json(msg='%s cannot be read: %s' % (path, e))
    tn26ctl.refuse_lone_surrogate(module, profile, path)
    return profile


def differences(wanted, reported, written):
    """The wanted keys that differ, with the value they differ from (None when not known)."""
    found = {}
    for key, value in wanted.items():
        if key in reported:
            if reported[key] != value:
                found[key] = reported[key]
        elif written is None or key not in written:
            found[key] = None
        elif written[key] != value:
            found[key] = written[key]
    return found


def fail_unit(module, unit, result, doing):
    code, message = tn26ctl.failure(unit)
    result.update(error=code, device=unit.get('device'))
    module.fail_json(msg='%s: %s failed: %s' % (unit['port'], doing, message), **result)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            port=dict(type='str', required=True),
            baud=dict(type='int'),
            profile=dict(type='path'),
            settings=dict(type='dict'),
            state=dict(type='str', default='present', choices=['present']),
            ports_file=dict(type='path'),
            tn26ctl=dict(type='path'),
        ),
        mutually_exclusive=[('profile', 'settings')],
        required_one_of=[('profile', 'settings')],
        supports_check_mode=True,
    )
    port = module.params['port']
    baud = module.params['baud']
    record = WrittenRecord()
    result = dict(changed=False, port=port)

    if module.params['settings'] is not None:
        tn26ctl.refuse_lone_surrogate(module, module.params['settings'], 'the settings')
    path = profile_path(module)
    result['profile_warnings'], result['profile_notes'] = check_profile(module, path)
    wanted = load_profile(module, path)

    unit = tn26ctl.serve_units(module, [port], baud, ['read'])[port]
    if not unit['ok']:
        fail_unit(module, unit, result, 'read')
    result.update(device=unit['device'], unit_settings=unit['settings'])
    try:
        written = record.profile(port)
    except RecordError as e:
        module.fail_json(msg=str(e), **result)
    if 'text' not in wanted and written and 'text' in written:
        # A unit cannot report its text: a write keeps the one last written there.
        wanted = dict(wanted, text=written['text'])
        path = profile_file(module, 'profile-with-text.json', wanted)
    before = differences(wanted, unit['settings'], written)
    result['differences'] = sorted(before)
    if module._diff and before:
        result['diff'] = dict(before=dict((k, v) for k, v in before.items() if v is not None),
                              after=dict((k, wanted[k]) for k in before))
    if not before:
        result['msg'] = 'the unit holds the profile'
        module.exit_json(**result)

    result['changed'] = True
    names = {} if module.params['profile'] else {path: 'the settings'}
    if module.check_mode:
        if 'text' not in wanted:
            # The write would be refused: tn26ctl says so in its words, before any port.
            tn26ctl.run(module, ['write', path], names)
        result['msg'] = 'would write: %s differ' % ', '.join(result['differences'])
        module.exit_json(**result)
    # The record never claims more than is known: from the moment the write starts the text is
    # unknown, until the unit has acknowledged the settings. An interrupted play leaves no record.
    try:
        record.forget(port)
    except RecordError as e:
        result['changed'] = False
        module.fail_json(msg='%s: not written: %s' % (port, e), **result)
    unit = tn26ctl.serve_units(module, [port], baud, ['write', path], names)[port]
    if not unit['ok']:
        # Busy: another program had the port, and nothing was sent.
        result['changed'] = tn26ctl.failure(unit)[0] != 'busy'
        fail_unit(module, unit, result, 'write')
    try:
        record.store(port, wanted)
    except RecordError as e:
        module.fail_json(msg='%s: written, but %s; the next run takes its text as unknown'
                         % (port, e), **result)
    result['msg'] = 'written: %s differed' % ', '.join(result['differences'])
    module.exit_json(**result)


if __name__ == '__main__':
    main()
