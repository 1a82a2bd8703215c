BUILD ?= build
JOBS ?= $(shell nproc)

PREFIX ?= /usr/local
PACKAGE_DIR = $(BUILD)/package

.PHONY: deps build test windows test-windows test-sanitize test-tsan fuzz run demo bench install package ansible pictures clean

deps:
	@bash scripts/deps.sh

# Optimised as the package is, with line tables only (-g1): backtraces and profiles keep their
# file and line, and the build is shorter than with full debug information. CMAKE_OPTIONS adds
# options of the first configuration (CI: -DTN26_WERROR=ON); make fuzz passes them on too.
CMAKE_OPTIONS ?=
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" $(CMAKE_OPTIONS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The Windows programs, cross-built with MinGW-w64 against Qt built from Debian's sources (once,
# cached under ~/.cache/tn26-config), into build-windows/.
windows: deps
	@JOBS=$(JOBS) bash scripts/windows.sh

# Their tests under Wine, the virtual unit of the Linux build behind tcp:// and a COM port.
test-windows: windows build
	@JOBS=$(JOBS) bash scripts/test-windows.sh

test-sanitize: deps
	@bash scripts/test-sanitize.sh

test-tsan: deps
	@bash scripts/test-tsan.sh

fuzz: deps
	@CMAKE_OPTIONS="$(CMAKE_OPTIONS)" bash scripts/fuzz.sh

run: build
	$(BUILD)/bin/tn26-config

# The display is checked before the build, which takes minutes on a fresh machine.
demo:
	@bash scripts/demo.sh --check-display
	@$(MAKE) --no-print-directory build
	@bash scripts/demo.sh $(BUILD)

# The window's start-up is measured as a user meets it, on an X server: a virtual one when the
# machine has no display.
# With a Windows build (make windows), the Windows window's start-up under Wine follows.
bench: build
	$(if $(DISPLAY),,xvfb-run -a -s "-screen 0 1280x1024x24") $(BUILD)/bin/tn26-bench
	@if [ -f build-windows/bin/tn26-startup-window.exe ]; then bash scripts/bench-windows.sh; \
	else echo "(the Windows figure under Wine: make windows, then make bench)"; fi

# DESTDIR=/some/root puts the files under that root, as packagers do.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The package is built from a copy of the tree in $(PACKAGE_DIR), where its results land too: the
# source tree stays as it was.
package: deps
	@bash scripts/package.sh $(PACKAGE_DIR) $(JOBS)

# The Ansible collection's archive, for "ansible-galaxy collection install" on machines without
# the package.
ansible: deps
	mkdir -p $(BUILD)/ansible
	ansible-galaxy collection build --force --output-path $(BUILD)/ansible ansible

pictures: build
	@bash scripts/pictures.sh $(BUILD)

# Every folder the targets above build in.
clean:
	rm -rf $(BUILD) build-fuzz build-sanitize build-tsan build-windows
