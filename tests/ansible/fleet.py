"""A fleet on this computer for the Ansible collection: three hosts on the local connection, each a
vehicle's computer with its own virtual units (tn26-sim on pseudo-terminals), one of them behind
the real ser2net. Everything Ansible and the modules write stays in one temporary folder."""

import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
PLAYBOOK = os.path.join(HERE, 'fleet.yml')


def free_port():
    """A loopback port free now; ser2net takes it right after."""
    with socket.socket() as probe:
        probe.bind(('127.0.0.1', 0))
        return probe.getsockname()[1]


def listening(port):
    try:
        with socket.create_connection(('127.0.0.1', port), timeout=0.2):
            return True
    except OSError:
        return False


class Unit:
    """A virtual unit on a pseudo-terminal that logs every frame it receives."""

    def __init__(self, bin_dir, folder, name, fault=None):
        self.link = os.path.join(folder, name)
        self.log = self.link + '.log'
        command = [os.path.join(bin_dir, 'tn26-sim'), '--link', self.link, '--log', self.log]
        if fault:
            command += ['--fault', fault]
        self.process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
        self.port = self.link
        self.frames_seen = 0

    def ready(self):
        return os.path.exists(self.link)

    def frames(self):
        """The frames received so far, without their times."""
        if not os.path.exists(self.log):
            return []
        with open(self.log, encoding='ascii') as file:
            return [line.split(' ', 1)[1].strip() for line in file if line.strip()]

    def new_frames(self):
        """The frames received since the last call."""
        frames = self.frames()
        new, self.frames_seen = frames[self.frames_seen:], len(frames)
        return new


