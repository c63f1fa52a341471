#pragma once
// String helpers of the CSV loader. Integers are read leniently: leading blanks are
// skipped, an optional sign is taken, reading stops at the first non-digit, no digits
// read as 0 (values beyond int saturate).
#include <string>
#include <vector>

/// Position of the last delimiter SplitString found (-1 when none).
extern int splitPos;
/// Scratch list StringToIntVec splits into (so StringToIntVec is not re-entrant).
extern std::vector<std::string> tmpVec;

/// Pieces of `text` split at `ch`: adjacent delimiters give an empty piece, a trailing
/// delimiter an empty last piece, the empty text one empty piece.
void SplitString(const std::string& text, char ch, std::vector<std::string>& out);
/// The lenient integer of `text`.
int StringToInt(const std::string& text);
/// `out` becomes the lenient integers of the pieces of `text` split at `ch`.
void StringToIntVec(const std::string& text, char ch, std::vector<int>& out);
/// 64-bit lenient integer (same rule, saturating at the int64 range).
long long StringToLongLong(const std::string& text);
