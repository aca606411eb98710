# Velmor: `make run` builds and starts the calculator, `make test` builds and runs every test.
# CMake is driven with plain options (no presets), so any CMake from 3.15 on will do; the four
# configurations match the presets of the same names in CMakePresets.json.

# The program alone, as a user builds it: make build, run, install, uninstall.
BUILD ?= build-program
PROGRAM_OPTIONS := -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
# The developer builds: every test, warnings as errors.
DEV_BUILD := build
DEV_OPTIONS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVELMOR_WERROR=ON
ASAN_BUILD := build-asan
ASAN_OPTIONS := -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=ON -DVELMOR_WERROR=ON -DVELMOR_SANITIZE=ON
FUZZ_BUILD := build-fuzz
FUZZ_OPTIONS := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DVELMOR_WERROR=ON -DVELMOR_FUZZ=ON
# Most tests wait on a terminal or a clock rather than compute, so eight run side by side even on
# two cores, and a larger machine runs two a core; the sanitizer build, which computes far more,
# one a core.
CORES := $(shell nproc 2>/dev/null || echo 8)
TEST_JOBS := $(shell n=$$(( $(CORES) * 2 )); [ "$$n" -gt 8 ] 2>/dev/null && echo $$n || echo 8)
ASAN_JOBS := $(shell [ "$(CORES)" -gt 8 ] 2>/dev/null && echo $(CORES) || echo 8)
CTEST_OPTIONS := --output-on-failure -j $(TEST_JOBS)

# configure DIR, OPTIONS: its output is kept in DIR/configure.log and shown only when it fails,
# so that CMake's own words say what is missing. A folder configured before keeps its generator.
define configure
	@mkdir -p $(1)
	@cmake -S . -B $(1) $(if $(wildcard $(1)/CMakeCache.txt),,-G Ninja) $(2) >$(1)/configure.log 2>&1 || \
	  { cat $(1)/configure.log >&2; exit 1; }
endef

.PHONY: all deps-program deps-test deps-fuzz build run dev-build test check asan bench fuzz fuzz-build clean

all: build

deps-program:
	@bash scripts/install-deps.sh program

deps-test:
	@bash scripts/install-deps.sh program test

deps-fuzz:
	@bash scripts/install-deps.sh program fuzz

build: deps-program
	$(call configure,$(BUILD),$(PROGRAM_OPTIONS))
	@cmake --build $(BUILD)

run: build
	@$(BUILD)/velmor

dev-build: deps-test
	$(call configure,$(DEV_BUILD),$(DEV_OPTIONS))
	@cmake --build $(DEV_BUILD)

# The unit, end-to-end, install and configure tests, then the fuzz-smoke and soak tests of the
# clang build.
test: dev-build fuzz-build
	@cd $(DEV_BUILD) && ctest $(CTEST_OPTIONS) --timeout 600
	@cd $(FUZZ_BUILD) && ctest $(CTEST_OPTIONS) --timeout 900

# The quick loop: the unit, end-to-end, layer and install tests of the developer build, without
# the clang build's fuzz smokes and soak (seconds once built).
check: dev-build
	@cd $(DEV_BUILD) && ctest $(CTEST_OPTIONS) --timeout 600

# The benchmarks, velmor -k beside dc and qalc, then the real program measured end to end in a
# pseudo-terminal (about a minute).
bench: dev-build
	@$(DEV_BUILD)/velmor_bench
	@$(DEV_BUILD)/velmor_key_bench
	@$(DEV_BUILD)/velmor_perf

# CXX is read only when the folder is first configured; it picks the compiler for good.
fuzz-build: deps-fuzz
	$(call configure,$(FUZZ_BUILD),$(FUZZ_OPTIONS))
	@cmake --build $(FUZZ_BUILD)
fuzz-build: export CXX := clang++

