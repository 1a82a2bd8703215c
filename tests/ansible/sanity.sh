#!/usr/bin/env bash
# The collection's sanity checks. ansible-test sanity runs every test that Debian's ansible-core can
# run offline; those that first fetch Python packages into a virtual environment (ansible-doc,
# import, pep8, pylint, runtime-metadata, validate-modules, yamllint) are replaced by the same checks on what Debian
# provides: ansible-doc of each module from the built archive installed with ansible-galaxy, an
# import of each module, py_compile, pycodestyle with ansible-test's settings, ansible-test's own
# YAML linter over the documentation and the examples, and module_docs_check.py.
#   sanity.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Ansible's settings and files of this run only.
for name in $(env | sed -n 's/^\(ANSIBLE_[A-Za-z0-9_]*\)=.*/\1/p'); do unset "$name"; done
export HOME=$work/home ANSIBLE_CONFIG=$work/ansible.cfg ANSIBLE_LOCAL_TEMP=$work/tmp
export ANSIBLE_NOCOLOR=1 PYTHONDONTWRITEBYTECODE=1
mkdir "$HOME"
printf '[defaults]\n' >"$ANSIBLE_CONFIG"
python=/usr/bin/python3
ansible_test=$($python -c 'import ansible_test, os; print(os.path.dirname(ansible_test.__file__))')

# ansible-test works on a collection laid out as ansible_collections/NAMESPACE/NAME.
tree=$work/src/ansible_collections/tn26/overlay
mkdir -p "$tree"
cp -r "$source_dir/ansible/." "$tree"
find "$tree" -name __pycache__ -prune -exec rm -rf {} +
modules=("$tree"/plugins/modules/*.py)
python_files=("$tree"/plugins/*/*.py "$source_dir"/tests/ansible/*.py)

offline=()
for test in ansible-doc import pep8 pylint runtime-metadata validate-modules yamllint; do offline+=(--skip-test "$test"); done
(cd "$tree" && ansible-test sanity --local --python "$($python -c 'import sys; print("%d.%d" % sys.version_info[:2])')" \
  "${offline[@]}") >"$work/ansible-test.log" 2>&1 || fail "ansible-test sanity: $(cat "$work/ansible-test.log")"

version=$(sed -n 's/^version: *//p' "$tree/galaxy.yml")
grep -q "^project(tn26_config VERSION $version " "$source_dir/CMakeLists.txt" ||
  fail "galaxy.yml gives the collection the version $version, the project's is another"
ansible-galaxy collection build --output-path "$work/dist" "$tree" >"$work/galaxy.log" 2>&1 ||
  fail "ansible-galaxy collection build: $(cat "$work/galaxy.log")"
ansible-galaxy collection install -p "$work/installed" "$work"/dist/tn26-overlay-*.tar.gz >"$work/galaxy.log" 2>&1 ||
  fail "ansible-galaxy collection install: $(cat "$work/galaxy.log")"
installed=$work/installed/ansible_collections/tn26/overlay
for path in "${modules[@]}"; do
  module=$(basename "$path" .py)
  ANSIBLE_COLLECTIONS_PATH=$work/installed ansible-doc "tn26.overlay.$module" >"$work/doc.txt" 2>&1 ||
    fail "ansible-doc tn26.overlay.$module: $(cat "$work/doc.txt")"
  grep -q "$installed/plugins/modules/$module.py" "$work/doc.txt" ||
    fail "ansible-doc tn26.overlay.$module did not read the installed archive: $(cat "$work/doc.txt")"
  PYTHONPATH=$work/installed $python -c "import ansible_collections.tn26.overlay.plugins.modules.$module" ||
    fail "tn26.overlay.$module does not import"
done

PYTHONPYCACHEPREFIX=$work/pycache $python -m py_compile "${python_files[@]}"
$python -m pycodestyle --max-line-length 160 \
  --ignore "$(paste -sd, "$ansible_test/_util/controller/sanity/pep8/current-ignore.txt")" "${python_files[@]}"
# The linter tells modules by their path in the collection.
(cd "$tree" && $python "$ansible_test/_util/controller/sanity/yamllint/yamllinter.py" plugins/modules/*.py galaxy.yml \
  meta/runtime.yml "$source_dir/tests/ansible/fleet.yml") >"$work/yamllint.json"
$python -c 'import json, sys; messages = json.load(open(sys.argv[1]))["messages"]; [print("%(path)s:%(line)s:%(column)s: %(message)s" % m) for m in messages]; sys.exit(1 if messages else 0)' \
  "$work/yamllint.json" || fail "the YAML linter"
$python "$source_dir/tests/ansible/module_docs_check.py" "${modules[@]}" || fail "the modules' documentation"
ANSIBLE_COLLECTIONS_PATH=$work/installed ansible-playbook --syntax-check -i localhost, \
  "$source_dir/tests/ansible/fleet.yml" >"$work/syntax.log" 2>&1 || fail "the fleet's playbook: $(cat "$work/syntax.log")"
echo "tn26.overlay: ansible-test sanity (offline tests), ansible-doc from the archive, import, py_compile, pycodestyle, YAML lint, documentation against code: passed"
