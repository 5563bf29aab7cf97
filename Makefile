# Front door: `make` builds, `make run` runs every program on its example,
# `make test` runs the suite, `make sanitize` runs it under ASan and UBSan,
# `make clang` runs it built by clang.
PRESET ?= release
# The preset's own build folder (CMakePresets.json): build/ for release,
# build-<preset>/ for the others.
BUILD := $(if $(filter release,$(PRESET)),build,build-$(PRESET))
P ?=
# WERROR=ON or OFF overrides whether warnings are errors (SUITE_WERROR; the
# sanitize preset turns it on); the choice stays in the build folder's cache.
WERROR ?=
CONFIGURE = cmake --preset $(PRESET) $(if $(WERROR),-DSUITE_WERROR=$(WERROR))

.PHONY: all build run test sanitize clang bench bench-scale bench-literal bench-check install package consumer fuzz clean bundle

all: build

build:
	@$(CONFIGURE) >/dev/null
	@cmake --build --preset $(PRESET)

# `make run` runs each program on examples/<program>.in and compares what it
# prints with examples/<program>.ans; it fails when an answer differs.
# `make run P=<program>` runs one program on the terminal's standard input and
# output and fails with the program's exit status (make reports it as
# "Error <status>"). The build's own output goes to standard error.
run:
	@$(CONFIGURE) >&2
	@cmake --build --preset $(PRESET) >&2
ifeq ($(P),)
	@bash tools/examples.sh $(BUILD)
else
	@test -x $(BUILD)/bin/$(P) || { echo "make run: no program $(P) in $(BUILD)/bin" >&2; exit 2; }
	@exec $(BUILD)/bin/$(P)
endif

# `make bundle` writes each program as one self-contained source file,
# build/bundle/<program>.cpp, that `g++ -std=c++20 -O2 <file>` alone compiles.
bundle:
	@$(CONFIGURE) >/dev/null
	@cmake --build --preset $(PRESET) --target bundle

test: build
	@ctest --preset $(PRESET)

sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

# `make clang` runs the suite built by clang (build-clang/).
clang:
	@$(MAKE) --no-print-directory test PRESET=clang

# `make bench` prints one table: each program at its capacity against the time
# needed just to read the same input, the read(2) floor, and for the heavy
# programs a strong hand-written rival.
bench: build
	@bash bench/run.sh $(BUILD)

# `make bench-scale` measures the heavy programs, their rivals and the floor
# from 10^3 up to capacity and plots time and memory into bench/plots/*.svg
# (needs gnuplot; about two minutes).
bench-scale: build
	@bash bench/scale.sh $(BUILD)

# `make bench-check` checks that every rival prints its program's bytes.
bench-check: build
	@bash bench/check_strong.sh $(BUILD)

# `make bench-literal` measures swapsweep against its literal exchange sort
# (about half a minute per shape).
bench-literal: build
	@bash bench/literal.sh $(BUILD)

# `make install [PREFIX=/usr/local] [DESTDIR=<staging root>]` installs the
# eleven programs into PREFIX/bin and conrt (header, static library, CMake
# package, pkg-config module) under PREFIX, all below DESTDIR when it is given.
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix $(PREFIX)

# `make package` makes a .tar.gz and a .deb of all that is installed, in
# build/packages/.
package: build
	@cd $(BUILD) && cpack

# `make consumer` installs into a temporary staging root and builds a program
# of one's own (tests/consumer/) on the installed conrt, through its CMake
# package and through pkg-config, with g++ and clang++, and checks its runs.
consumer: build
	@stage=$$(mktemp -d) && trap 'rm -rf "$$stage"' EXIT && \
	  $(MAKE) --no-print-directory install DESTDIR="$$stage" PREFIX=/opt/consuite >/dev/null && \
	  bash tests/consumer/check.sh "$$stage/opt/consuite"

# `make fuzz` runs the in-process targets (fuzz/inprocess.sh: each fast path
# against its reference under libFuzzer) and then the fuzzer on every program
# (fuzz/run.sh), FUZZ_SECONDS each, under ASan and UBSan; each prints
# executions and findings, and keeps them in fuzz/out/. It fails when either
# found something.
FUZZ_SECONDS ?= 30

fuzz:
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/inprocess.sh; inprocess=$$?; \
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh; programs=$$?; \
	exit $$((inprocess > programs ? inprocess : programs))

clean:
	rm -rf build build-debug build-sanitize build-clang build-fuzz build-fuzz-fork build-fuzz-inprocess
