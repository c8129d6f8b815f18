# make        configure and build everything
# make run    install what is missing, build, start AMORTA
# make test   install what is missing, build and run every test
# make fuzz   build the fuzz targets with clang into build-fuzz/
# make fuzz-run FUZZ_SECONDS=60   run each fuzz target that long
# make deb    the Debian package amorta_VERSION_ARCH.deb in build/
BUILD ?= build
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60

.PHONY: all build run test deps clean sanitize bench fuzz fuzz-run deb

all: build

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

deps:
	sh tools/install-deps.sh

run: deps build
	$(BUILD)/AMORTA

test: deps build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# make install [PREFIX=/usr/local] [DESTDIR=]  the programs, tools and manual
#   pages (cmake/install.cmake says what goes where)
# make uninstall [PREFIX=...] [DESTDIR=]       removes what make install put there
PREFIX ?= /usr/local

.PHONY: install uninstall

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall: build
	DESTDIR="$(DESTDIR)" cmake -DPREFIX="$(PREFIX)" -P $(BUILD)/uninstall.cmake

deb: deps $(BUILD)/CMakeCache.txt
	JOBS=$(JOBS) cmake --build $(BUILD) --target deb

sanitize:
	cmake -S . -B build-asan $(GENERATOR) -DCMAKE_BUILD_TYPE=Debug -DAMORTA_SANITIZE=ON -DAMORTA_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

fuzz:
	cmake -S . -B build-fuzz $(GENERATOR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DAMORTA_FUZZ=ON
	cmake --build build-fuzz -j $(JOBS)

fuzz-run: fuzz
	sh tools/fuzz-run.sh build-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) build-asan build-fuzz
