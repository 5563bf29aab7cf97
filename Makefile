# Front door: `make` builds the programs and tools, `make run` runs every
# program on its example, `make test` runs the suite, `make sanitize` runs it
# under ASan and UBSan, `make clang` runs it built by clang; `make help` lists
# every target.
PRESET ?= release
# The preset's own build folder (CMakePresets.json): build/ for release,
# build-<preset>/ for the others.
BUILD := $(if $(filter release,$(PRESET)),build,build-$(PRESET))
P ?=
# WERROR=ON or OFF overrides whether warnings are errors (SUITE_WERROR; the
# sanitize preset turns it on); the choice stays in the build folder's cache.
WERROR ?=
CONFIGURE = cmake --preset $(PRESET) $(if $(WERROR),-DSUITE_WERROR=$(WERROR))

.PHONY: all build build-all run test sanitize clang bench bench-scale bench-plots bench-literal bench-check install \
	uninstall package consumer fuzz clean bundle judge-lines judge-lines-sweep judge-suite judge-doc help format format-check

all: build

# ---- The first run: the programs and the tools, nothing else ----
# `make` and `make run` build the CMake target `runnable` alone (the programs,
# conrt-symbolize and conrt-judge); the tests and bench tools are built by the
# targets that use them. The configure and build steps print nothing unless
# they fail; then their whole output goes to standard error.
QUIETLY = bash $(CURDIR)/tools/quietly.sh

build: ## the programs, conrt-symbolize and conrt-judge, into build/bin/
	@$(QUIETLY) $(CONFIGURE)
	@$(QUIETLY) cmake --build --preset $(PRESET) --target runnable

build-all: ## everything: the programs, the tools, the tests and the bench tools
	@$(QUIETLY) $(CONFIGURE)
	@cmake --build --preset $(PRESET)

# `make run` runs each program on examples/<program>.in through conrt-judge
# and compares what it prints with examples/<program>.ans; it fails when an
# answer differs. `make run P=<program>` runs one program on the terminal's
# standard input and output and fails with the program's exit status (make
# reports it as "Error <status>"); on a terminal it first says on standard
# error what the program waits for.
run: build ## each program on its example, checked by conrt-judge; P=<program> runs one on the terminal
ifeq ($(P),)
	@bash tools/emulator-session.sh $(BUILD) bash tools/examples.sh $(BUILD)
else
	@test -x $(BUILD)/bin/$(P)$(EXE) || { echo "make run: no program $(P) in $(BUILD)/bin" >&2; exit 2; }
	@if [ -t 0 ]; then echo "$(P): reading standard input; end it with Ctrl-D" >&2; fi
	@exec bash tools/start.sh $(BUILD) $(BUILD)/bin/$(P)$(EXE)
endif

help: ## these targets, one line each
	@awk -F':.*## ' '/^[a-z][a-z-]*:.*## / { printf "  make %-14s %s\n", $$1, $$2 }' $(MAKEFILE_LIST)

# `make bundle` writes each program as one self-contained source file,
# build/bundle/<program>.cpp, that `g++ -std=c++20 -O2 <file>` alone compiles.
bundle: ## each program as one self-contained source file, build/bundle/<program>.cpp
	@$(QUIETLY) $(CONFIGURE)
	@cmake --build --preset $(PRESET) --target bundle

# `make judge-lines` compiles every bundle by each judge's compile line in
# tools/judge-lines.tsv, with each compiler installed, and checks that it
# compiles without a diagnostic under -Wall -Wextra and answers its example
# (Windows programs under wine); it prints one table, line by program.
# `make judge-lines-sweep` does the same at C++17, C++20 and C++23 each;
# `make judge-suite` runs the end-to-end suites on the bundles of the lines
# marked for it. LINES="<line>..." picks lines; tools/judge-lines.sh says more.
# `make judge-doc` writes the lines and the bundles' sizes into docs/judging.md.
LINES ?=
judge-lines: bundle ## every bundle by each judge's compile line, checked on its example
	@bash tools/judge-lines.sh lines $(BUILD) $(LINES)

judge-lines-sweep: bundle ## the same, each line at C++17, C++20 and C++23
	@bash tools/judge-lines.sh sweep $(BUILD) $(LINES)

judge-suite: build-all ## the end-to-end suites on the bundles of the lines marked for it
	@bash tools/judge-lines.sh suite $(BUILD) $(LINES)

judge-doc: bundle ## rewrites the judges' lines and the bundles' sizes in docs/judging.md
	@bash tools/judge-lines.sh doc $(BUILD)

# A cross preset (arm64, s390x, windows): its own build folder holds the
# target's programs, fixtures and bundles, and the in-process tests, which
# ctest runs under the emulator. The end-to-end suites (label "programs") then
# run from the native build against that build's programs: SUITE_TARGET_BUILD
# names it. Under wine one wine server serves the whole run
# (tools/emulator-session.sh). Wine now and then fails to start a process on
# a loaded machine (it ends with nothing written); the harness starts such a
# program again, and ctest runs a failed in-process test once more there.
CROSS_PRESETS := arm64 s390x windows
EXE := $(if $(filter windows,$(PRESET)),.exe)
SESSION = bash tools/emulator-session.sh $(BUILD)
WINE_RETRY = $(if $(filter windows,$(PRESET)),--repeat until-pass:2)

