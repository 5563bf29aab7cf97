// SPDX-License-Identifier: 0BSD
// Inputs for majdigit: gen_majdigit spread <seed> writes a word of 104 digits.
#include "gen_majority.hpp"

int main(int argc, char** argv) { return write_majority_word(argc, argv, "majdigit", 104); }
