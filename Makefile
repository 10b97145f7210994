# Two commands do everything on a fresh Debian 12 machine: `make run` and `make test`.
BUILD   ?= build
SAMPLE  := $(BUILD)/sample-catalogue
JOBS    ?= 2
CMAKE_FLAGS ?=

.PHONY: all deps configure build sample run test test-asan package package-check bench fuzz screenshots translations clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j$(JOBS)

sample: build
	@if [ ! -f $(SAMPLE)/FILES.DB ]; then $(BUILD)/kca-sample $(SAMPLE); fi

# Tables are read from the working folder, so the program starts inside the sample catalogue.
run: sample
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  cd $(SAMPLE) && ../kca-explorer; \
	else \
	  echo "No display: running KCA Explorer under xvfb-run; a screenshot goes to $(BUILD)/screenshot.png"; \
	  KCA_EXTRA_PACKAGES=imagemagick scripts/install-deps; \
	  scripts/run-headless $(BUILD) $(SAMPLE); \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DKCA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

package: build
	cd $(BUILD) && cpack -G DEB

# Installs the package on this machine (root), starts the installed program under a virtual display on a sample
# catalogue and on a zipped one passed as its argument, and each time sees through the accessibility bus that its
# window shows the catalogue tree with its headings and authors (scripts/check-tree); then removes the package
# again.
package-check: package
	cmake --build $(BUILD) --target kca-sample-zip
	scripts/check-package $(BUILD)

# Fuzz targets (clang, libFuzzer) in a build of their own; each runs FUZZ_SECONDS (default 60) and the
# executions are printed. FUZZ_TARGETS picks some of: paradox_reader catalogue_open profile_file.
FUZZ_SECONDS ?= 60
fuzz:
	@KCA_EXTRA_PACKAGES="clang libclang-rt-14-dev" scripts/install-deps
	FUZZ_BUILD=build-fuzz FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run

# Times what a user waits for on 10,000- and 100,000-file sample catalogues, each beside its floor.
BENCH_SIZES := 10000 100000
bench:
	@KCA_EXTRA_PACKAGES=pxlib-dev scripts/install-deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD) --target kca-bench kca-sample -j$(JOBS)
	@for n in $(BENCH_SIZES); do \
	  [ -f $(BUILD)/bench-catalogue-$$n/FILES.DB ] || $(BUILD)/kca-sample $(BUILD)/bench-catalogue-$$n --files $$n; \
	done
	@mkdir -p $(BUILD)/bench-runtime && chmod 700 $(BUILD)/bench-runtime
	QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(abspath $(BUILD))/bench-runtime QT_LOGGING_RULES='qt.qpa.*=false' \
	  $(BUILD)/kca-bench $(foreach n,$(BENCH_SIZES),$(BUILD)/bench-catalogue-$(n))

# Pictures of the windows for the README: the real windows, offscreen, on a sample catalogue of their own.
# SHOTS_DIR=... SHOTS_SCALE=1.5 writes them elsewhere at another scale (docs/ keeps 100 %).
SHOTS_SAMPLE := $(BUILD)/screenshots-catalogue
SHOTS_DIR    ?= docs
SHOTS_SCALE  ?=
screenshots: configure
	cmake --build $(BUILD) --target kca-screenshots kca-sample -j$(JOBS)
	@[ -f $(SHOTS_SAMPLE)/FILES.DB ] || $(BUILD)/kca-sample $(SHOTS_SAMPLE) --files 2000
	@mkdir -p $(BUILD)/screenshots-runtime && chmod 700 $(BUILD)/screenshots-runtime
	QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$(abspath $(BUILD))/screenshots-runtime QT_LOGGING_RULES='qt.qpa.*=false' \
	  $(BUILD)/kca-screenshots $(SHOTS_SAMPLE) $(SHOTS_DIR) $(if $(SHOTS_SCALE),--scale $(SHOTS_SCALE))

# Adds the texts of src/ that translations/*.ts lacks (and drops those gone), to be translated there.
translations: configure
	cmake --build $(BUILD) --target update_translations

clean:
	rm -rf $(BUILD) build-asan
