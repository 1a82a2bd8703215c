BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build test test-sanitize fuzz run demo bench pictures clean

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

fuzz: deps
	@bash scripts/fuzz.sh

run: build
	$(BUILD)/bin/tn26-config

demo: build
	@bash scripts/demo.sh $(BUILD)

bench: build
	$(BUILD)/bin/tn26-bench

pictures: build
	@bash scripts/pictures.sh $(BUILD)

clean:
	rm -rf $(BUILD)