test: build-all ## builds and runs the whole test suite (a cross preset: see docs/testing.md, "Other platforms")
ifeq ($(filter $(PRESET),$(CROSS_PRESETS)),)
	@ctest --preset $(PRESET)
else
	@$(MAKE) --no-print-directory build-all PRESET=release
	@$(SESSION) ctest --preset $(PRESET) $(WINE_RETRY)
	@SUITE_TARGET_BUILD=$(CURDIR)/$(BUILD) $(SESSION) ctest --test-dir build -L programs -j 8 --output-on-failure
endif

sanitize: ## the suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)
	@$(MAKE) --no-print-directory test PRESET=sanitize

# `make clang` runs the suite built by clang (build-clang/).
clang: ## the suite built by clang (build-clang/)
	@$(MAKE) --no-print-directory test PRESET=clang

# `make bench` prints one table: each program at its capacity against the time
# needed just to read the same input, the read(2) floor, and for the heavy
# programs a strong hand-written rival.
bench: build-all ## one table: every program at its capacity against the read floor and its rival
	@bash bench/run.sh $(BUILD)

# `make bench-scale` measures the heavy programs, their rivals and the floor
# from 10^3 up to capacity and plots time and memory into <build>/plots/*.svg
# (needs gnuplot); `make bench-plots` does the same into the tracked
# bench/plots/, on purpose.
bench-scale: build-all ## growth of the heavy programs, plotted into build/plots/ (needs gnuplot)
	@bash bench/scale.sh $(BUILD)

bench-plots: build-all ## the same, refreshing the tracked plots in bench/plots/
	@PLOTS=bench/plots bash bench/scale.sh $(BUILD)

# `make bench-check` checks that every rival prints its program's bytes.
bench-check: build-all ## checks that every rival prints its program's bytes
	@bash bench/check_strong.sh $(BUILD)

# `make bench-literal` measures swapsweep against its literal exchange sort.
bench-literal: build-all ## swapsweep against its literal exchange sort
	@bash bench/literal.sh $(BUILD)

# `make install [PREFIX=/usr/local] [DESTDIR=<staging root>]` installs the
# eleven programs, conrt-symbolize and conrt-judge into PREFIX/bin, their man
# pages, and conrt (header, static library, CMake package, pkg-config module)
# under PREFIX, all below DESTDIR when it is given. CMake lists every file it
# installed in <build>/install_manifest.txt; `make uninstall [DESTDIR=...]`
# removes those files, and the folders of conrt's own that are left empty.
PREFIX ?= /usr/local
install: ## installs into PREFIX (default /usr/local), below DESTDIR when given
	@$(QUIETLY) $(CONFIGURE)
	@$(QUIETLY) cmake --build --preset $(PRESET) --target installable
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

uninstall: ## removes what the last `make install` put there (the same DESTDIR, if any)
	@DESTDIR="$(DESTDIR)" bash tools/uninstall.sh $(BUILD)/install_manifest.txt

# `make package` makes a .tar.gz and a .deb of all that is installed, in
# build/packages/, and checks the .deb with lintian when it is installed
# (failing on its errors; the package's overrides file says why each tag it
# carries on purpose is there).
package: build-all ## a .tar.gz and a .deb in build/packages/, the .deb checked by lintian
	@cd $(BUILD) && $(QUIETLY) cpack
	@ls $(BUILD)/packages/*.deb $(BUILD)/packages/*.tar.gz
	@if command -v lintian >/dev/null; then lintian --fail-on error $(BUILD)/packages/*.deb; \
	  else echo "make package: lintian is not installed (apt-get install lintian); the .deb is not checked" >&2; fi

# `make consumer` installs into a temporary staging root and builds a program
# of one's own (tests/consumer/) on the installed conrt, through its CMake
# package and through pkg-config, with g++ and clang++, and checks its runs.
consumer: build ## a program of one's own built on the installed conrt, both ways, both compilers
	@stage=$$(mktemp -d) && trap 'rm -rf "$$stage"' EXIT && \
	  $(MAKE) --no-print-directory install DESTDIR="$$stage" PREFIX=/opt/consuite >/dev/null && \
	  bash tests/consumer/check.sh "$$stage/opt/consuite"

# `make fuzz` runs the in-process targets (fuzz/inprocess.sh: each fast path
# against its reference under libFuzzer) and then the fuzzer on every program
# (fuzz/run.sh), FUZZ_SECONDS each, under ASan and UBSan; each prints
# executions and findings, and keeps them in fuzz/out/. It fails when either
# found something.
FUZZ_SECONDS ?= 30

fuzz: ## the in-process fuzz targets, then the fuzzer on every program
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/inprocess.sh; inprocess=$$?; \
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh; programs=$$?; \
	exit $$((inprocess > programs ? inprocess : programs))

format-check: ## lists every tracked C++ file that differs from .clang-format, and fails if there is one
	@bash tools/format.sh check

format: ## rewrites the C++ files that differ from .clang-format (needs clang-format)
	@bash tools/format.sh fix

clean: ## removes every build folder
	rm -rf build build-debug build-sanitize build-clang build-fuzz build-fuzz-fork build-fuzz-inprocess \
	  $(addprefix build-,$(CROSS_PRESETS))
