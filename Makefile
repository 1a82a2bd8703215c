BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build test test-sanitize test-tsan fuzz run demo bench clean

deps:
	@bash scripts/deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-sanitize: deps
	@bash scripts/test-sanitize.sh

test-tsan: deps
	@bash scripts/test-tsan.sh

fuzz: deps
	@bash scripts/fuzz.sh

run: build
	$(BUILD)/bin/tn26-config

demo: build
	@bash scripts/demo.sh $(BUILD)

bench: build
	$(BUILD)/bin/tn26-bench

clean:
	rm -rf $(BUILD)