# Each fuzz target for FUZZ_SECONDS on its corpus (kept in build-fuzz/corpus, grown by the run).
FUZZ_SECONDS ?= 300
fuzz: fuzz-build
	@for t in $(FUZZ_BUILD)/fuzz/fuzz_*; do \
	  name=$${t##*/fuzz_}; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  cp -rn fuzz/corpus/$$name/. $(FUZZ_BUILD)/corpus/$$name/ 2>/dev/null || true; \
	  echo "== $$name"; $$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus/$$name || exit 1; \
	done

# Everything but the fuzz targets, under AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps-test
	$(call configure,$(ASAN_BUILD),$(ASAN_OPTIONS))
	@cmake --build $(ASAN_BUILD)
	@cd $(ASAN_BUILD) && ctest --output-on-failure -j $(ASAN_JOBS) --timeout 900

clean:
	rm -rf $(BUILD) $(DEV_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-ci-program $(DEB_BUILD)

# Where `make install` puts the program; DESTDIR, when set, is put in front of it.
PREFIX ?= /usr/local

.PHONY: install uninstall

# Builds first when nothing has been built yet, so a plain `make install` works too; the program
# is installed stripped of its symbols.
install:
	@[ -f $(BUILD)/CMakeCache.txt ] || $(MAKE) --no-print-directory build
	@cmake --build $(BUILD) --target velmor
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Removes exactly the files that the last install wrote, as listed in its manifest. The
# manifest holds the paths without DESTDIR, so a staged install is removed with the same
# DESTDIR; its last line has no line end.
uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || { echo "velmor: nothing to uninstall: $(BUILD)/install_manifest.txt not found" >&2; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
	  [ -n "$$f" ] || continue; \
	  f="$(DESTDIR)$$f"; \
	  if [ -e "$$f" ] || [ -L "$$f" ]; then echo "-- Removing: $$f"; rm -f -- "$$f" || exit 1; fi; \
	done < $(BUILD)/install_manifest.txt

# ---- The Debian package: make deb -------------------------------------------------------------

# The program alone, built with Debian's build flags (every hardening, binding at load too: it costs
# a start about 15 us) and laid out by CPack as
# $(DEB_BUILD)/velmor_<version>_<arch>.deb; dpkg-shlibdeps reads its dependencies off the binary.
# DEB_MAINTAINER, when set, is the package's Maintainer field ("Name <address>").
# CPack's staging folders take the umask and the package keeps their modes, so they are made
# anew under Debian's umask.
DEB_BUILD := build-deb
DEB_OPTIONS := $(PROGRAM_OPTIONS) -DVELMOR_DEB=ON

.PHONY: deps-deb deb

deps-deb:
	@bash scripts/install-deps.sh program deb

deb: deps-deb
	@mkdir -p $(DEB_BUILD)
	@flags() { DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$$1"; } && \
	  cxxflags="$$(flags CPPFLAGS) $$(flags CXXFLAGS)" && ldflags="$$(flags LDFLAGS)" && \
	  cmake -S . -B $(DEB_BUILD) $(if $(wildcard $(DEB_BUILD)/CMakeCache.txt),,-G Ninja) $(DEB_OPTIONS) \
	    -DCMAKE_CXX_FLAGS="$$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$$ldflags" \
	    $(if $(DEB_MAINTAINER),"-DVELMOR_DEB_MAINTAINER=$(DEB_MAINTAINER)") \
	    >$(DEB_BUILD)/configure.log 2>&1 || { cat $(DEB_BUILD)/configure.log >&2; exit 1; }
	@cmake --build $(DEB_BUILD)
	@rm -rf $(DEB_BUILD)/_CPack_Packages
	@cd $(DEB_BUILD) && umask 022 && cpack -G DEB >cpack.log 2>&1 || { cat cpack.log >&2; exit 1; }
	@sed -n 's|^CPack: - package: \(.*\) generated\.$$|velmor: built \1|p' $(DEB_BUILD)/cpack.log
