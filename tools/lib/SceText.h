// The scenario script file as text: one element a line, "kind trigger delay state id"
// and then the payload in file order: words (a number with a point or an exponent is
// a float), texts in double quotes (\" \\ and \xHH escapes). Pads are not written.
// Type 115's payload is its counts and values in file order, its names quoted.
// '#' starts a comment; blank lines are skipped.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Throws std::runtime_error naming the line on a bad line.
std::vector<uint8_t> SceFromText(const std::string& text);
// Throws std::runtime_error naming the record on a file it cannot read.
std::string SceToText(const std::vector<uint8_t>& bytes);
