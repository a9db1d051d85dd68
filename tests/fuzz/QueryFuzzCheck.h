#pragma once
// The check that the query fuzz target runs on every input, shared with the test that runs
// the saved inputs in the normal build.

#include <string>

// Runs bytes as a library search over a small index of fixed games. The bytes are the
// query's fields, one a line: the words, the player, the first and the last date, and one
// byte choosing the result filter and the sort. Returns what went wrong (empty when all
// held): the search must not fail as a broken index (only a date that is not one, or too
// many words, may be refused, each with its own error), and where the words are texts whose
// folding SQLite's trigram index shares, the games found must be exactly those that hold
// every word and the player in some letter case, within the dates.
std::string QueryFuzzProblem(const std::string& bytes);
