# Velmor: `make run` builds and starts the calculator, `make test` builds and runs every test.
PRESET ?= release
BUILD  := build

.PHONY: all deps build run test asan bench clean

all: build

deps:
	@bash scripts/install-deps.sh

$(BUILD)/build.ninja: deps
	@cmake --preset $(PRESET) >/dev/null

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

run: build
	@$(BUILD)/velmor

test: build
	@ctest --preset $(PRESET)

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

clean:
	rm -rf build build-asan
