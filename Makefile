# SPDX-License-Identifier: 0BSD
# Front door: `make` builds the programs and tools, `make run` runs every
# program on its example, `make test` runs the suite, `make sanitize` runs it
# under ASan and UBSan, `make clang` runs it built by clang; `make help` lists
# every target.
# The variables the targets take, one `#= ` line each, listed by `make help`
# (the settings of the fuzzing scripts beyond FUZZ_SECONDS: docs/testing.md).
#= PRESET=<preset>  ## the build and its folder: release (default, build/); debug, sanitize, clang, static, static-pie, and the cross presets arm64, s390x, windows, i386, windows-i686 (build-<preset>/)
#= P=<program>  ## `make run` runs that program alone, on the terminal's standard input and output
#= WERROR=ON|OFF  ## warnings as errors or not (SUITE_WERROR), kept in the folder's cache
#= PREFIX=<dir>  ## where `make install` installs (default /usr/local)
#= DESTDIR=<root>  ## `make install` and `make uninstall` below this staging root
#= RUNS=<n>  ## runs per median of `make bench` (11) and of swapsweep in `make bench-literal` (31)
#= ROUNDS=<n>  ## literal sorts per shape of `make bench-literal` (3)
#= ONLY="<program> ..."  ## the one program `make bench` measures, or the programs of `make bench-scale` and `make bench-plots` (every one)
#= FUZZ_SECONDS=<s>  ## seconds per target of `make fuzz` (30)
#= LINES="<line> ..."  ## the judges' lines (tools/judge-lines.tsv) that `make judge-lines`, `judge-lines-sweep` and `judge-suite` take (every line; `judge-suite`: those marked for it)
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
# A cross build's examples are judged by the native conrt-judge (build/bin/),
# built first, each program through the emulator.
NATIVE_JUDGE = $(QUIETLY) cmake --preset release && $(QUIETLY) cmake --build --preset release --target conrt-judge

run: build ## each program on its example, checked by conrt-judge; P=<program> runs one on the terminal
ifeq ($(P),)
	@$(if $(filter $(PRESET),$(CROSS_PRESETS)),$(NATIVE_JUDGE))
	@bash tools/emulator-session.sh $(BUILD) bash tools/examples.sh $(BUILD)
else
	@test -x $(BUILD)/bin/$(P)$(EXE) || { echo "make run: no program $(P) in $(BUILD)/bin" >&2; exit 2; }
	@if [ -t 0 ]; then echo "$(P): reading standard input; end it with Ctrl-D" >&2; fi
	@exec bash tools/start.sh $(BUILD) $(BUILD)/bin/$(P)$(EXE)
endif

help: ## these targets, one line each, and the variables they take
	@awk -F':.*## ' '/^[a-z][a-z-]*:.*## / { printf "  make %-14s %s\n", $$1, $$2 }' $(MAKEFILE_LIST)
	@echo "Variables (make <target> NAME=value):"
	@awk -F'  ## ' '/^#= / { printf "  %-22s %s\n", substr($$1, 4), $$2 }' $(MAKEFILE_LIST)

# `make bundle` writes each program as one self-contained source file,
# build/bundle/<program>.cpp, that `g++ -std=c++17 -O2 <file>` alone compiles.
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

# A cross preset (arm64, s390x, windows, i386, windows-i686): its own build
# folder holds the target's programs, fixtures and bundles, and the
# in-process tests, which ctest runs under the emulator (i386 programs run
# here as they are). The end-to-end suites (label "programs") then
# run from the native build against that build's programs: SUITE_TARGET_BUILD
# names it. Under wine one wine server serves the whole run
# (tools/emulator-session.sh). Wine now and then fails to start a process on
# a loaded machine (it ends with nothing written); the harness starts such a
# program again, and ctest runs a failed in-process test once more there.
CROSS_PRESETS := arm64 s390x windows i386 windows-i686
WINDOWS_PRESETS := windows windows-i686
EXE := $(if $(filter $(WINDOWS_PRESETS),$(PRESET)),.exe)
SESSION = bash tools/emulator-session.sh $(BUILD)
WINE_RETRY = $(if $(filter $(WINDOWS_PRESETS),$(PRESET)),--repeat until-pass:2)

# Every ctest run writes its JUnit report into the build folder, and the run
# ends with the tests it skipped, each with its reason (tools/skipped.sh).
REPORT = $(CURDIR)/$(BUILD)/test-report
REPORTED = --output-junit $(REPORT)$(1).xml; status=$$?; bash tools/skipped.sh $(REPORT)$(1).xml; exit $$status

test: build-all ## builds and runs the whole test suite, then lists the skipped tests and why (a cross preset: see docs/testing.md, "Other platforms")
ifeq ($(filter $(PRESET),$(CROSS_PRESETS)),)
	@ctest --preset $(PRESET) $(call REPORTED)
else
	@$(MAKE) --no-print-directory build-all PRESET=release
	@$(SESSION) ctest --preset $(PRESET) $(WINE_RETRY) $(call REPORTED)
	@SUITE_TARGET_BUILD=$(CURDIR)/$(BUILD) $(SESSION) ctest --test-dir build -L programs -j 8 --output-on-failure \
	  $(call REPORTED,-programs)
endif

sanitize: ## the suite under AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/)
	@$(MAKE) --no-print-directory test PRESET=sanitize

# `make clang` runs the suite built by clang (build-clang/).
clang: ## the suite built by clang (build-clang/)
	@$(MAKE) --no-print-directory test PRESET=clang

# `make bench` builds what it measures alone (the programs, their bundles by
# g++ and clang++, the bench tools) and prints one table: each program at its
# capacity with the spread of its runs, against the read(2) floor, a strong
# hand-written rival (bench/run.sh says which), and its bundle by clang++
# against the same by g++. RUNS=, CPUS=, ONLY= as bench/run.sh says.
bench: ## one table: every program at its capacity against its rival, and its clang bundle against its g++ one
	@$(QUIETLY) $(CONFIGURE)
	@$(QUIETLY) cmake --build --preset $(PRESET) --target benchable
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

# `make package` builds what it packages and no more, and writes into
# <build>/packages/ an archive of it (CPack: a .tar.gz, or for Windows a .zip
# of the programs with LICENSE.txt and README.txt) and, for a Linux build on
# this machine's own architecture, Debian's packages made by
# dpkg-buildpackage from debian/ (consuite, libconrt-dev and their -dbgsym
# packages), checked by lintian, which fails on its errors and warnings. A
# cross build (arm64, s390x) writes its .tar.gz alone (docs/building.md,
# "Other architectures").
package: ## a .tar.gz (Windows: a .zip), and Debian's .debs checked by lintian, in build/packages/
	@$(QUIETLY) $(CONFIGURE)
	@$(QUIETLY) cmake --build --preset $(PRESET) --target packaged
	@cd $(BUILD) && $(QUIETLY) cpack
ifeq ($(filter $(PRESET),$(CROSS_PRESETS)),)
	@bash tools/debian-packages.sh $(BUILD)/packages
endif
	@ls $(BUILD)/packages/*.*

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
	  build-static build-static-pie $(addprefix build-,$(CROSS_PRESETS))
