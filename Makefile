# The README's commands. Each installs what is missing, configures and builds.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
# Warnings are errors where the project asks for it: CI (make ci) sets STRICT=ON.
STRICT     ?= OFF

# The programs and their tests are built as a packager builds them (Release,
# -O3), so the tests run the code that is shipped and the optimiser's own
# warnings show; the package is made from this build. The benchmarks are
# built by make bench alone.
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANE_WARNINGS_AS_ERRORS=$(STRICT)

.PHONY: deps configure build run test test-sanitize ci fuzz-ci bench package clean

deps:
	@scripts/install-dependencies.sh

configure: deps
	$(CONFIGURE) -DKELVANE_BUILD_BENCH=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds and starts the desktop program; FILE=path opens a file at start.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target kelvane
	$(BUILD)/src/app/kelvane $(FILE)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (Debug, its checks kept, at -O1: the tests run several times faster than at -O0;
# line tables only, -g1, for the reports' file and line at two thirds of the compile time).
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g1 -O1" \
	      -DKELVANE_SANITIZE=ON -DKELVANE_BUILD_BENCH=OFF -DKELVANE_WARNINGS_AS_ERRORS=$(STRICT)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

ci:
	$(MAKE) test test-sanitize STRICT=ON

# Each fuzzing harness for a bounded time, two at a time (about 50 s in all), built with clang 14.
fuzz-ci: deps
	scripts/fuzz-ci.sh $(FUZZ_BUILD)

# The Debian package of both programs, from the tested build: $(BUILD)/kelvane_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

bench: deps
	$(CONFIGURE) -DKELVANE_BUILD_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	bench/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
