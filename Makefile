# Marlowick: a Win32 program cross-built with mingw-w64, run and tested under Wine.
#   make run    install what is missing, build, open the dialog
#   make test   install what is missing, build both targets, the Unicode test build and the
#               32-bit clang build, run every test under Wine
#   make bench  run the benchmarks (the long run, about two hours) and rewrite docs/benchmarks.md
#   make bench-quick  the short run (the drag section, start-up and sizes, 10 to 14 minutes);
#               its report in build/bench-results-short/ (BENCH_ARGS: more bench/run arguments)
#   make lint   clang-tidy and cppcheck over the project's sources; fails on a finding

SHELL := /bin/bash
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The build trees whose tests make test runs (build/<tree>), each built by its build-<tree> target.
TEST_TREES := x86 x64 unicode clang-x86

.PHONY: all setup build build-x86 build-x64 build-unicode build-clang-x86 run test test-trees lint bench bench-quick bench-build screenshots icon clean

all: build

setup:
	@tools/setup

build: setup
	@$(MAKE) --no-print-directory $(addprefix build-,$(TEST_TREES))

build-x86 build-x64: build-%:
	@cmake -S . -B build/$* -DCMAKE_TOOLCHAIN_FILE=cmake/$(if $(filter x86,$*),i686,x86_64)-w64-mingw32.cmake >/dev/null
	@cmake --build build/$* -j $(JOBS)

# The framework, the control and their tests built with UNICODE (32-bit); the program stays ANSI.
build-unicode:
	@cmake -S . -B build/unicode -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake -DMARLOWICK_UNICODE=ON >/dev/null
	@cmake --build build/unicode -j $(JOBS)

# The 32-bit build again with clang: a second compiler's warnings, and the tree make lint reads.
build-clang-x86:
	@cmake -S . -B build/clang-x86 -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32-clang.cmake -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
	@cmake --build build/clang-x86 -j $(JOBS)

run: setup build-x86
	@tools/run-app build/x86/bin/Marlowick.exe

# The tests in parallel slots, each with its own X display and Wine prefix, which start while the
# trees build (tools/test-slots); MARLOWICK_TEST_JOBS=1 runs them one after another.
test: setup
	@tools/test-slots --build '$(MAKE) --no-print-directory test-trees' \
		--test-dir build --output-on-failure --timeout 300

# The trees built side by side (a tree's build alone keeps few cores busy), and one CTest file
# over all of them.
TREE_JOBS = $(shell echo $$(( ($(JOBS) * 2 + $(words $(TEST_TREES)) - 1) / $(words $(TEST_TREES)) )))
test-trees: setup
	@$(MAKE) --no-print-directory -j$(words $(TEST_TREES)) JOBS=$(TREE_JOBS) $(addprefix build-,$(TEST_TREES))
	@printf 'subdirs(%s)\n' '$(foreach t,$(TEST_TREES),"$(t)")' > build/CTestTestfile.cmake

lint: setup
	@JOBS=$(JOBS) tools/lint

bench-build: setup
	@$(MAKE) --no-print-directory build-x86 build-x64
	@cmake --build build/x86 -j $(JOBS) --target benchmarks
	@cmake --build build/x64 -j $(JOBS) --target benchmarks

bench: bench-build
	@bench/run $(BENCH_ARGS)

bench-quick: bench-build
	@bench/run --short $(BENCH_ARGS)

screenshots: setup build-x86
	@tools/wine-session tools/screenshots build/x86/bin/Marlowick.exe

icon:
	@tools/make-icon

clean:
	rm -rf build
