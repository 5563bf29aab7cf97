# Front door: `make` builds, `make run` runs every program on its example,
# `make test` runs the suite, `make sanitize` runs it under ASan and UBSan.
PRESET ?= release
BUILD := build
P ?=

.PHONY: all build run test sanitize bench bench-scale bench-literal bench-check install fuzz clean

all: build

build:
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

# `make run` runs each program on examples/<program>.txt;
# `make run P=<program>` runs one program on standard input.
run: build
ifeq ($(P),)
	@for input in examples/*.txt; do \
	  prog=$$(basename $$input .txt); \
	  echo "== $$prog < $$input"; \
	  $(BUILD)/bin/$$prog < $$input; status=$$?; \
	  echo; echo "-- exit status $$status"; \
	done
else
	@$(BUILD)/bin/$(P)
endif

test: build
	@ctest --preset $(PRESET)

sanitize:
	@$(MAKE) --no-print-directory test PRESET=sanitize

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

# `make install PREFIX=/usr/local` installs the eleven programs into PREFIX/bin.
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# `make fuzz` runs the fuzzer on every program for FUZZ_SECONDS each, under
# ASan and UBSan (build-fuzz/); it prints executions and findings per program,
# and keeps them in fuzz/out/.
FUZZ_SECONDS ?= 30

fuzz:
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash fuzz/run.sh

clean:
	rm -rf build build-debug build-sanitize build-fuzz
