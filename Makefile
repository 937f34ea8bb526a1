# The two entry points of a fresh Debian 12 machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: setup run test bench bench-run fuzz clean

setup:
	./scripts/setup.sh

# Builds the application and the tool server (Release, no tests) and starts the application. It
# needs a display; a machine without one runs `xvfb-run make run`. Files are compiled in batches
# (unity build), as for the tests: this build is for running, and a first start waits on it. Each
# file still compiles on its own in a plain build (`cmake -B build -DCMAKE_BUILD_TYPE=Release`).
run: setup
	cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELTO_TESTS=OFF -DCMAKE_UNITY_BUILD=ON
	cmake --build build/run -j $(JOBS)
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
		echo "Zelto a besoin d’un écran : ni DISPLAY ni WAYLAND_DISPLAY n’est défini. Sur une machine sans écran, lancez « xvfb-run make run »." >&2; \
		exit 1; \
	fi
	./build/run/src/zelto/zelto

# Tests run with AddressSanitizer and UndefinedBehaviorSanitizer. Light optimisation and no debug
# information: CGAL's templates otherwise make single files take many minutes to compile. Files are
# compiled in batches (unity build): every file parses the same large headers, and batching cut the
# compile time about threefold on two cores.
# Exact arithmetic allocates for every number: recording a stack for each allocation and keeping
# freed blocks long, and filling each new block, doubled the Boolean tests' time: reports name the
# faulting access only.
# A test that hangs fails after 15 minutes instead of holding the whole run (the longest takes under
# a minute).
# The X-server programs (label display) run once more where they fail: LeakSanitizer's own tracer
# has crashed, rarely, while such a program exited after all its tests had passed ("Tracer caught
# signal 11", no leak reported). A test that fails twice still fails the run.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:malloc_context_size=0:quarantine_size_mb=16:max_malloc_fill_size=0 \
	UBSAN_OPTIONS=print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt
test: setup
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -DNDEBUG" -DZELTO_SANITIZE=ON \
		-DCMAKE_UNITY_BUILD=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && $(SANITIZER_ENV) ctest --output-on-failure --timeout 900 -j $(JOBS) -LE display
	cd build/test && $(SANITIZER_ENV) ctest --output-on-failure --timeout 900 -j $(JOBS) -L display --repeat until-pass:2

bench: setup
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELTO_TESTS=OFF -DZELTO_BENCHMARKS=ON
	cmake --build build/bench -j $(JOBS)

# Builds the benchmarks and runs every one of them: the whole suite in one command.
bench-run: bench
	./scripts/run-benchmarks.sh

# Builds every fuzz target as a libFuzzer program with Debian 12's clang 14, both sanitizers and
# coverage; run one on its corpus folder, e.g.
# build/fuzz/fuzz/PathDataFuzz fuzz/corpus/PathDataFuzz -runs=10000000.
fuzz:
	./scripts/setup.sh fuzz
	cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=clang++-14 -DZELTO_FUZZ=ON -DZELTO_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS) --target fuzzers

clean:
	rm -rf build