class Ser2net:
    """The real ser2net in front of a unit: rfc2217:// on a loopback port."""

    def __init__(self, folder, device):
        self.port = free_port()
        config = os.path.join(folder, 'ser2net.yaml')
        with open(config, 'w', encoding='ascii') as file:
            # "local": a pseudo-terminal has no modem lines.
            file.write('%%YAML 1.1\n---\nconnection: &unit\n'
                       '  accepter: telnet(rfc2217),tcp,127.0.0.1,%d\n'
                       '  connector: serialdev,%s,9600n81,local\n'
                       '  options:\n    kickolduser: true\n' % (self.port, device))
        # No detaching, no UUCP lock files, a pid file of its own.
        with open(os.path.join(folder, 'ser2net.log'), 'w', encoding='utf-8') as log:
            self.process = subprocess.Popen(['ser2net', '-n', '-u', '-c', config,
                                             '-P', os.path.join(folder, 'ser2net.pid')],
                                            stdout=log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 10
        while not listening(self.port):
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError('ser2net does not listen on 127.0.0.1:%d' % self.port)
            time.sleep(0.05)


class Fleet:
    """vehicle1: two local units (one at 19200 baud); vehicle2: one unit behind ser2net;
    site3: one local unit, and on request a unit that never answers."""

    def __init__(self, bin_dir):
        self.bin_dir = os.path.abspath(bin_dir)
        self.folder = tempfile.mkdtemp(prefix='tn26-fleet-')
        self.processes = []
        units = os.path.join(self.folder, 'units')
        os.makedirs(units)
        names = ['a', 'b', 'c', 'd']
        self.units = dict((name, Unit(self.bin_dir, units, name)) for name in names)
        self.silent = Unit(self.bin_dir, units, 'silent', fault='silent')
        self.processes = [unit.process for unit in list(self.units.values()) + [self.silent]]
        deadline = time.monotonic() + 10
        while not all(unit.ready() for unit in list(self.units.values()) + [self.silent]):
            if time.monotonic() > deadline:
                raise RuntimeError('the virtual units did not start in %s' % units)
            time.sleep(0.02)
        server = Ser2net(self.folder, self.units['c'].link)
        self.processes.append(server.process)
        self.units['c'].port = 'rfc2217://127.0.0.1:%d' % server.port
        self.hosts = {
            'vehicle1': [dict(port=self.units['a'].port),
                         dict(port=self.units['b'].port, baud=19200)],
            'vehicle2': [dict(port=self.units['c'].port)],
            'site3': [dict(port=self.units['d'].port)],
        }
        self.home = os.path.join(self.folder, 'home')
        self.data = os.path.join(self.folder, 'data')
        collections = os.path.join(self.folder, 'collections', 'ansible_collections', 'tn26')
        os.makedirs(collections)
        os.makedirs(self.home)
        os.symlink(os.path.join(SOURCE, 'ansible'), os.path.join(collections, 'overlay'))
        # An empty configuration of its own: none of the machine's (/etc/ansible) applies.
        with open(os.path.join(self.folder, 'ansible.cfg'), 'w', encoding='ascii') as file:
            file.write('[defaults]\n')
        self.runs = 0

    def environment(self):
        """This user's Ansible settings and the tn26ctl under test, nothing of the caller's."""
        env = dict((k, v) for k, v in os.environ.items() if not k.startswith('ANSIBLE_'))
        env.update(
            HOME=self.home, XDG_DATA_HOME=self.data, LANG='C.UTF-8',
            PATH=self.bin_dir + os.pathsep + env.get('PATH', '/usr/bin:/bin'),
            PYTHONDONTWRITEBYTECODE='1',
            ANSIBLE_CONFIG=os.path.join(self.folder, 'ansible.cfg'),
            ANSIBLE_HOME=os.path.join(self.home, '.ansible'),
            ANSIBLE_LOCAL_TEMP=os.path.join(self.folder, 'ansible-tmp'),
            ANSIBLE_COLLECTIONS_PATH=os.path.join(self.folder, 'collections'),
            ANSIBLE_PYTHON_INTERPRETER='/usr/bin/python3',
            ANSIBLE_NOCOLOR='1', ANSIBLE_RETRY_FILES_ENABLED='0',
        )
        return env

    def inventory(self, silent_unit=False):
        hosts = {}
        for host, units in self.hosts.items():
            units = list(units)
            if silent_unit and host == 'site3':
                units.append(dict(port=self.silent.port))
            hosts[host] = dict(ansible_connection='local', tn26_units=units)
        path = os.path.join(self.folder, 'inventory-%d.json' % self.runs)
        with open(path, 'w', encoding='utf-8') as file:
            json.dump(dict(all=dict(hosts=hosts)), file)
        return path

    def playbook(self, profile=None, settings=None, options=(), silent_unit=False):
        """Runs the fleet's playbook; its exit status, each host's task result and the output."""
        self.runs += 1
        tree = os.path.join(self.folder, 'results-%d' % self.runs)
        extra = os.path.join(self.folder, 'extra-%d.json' % self.runs)
        with open(extra, 'w', encoding='utf-8') as file:
            json.dump(dict(tn26_profile=profile) if profile else dict(tn26_settings=settings),
                      file, ensure_ascii=False)
        env = self.environment()
        # The tree callback keeps each host's result of the loop, every unit's item in it.
        env.update(ANSIBLE_CALLBACKS_ENABLED='tree', ANSIBLE_CALLBACK_TREE_DIR=tree)
        run = subprocess.run(['ansible-playbook', '-i', self.inventory(silent_unit), '-e', '@' + extra]
                             + list(options) + [PLAYBOOK],
                             env=env, cwd=self.folder, capture_output=True, text=True)
        results = {}
        for host in self.hosts:
            path = os.path.join(tree, host)
            if os.path.exists(path):
                with open(path, encoding='utf-8') as file:
                    results[host] = json.load(file)
        return run.returncode, results, run.stdout + run.stderr

    @staticmethod
    def recap(output):
        """The play recap's counts by host: {'site3': {'ok': 0, 'changed': 0, 'failed': 1, ...}}."""
        return dict((host, dict((key, int(value)) for key, value in re.findall(r'(\w+)=(\d+)', counts)))
                    for host, counts in re.findall(r'^(\S+)\s+: (ok=.*)$', output, re.MULTILINE))

    def ansible(self, host, module, arguments, options=()):
        """One module on one host, ad hoc; its exit status and the output."""
        run = subprocess.run(['ansible', '-i', self.inventory(), host, '-m', module,
                              '-a', arguments] + list(options),
                             env=self.environment(), cwd=self.folder, capture_output=True, text=True)
        return run.returncode, run.stdout + run.stderr

    def tn26ctl(self, ports, *arguments):
        """tn26ctl alone on these ports, --json; its exit status and one object per port."""
        command = [os.path.join(self.bin_dir, 'tn26ctl'), '--json', '-q']
        for port in ports:
            command += ['-p', port]
        run = subprocess.run(command + list(arguments), capture_output=True, text=True,
                             cwd=self.folder)
        units = [json.loads(line) for line in run.stdout.splitlines() if line.strip()]
        return run.returncode, dict((unit['port'], unit) for unit in units)

    def all_ports(self):
        return [unit['port'] for units in self.hosts.values() for unit in units]

    def record(self):
        """The modules' record of what they wrote, as the fleet's hosts share this user."""
        path = os.path.join(self.data, 'tn26-config', 'ansible-written.json')
        if not os.path.exists(path):
            return {}
        with open(path, encoding='utf-8') as file:
            return json.load(file)

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
        for process in self.processes:
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
