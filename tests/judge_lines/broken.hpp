// SPDX-License-Identifier: 0BSD
// Put before a bundle by -include: a line under which nothing compiles.
#error "a judge line that compiles nothing"
