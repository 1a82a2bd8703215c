"""Each module's documentation agrees with its code, as ansible-test's validate-modules checks where
its Python requirements cannot be installed: the options of DOCUMENTATION are the argument_spec
given to AnsibleModule (name, type, elements, required, default, choices), every task of EXAMPLES
calls a module by its full name, one of this collection with options it has, and RETURN is a
mapping.
    module_docs_check.py MODULE.py...     prints each disagreement; exit status 1 when any"""

import ast
import os
import sys

import yaml

COLLECTION = 'tn26.overlay'


def literal(node):
    """The value of a literal, where dict(...) calls count as literals."""
    if isinstance(node, ast.Call) and getattr(node.func, 'id', None) == 'dict' and not node.args:
        return dict((keyword.arg, literal(keyword.value)) for keyword in node.keywords)
    return ast.literal_eval(node)


def module_parts(path):
    """The documentation blocks and the argument_spec of a module file."""
    with open(path, encoding='utf-8') as file:
        tree = ast.parse(file.read(), path)
    blocks, argument_spec = {}, None
    for node in ast.walk(tree):
        if isinstance(node, ast.Assign) and len(node.targets) == 1:
            name = getattr(node.targets[0], 'id', None)
            if name in ('DOCUMENTATION', 'EXAMPLES', 'RETURN'):
                blocks[name] = node.value.value
        if isinstance(node, ast.Call) and getattr(node.func, 'id', None) == 'AnsibleModule':
            for keyword in node.keywords:
                if keyword.arg == 'argument_spec':
                    argument_spec = literal(keyword.value)
    return blocks, argument_spec


def option_faults(documented, argument_spec):
    faults = []
    for name in sorted(set(documented) | set(argument_spec)):
        if name not in argument_spec:
            faults.append('option %s is documented but not in argument_spec' % name)
            continue
        if name not in documented:
            faults.append('option %s is in argument_spec but not documented' % name)
            continue
        doc, code = documented[name], argument_spec[name]
        for field, default in (('type', 'str'), ('elements', None), ('required', False),
                               ('default', None), ('choices', None)):
            if doc.get(field, default) != code.get(field, default):
                faults.append('option %s: %s is %r in DOCUMENTATION and %r in argument_spec'
                              % (name, field, doc.get(field, default), code.get(field, default)))
    return faults


def example_faults(examples, modules):
    faults = []
    for task in yaml.safe_load(examples):
        called = [key for key in task if key.count('.') == 2]
        if len(called) != 1:
            faults.append('example %r calls no module by its full name' % task.get('name'))
            continue
        if not called[0].startswith(COLLECTION + '.'):
            continue
        module = called[0][len(COLLECTION) + 1:]
        if module not in modules:
            faults.append('example %r calls %s, which the collection lacks' % (task.get('name'), called[0]))
            continue
        for option in sorted(set(task[called[0]]) - set(modules[module])):
            faults.append('example %r gives %s the option %s, which it lacks'
                          % (task.get('name'), called[0], option))
    return faults


def main(paths):
    parts = dict((os.path.splitext(os.path.basename(path))[0], module_parts(path)) for path in paths)
    options = {}
    faults = []
    for name, (blocks, argument_spec) in sorted(parts.items()):
        missing = [block for block in ('DOCUMENTATION', 'EXAMPLES', 'RETURN') if block not in blocks]
        if missing or argument_spec is None:
            lacking = missing + ['argument_spec'] * (argument_spec is None)
            faults.append('%s: lacks %s' % (name, ', '.join(lacking)))
            continue
        documentation = yaml.safe_load(blocks['DOCUMENTATION'])
        if documentation.get('module') != name:
            faults.append('%s: DOCUMENTATION names the module %r' % (name, documentation.get('module')))
        options[name] = documentation.get('options') or {}
        faults += ['%s: %s' % (name, fault) for fault in option_faults(options[name], argument_spec)]
        if not isinstance(yaml.safe_load(blocks['RETURN']), dict):
            faults.append('%s: RETURN is not a mapping' % name)
    for name, (blocks, argument_spec) in sorted(parts.items()):
        if 'EXAMPLES' in blocks:
            faults += ['%s: %s' % (name, fault) for fault in example_faults(blocks['EXAMPLES'], options)]
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
