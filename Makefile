# The README's commands. Each installs what is missing, configures and builds.
BUILD         ?= build
ASAN_BUILD    ?= build-asan
RELEASE_BUILD ?= build-release
FUZZ_BUILD    ?= build-fuzz
JOBS          ?= $(shell nproc)
CMAKE_GEN     := -G Ninja
# Warnings are errors where the project asks for it: CI (make ci) sets STRICT=ON.
STRICT        ?= OFF

.PHONY: deps build run test test-sanitize test-release ci fuzz-ci bench package clean

deps:
	@scripts/install-dependencies.sh

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_WARNINGS_AS_ERRORS=$(STRICT)
	cmake --build $(BUILD) -j $(JOBS)

# Builds and starts the desktop program; FILE=path opens a file at start.
run: build
	$(BUILD)/src/app/kelvane $(FILE)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The same tests once more, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(ASAN_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DKELVANE_SANITIZE=ON -DKELVANE_BUILD_BENCH=OFF \
	      -DKELVANE_WARNINGS_AS_ERRORS=$(STRICT)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS)

# Everything, tests and benchmarks included, built as a packager builds it
# (Release, -O3), and its tests: the optimiser's own warnings show here.
test-release: deps
	cmake -S . -B $(RELEASE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DKELVANE_WARNINGS_AS_ERRORS=$(STRICT)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	cd $(RELEASE_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

ci:
	$(MAKE) test test-sanitize test-release STRICT=ON

# Each fuzzing harness for a bounded time (about 90 s in all), built with clang 14.
fuzz-ci: deps
	scripts/fuzz-ci.sh $(FUZZ_BUILD)

# The Debian package of both programs: $(BUILD)/kelvane_VERSION_ARCH.deb.
package: build
	cd $(BUILD) && cpack -G DEB

bench: build
	bench/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
