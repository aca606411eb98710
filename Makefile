# Velmor: `make run` builds and starts the calculator, `make test` builds and runs every test.
PRESET ?= release
BUILD  := build

.PHONY: all deps build run test check asan bench fuzz fuzz-build clean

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

# The unit, end-to-end, install, fuzz-smoke and soak tests; the last two need the clang build.
test: build fuzz-build
	@ctest --preset $(PRESET)

# The quick loop: the unit, end-to-end, layer and install tests, without the fuzz smokes and the
# soak (seconds once built).
check: build
	@ctest --preset $(PRESET) -LE fuzz

# The benchmarks, then the real program measured end to end in a pseudo-terminal (about 40 s).
bench: build
	@$(BUILD)/velmor_bench
	@$(BUILD)/velmor_perf

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz

# Each fuzz target for FUZZ_SECONDS on its corpus (kept in build-fuzz/corpus, grown by the run).
FUZZ_SECONDS ?= 300
fuzz: fuzz-build
	@for t in build-fuzz/fuzz/fuzz_*; do \
	  name=$${t##*/fuzz_}; mkdir -p build-fuzz/corpus/$$name; \
	  cp -rn fuzz/corpus/$$name/. build-fuzz/corpus/$$name/ 2>/dev/null || true; \
	  echo "== $$name"; $$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/ build-fuzz/corpus/$$name || exit 1; \
	done

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan
	@ctest --preset asan

clean:
	rm -rf build build-asan build-fuzz

# Where `make install` puts the program; DESTDIR, when set, is put in front of it.
PREFIX ?= /usr/local

.PHONY: install uninstall

# Builds first when nothing has been built yet, so a plain `make install` works too.
install:
	@[ -f $(BUILD)/build.ninja ] || $(MAKE) --no-print-directory build
	@cmake --build $(BUILD) --target velmor
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# Removes exactly the files that the last install wrote, as listed in its manifest. The
# manifest holds the paths without DESTDIR, so a staged install is removed with the same DESTDIR;
# its last line has no line end.
uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "velmor: nothing to uninstall: $(BUILD)/install_manifest.txt not found" >&2; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
	  [ -n "$$f" ] || continue; \
	  f="$(DESTDIR)$$f"; \
	  if [ -e "$$f" ] || [ -L "$$f" ]; then echo "-- Removing: $$f"; rm -f -- "$$f" || exit 1; fi; \
	done < $(BUILD)/install_manifest.txt
