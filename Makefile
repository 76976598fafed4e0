# Vantor: build, run and test. Every target installs what it needs first.
.PHONY: all deps build run test test-unit test-fuzz bench fuzz install package clean

BUILD_DIR ?= build/release
TEST_DIR ?= build/asan
BENCH_DIR ?= build/bench
FUZZ_DIR ?= build/fuzz
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60
# `make install` puts Vantor under PREFIX, inside DESTDIR when that is set (a staging root).
PREFIX ?= /usr/local
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
# A compiler cache speeds up rebuilds where one is installed; nothing needs it.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
CMAKE_GEN += -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE)
endif

all: build

deps:
	@./scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_TESTS=OFF

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./scripts/run.sh $(BUILD_DIR)/src/app/vantor

# The test build is the sanitizer build: every test runs under ASan and UBSan.
$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DVANTOR_SANITIZE=ON

# The fuzz targets' short runs come first, so that the last lines are the whole suite's summary.
test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	$(MAKE) test-fuzz
	./scripts/run-tests.sh $(TEST_DIR)

# The fuzz targets are built with clang in a folder of their own (the other builds stay GCC).
$(FUZZ_DIR)/build.ninja: | deps
	cmake -S . -B $(FUZZ_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DVANTOR_FUZZ=ON -DVANTOR_BUILD_TESTS=OFF

# Each fuzz target for a few seconds, as the tests labelled "fuzz".
test-fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target vantor_fuzzers
	ctest --test-dir $(FUZZ_DIR) -L fuzz --output-on-failure -j $(JOBS)

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target vantor_fuzzers
	FUZZ_SECONDS=$(FUZZ_SECONDS) ./scripts/run-fuzz.sh $(FUZZ_DIR)

$(BENCH_DIR)/build.ninja: | deps
	cmake -S . -B $(BENCH_DIR) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DVANTOR_BUILD_TESTS=OFF -DVANTOR_BUILD_BENCHMARKS=ON

bench: deps $(BENCH_DIR)/build.ninja $(TEST_DIR)/build.ninja
	cmake --build $(BENCH_DIR) -j $(JOBS)
	./scripts/run-benchmarks.sh $(BENCH_DIR)
	@echo "== crash-soak.sh (20 kills)"
	cmake --build $(TEST_DIR) -j $(JOBS) --target crash_soak_test vantor
	./bench/crash-soak.sh -n 20 $(TEST_DIR)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

# The Debian package of the release build, in $(BUILD_DIR).
package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf build
