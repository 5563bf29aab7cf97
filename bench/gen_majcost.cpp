// SPDX-License-Identifier: 0BSD
// Inputs for majcost: gen_majcost spread <seed> writes a word of 99 digits.
#include "gen_majority.hpp"

int main(int argc, char** argv) { return write_majority_word(argc, argv, "majcost", 99); }
