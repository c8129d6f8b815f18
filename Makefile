# make        configure and build everything
# make run    install what building and running need, build, start AMORTA
# make test   install that and the test tools, build and run every test
# make fuzz   build the fuzz targets with clang into build-fuzz/
# make fuzz-run FUZZ_SECONDS=60   run each fuzz target that long
# make deb    the Debian package amorta_VERSION_ARCH.deb in build/
# make bench  install what the benchmarks need, build them, run them all:
#             the figures as Markdown on standard output and in
#             build/bench-figures.md (bench/run.sh, bench/README.md)
BUILD ?= build
# Ninja where it is installed, for a build directory not configured yet: one
# configured before keeps its generator (CMake refuses to change it, and
# make test installs ninja after make run may have configured without it).
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja"))
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: all build run test deps clean sanitize bench fuzz fuzz-run deb

all: build

# Developers' builds: warnings are errors. Tests and benchmarks are built
# when GoogleTest and Google Benchmark are installed; make test insists.
CONFIGURE = cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAMORTA_WERROR=ON

$(BUILD)/CMakeCache.txt:
	$(CONFIGURE)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Each target installs what it needs and is missing (tools/install-deps.sh).
deps:
	sh tools/install-deps.sh

# The build after the packages, also under make -j.
run: deps
	$(MAKE) build
	$(BUILD)/AMORTA

test:
	sh tools/install-deps.sh test
	$(CONFIGURE) -DAMORTA_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# make install [PREFIX=/usr/local] [DESTDIR=] [DEBUG_SYMBOLS=1]
#   the programs (stripped, unless DEBUG_SYMBOLS is set), tools, manual
#   pages and the system-wide settings file (cmake/install.cmake says what
#   goes where), and the manifest of what was installed. The build is
#   configured for PREFIX first: the calculator has the path of the
#   system-wide settings file built in.
# make uninstall [PREFIX=...] [DESTDIR=]   removes what the manifest there
#   lists; needs no build directory and builds nothing
PREFIX ?= /usr/local

.PHONY: install uninstall

install:
	$(CONFIGURE) -DCMAKE_INSTALL_PREFIX="$(PREFIX)"
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" $(if $(DEBUG_SYMBOLS),,--strip)

uninstall:
	DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -P cmake/uninstall.cmake

deb:
	sh tools/install-deps.sh deb
	$(MAKE) $(BUILD)/CMakeCache.txt
	JOBS=$(JOBS) cmake --build $(BUILD) --target deb

# The benchmarks and the programs they measure, built like make build.
bench:
	sh tools/install-deps.sh bench
	$(CONFIGURE) -DAMORTA_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target benchmarks
	bash bench/run.sh $(BUILD)

sanitize:
	sh tools/install-deps.sh test
	cmake -S . -B build-asan $(call generator,build-asan) -DCMAKE_BUILD_TYPE=Debug -DAMORTA_SANITIZE=ON -DAMORTA_WERROR=ON -DAMORTA_TESTS=ON -DAMORTA_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

fuzz:
	sh tools/install-deps.sh fuzz
	cmake -S . -B build-fuzz $(call generator,build-fuzz) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DAMORTA_FUZZ=ON -DAMORTA_WERROR=ON
	cmake --build build-fuzz -j $(JOBS)

fuzz-run: fuzz
	sh tools/fuzz-run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
