/*
 * Splits text at a delimiter and reads integers from it without ever failing. StringToIntVec
 * splits into the shared tmpVec and converts each piece through StringToInt, which narrows the
 * 64-bit result of StringToLongLong. Since tmpVec is one global list, these calls must not run on
 * two threads at once.
 */
#include "CsvManager/StringHelpers.h"

#include <climits>

int splitPos = -1;
std::vector<std::string> tmpVec;

void SplitString(const std::string& text, char ch, std::vector<std::string>& out) {
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t p = text.find(ch, start);
        if (p == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        splitPos = static_cast<int>(p);
        out.push_back(text.substr(start, p - start));
        start = p + 1;
    }
}

long long StringToLongLong(const std::string& text) {
    size_t i = 0;
    auto isBlank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && isBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulate as a negative number so LLONG_MIN is reachable, then saturate.
    long long v = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int d = text[i] - '0';
        // Tests before multiplying, as signed overflow is undefined: from v = -922337203685477580
        // a digit 8 still fits and gives LLONG_MIN, while a 9 saturates.
        if (v < (LLONG_MIN + d) / 10) {
            saturated = true;
            break;
        }
        v = v * 10 - d;
    }
    if (saturated) return negative ? LLONG_MIN : LLONG_MAX;
    if (negative) return v;
    // LLONG_MIN has no positive counterpart, so negating it would overflow.
    return v == LLONG_MIN ? LLONG_MAX : -v;
}

int StringToInt(const std::string& text) {
    long long v = StringToLongLong(text);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

void StringToIntVec(const std::string& text, char ch, std::vector<int>& out) {
    SplitString(text, ch, tmpVec);
    out.clear();
    out.reserve(tmpVec.size());
    // One number per piece, so "3||x" gives 3, 0, 0 and positions stay aligned.
    for (const auto& piece : tmpVec) out.push_back(StringToInt(piece));
}
