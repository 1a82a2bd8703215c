# -*- coding: utf-8 -*-
# Runs tn26ctl for the modules: the program is the one that speaks to the units; the modules only
# read its JSON.

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json


def program(module):
    """The tn26ctl the task names, else the one on PATH."""
    return module.params['tn26ctl'] or module.get_bin_path('tn26ctl', required=True)


def unique(ports):
    """The ports in their order, each once: tn26ctl serves a port given twice once."""
    seen = []
    for port in ports:
        if port not in seen:
            seen.append(port)
    return seen


def run(module, arguments, names=None):
    """tn26ctl with these arguments; a refusal (bad usage, a bad profile) fails the task with its
    words, where names ({path: words}) replace the paths of the module's own files, and with its
    code when it gives one (bad_profile)."""
    command = [program(module), '--json', '--quiet'] + arguments
    rc, out, err = module.run_command(command)
    if rc == 2:
        words = err.strip() or 'tn26ctl: exit status 2'
        for path, name in (names or {}).items():
            words = words.replace(path, name)
        refusal = dict(msg=words, cmd=command, rc=rc, stderr=err)
        try:
            refusal['error'] = json.loads(out.splitlines()[0])['error']
        except (IndexError, ValueError, KeyError, TypeError):
            pass  # a refused command line gives no JSON, only the words
        module.fail_json(**refusal)
    return command, rc, out, err


def serve_units(module, ports, baud, arguments, names=None):
    """One tn26ctl command for all the units at once; their JSON objects by the port as given;
    names as run() takes them. tn26ctl reports a unit by the first name it was given under and
    lists the others in "names" (a link beside its target is one unit)."""
    port_arguments = []
    if module.params.get('ports_file'):
        port_arguments += ['--ports-file', module.params['ports_file']]
    for port in ports:
        # The unit's own rate goes with its port, as tn26ctl takes it.
        port_arguments += ['--port', port if baud is None else '%s@%d' % (port, baud)]
    command, rc, out, err = run(module, port_arguments + arguments, names)
    units = {}
    try:
        for line in out.splitlines():
            if line.strip():
                unit = json.loads(line)
                for name in [unit['port']] + unit.get('names', []):
                    units[name] = dict(unit, port=name)
    except (ValueError, KeyError, TypeError) as e:
        module.fail_json(msg='tn26ctl %s gave output that is not its JSON: %s' % (arguments[0], e),
                         cmd=command, rc=rc, stdout=out, stderr=err)
    missing = [port for port in ports if port not in units]
    if missing:
        module.fail_json(msg='tn26ctl %s gave no report for %s: %s'
                         % (arguments[0], ', '.join(missing), err.strip() or 'exit status %d' % rc),
                         cmd=command, rc=rc, stdout=out, stderr=err)
    return units


def failure(unit):
    """A failed unit's error code and its message; older tn26ctl put the words in "error"."""
    code = unit.get('error', 'failed')
    return code, unit.get('message', code)


def lone_surrogate(value, key=None):
    """The first key whose text holds half a surrogate pair alone ("\\ud800", which JSON allows
    and no encoding carries) and that half, or None."""
    if isinstance(value, dict):
        for name, item in value.items():
            found = lone_surrogate(item, name if key is None else key)
            if found:
                return found
    elif isinstance(value, list):
        for item in value:
            found = lone_surrogate(item, key)
            if found:
                return found
    elif isinstance(value, str):
        for character in value:
            if 0xD800 <= ord(character) <= 0xDFFF:
                return key, ord(character)
    return None


def refuse_lone_surrogate(module, value, where):
    """Fails the task, as tn26ctl refuses a bad profile, when the profile has such a text."""
    found = lone_surrogate(value)
    if found:
        module.fail_json(msg='tn26ctl: %s: key "%s": half a surrogate pair alone (U+%04X) is not '
                         'allowed; allowed: whole characters' % (where, found[0], found[1]),
                         error='bad_profile')
