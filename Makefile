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
