#!/usr/bin/python
# -*- coding: utf-8 -*-

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: unit_info
short_description: The settings and the count of overlay units
description:
  - Reads the settings each unit reports (C(tn26ctl read)) and its count (C(tn26ctl count)), all
    the units given at once. Nothing is written to a unit.
  - A unit cannot report its text, the text's row and column, nor the range; they are not in
    C(settings).
version_added: 1.65.0
author: TN26 tool developers
requirements:
  - tn26ctl on the managed host (the tn26-config package)
  - Python 3 on the managed host
options:
  port:
    description:
      - The units' ports on the managed host, one or a list, as C(tn26ctl -p) takes them; C(COMn)
        (through the port table, see C(ports_file)), a device path, C(tcp://HOST:PORT) or
        C(rfc2217://HOST:PORT). Each unit's entry names the port as given here.
    type: list
    elements: str
    required: true
  baud:
    description:
      - The line's rate, one of the window's eleven rates from 300 to 230400, passed to
        C(tn26ctl) with the port as C(PORT@RATE). C(tn26ctl) uses 9600 when it is not given. A
        C(tcp://) port keeps the server's rate.
    type: int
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
  - Supports check mode; it changes nothing in either mode.
  - The task fails when any unit fails; C(units) still holds what each unit gave.
seealso:
  - module: tn26.overlay.unit
'''

EXAMPLES = r'''
- name: What the units of this vehicle hold
  tn26.overlay.unit_info:
    port: "{{ tn26_units | map(attribute='port') | list }}"
  register: units

- name: Show each unit's count
  ansible.builtin.debug:
    msg: "{{ item.port }}: {{ item.count }}"
  loop: "{{ units.units }}"

- name: One unit behind a serial server at 19200 baud
  tn26.overlay.unit_info:
    port: rfc2217://10.0.0.7:4001
    baud: 19200
'''

RETURN = r'''
units:
  description: One entry for each port, in the order given (a port given twice once).
  returned: always
  type: list
  elements: dict
  contains:
    port:
      description: The port as given.
      type: str
      sample: /dev/ttyUSB0
    device:
      description: The device or serial server tn26ctl opened.
      type: str
      sample: /dev/ttyUSB0
    ok:
      description: Whether both the settings and the count were read.
      type: bool
    settings:
      description: The settings the unit reports, as C(tn26ctl read) gives them.
      returned: when the read succeeded
      type: dict
      sample: {"time_row": 12, "time_mode": "year-second", "alarm_mm": 999000}
    count:
      description: The unit's count.
      returned: when the count was read
      type: int
      sample: 1234
    error:
      description: tn26ctl's short error code (C(no_reply), C(bad_crc), C(no_port), ...).
      returned: when the unit failed
      type: str
      sample: no_reply
    message:
      description: tn26ctl's words for the failure.
      returned: when the unit failed
      type: str
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.tn26.overlay.plugins.module_utils import tn26ctl


def unit_facts(port, read, count):
    facts = dict(port=port, device=read.get('device') or count.get('device'),
                 ok=read['ok'] and count['ok'])
    if read['ok']:
        facts['settings'] = read['settings']
    if count['ok']:
        facts['count'] = count['count']
    failed = read if not read['ok'] else count
    if not failed['ok']:
        facts['error'], facts['message'] = tn26ctl.failure(failed)
    return facts


def main():
    module = AnsibleModule(
        argument_spec=dict(
            port=dict(type='list', elements='str', required=True),
            baud=dict(type='int'),
            ports_file=dict(type='path'),
            tn26ctl=dict(type='path'),
        ),
        supports_check_mode=True,
    )
    ports = tn26ctl.unique(module.params['port'])
    if not ports:
        module.fail_json(msg='port: no port given', units=[])
    baud = module.params['baud']
    reads = tn26ctl.serve_units(module, ports, baud, ['read'])
    counts = tn26ctl.serve_units(module, ports, baud, ['count'])
    units = [unit_facts(port, reads[port], counts[port]) for port in ports]
    failed = ['%s: %s' % (unit['port'], unit['message']) for unit in units if not unit['ok']]
    if failed:
        module.fail_json(msg='; '.join(failed), units=units)
    module.exit_json(changed=False, units=units)


if __name__ == '__main__':
    main()
