/*
 * Reads decimal, hexadecimal and binary integers and decimal reals from the front of a text. Each
 * function returns how many bytes it consumed, or 0 when no number starts there, so a caller can
 * go on parsing after the number. On a 0 result the output is left untouched. The read functions
 * skip leading blanks and count them in the length, while parseInteger and parseReal start at the
 * first byte.
 */
#include "framework/text/numbers.h"

#include <cmath>
#include <limits>

#include "framework/text/ascii.h"

namespace penwick {

namespace {

// Counts leading blanks as isTextSpace judges them; the read functions add this count to their
// results.
size_t skipSpace(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isTextSpace(text[i]))
        ++i;
    return i;
}

}  // namespace

int32_t parseInteger(std::string_view text, int32_t& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    size_t firstDigit = i;
    int64_t value = 0;
    // The bound is checked before each digit, so value never exceeds 214748364*10+9 = 2147483649,
    // just past INT32_MAX, and the clamps below settle it. Digits after the stop are left unread
    // and uncounted.
    while (i < text.size() && isAsciiDigit(text[i]) && value <= 214748364) {
        value = value * 10 + (text[i] - '0');
        ++i;
    }
    // An empty text or a lone sign returns 0 with out unchanged.
    if (i == firstDigit) return 0;
    if (negative) value = -value;
    if (value > INT32_MAX) value = INT32_MAX;
    if (value < INT32_MIN) value = INT32_MIN;
    out = int32_t(value);
    return int32_t(i);
}

int32_t parseReal(std::string_view text, double& out) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // A digit must follow any sign, so ".5" reads as no number.
    if (i >= text.size() || !isAsciiDigit(text[i])) return 0;
    double value = 0;
    // Integer digits beyond a double's range are counted, not added: an
    // infinite value scaled back down by a negative exponent would give
    // NaN (inf / inf) where the number is finite.
    int64_t beyondRange = 0;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i) {
        if (value < 1e300)
            value = value * 10 + (text[i] - '0');
        else
            ++beyondRange;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        // Fraction digits beyond what a double can hold are read but not
        // counted, so that 10^k stays finite.
        double fraction = 0;
        int digits = 0;
        while (i < text.size() && isAsciiDigit(text[i])) {
            if (digits < 18) {
                fraction = fraction * 10 + (text[i] - '0');
                ++digits;
            }
            ++i;
        }
        // Once integer digits passed 1e300, the fraction lies far below a double's precision and
        // is dropped.
        if (beyondRange == 0) value += fraction / std::pow(10.0, digits);
    }
    int64_t exponent = beyondRange;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        int32_t written = 0;
        // For "1e" or "1e+" no digits follow, so the "e" stays unread and the count ends before
        // it.
        int32_t used = parseInteger(text.substr(i + 1), written);
        if (used > 0) {
            i += 1 + size_t(used);
            exponent += written;
        }
    }
    // A zero value skips scaling, so "0e400" stays 0 rather than 0 * inf = NaN.
    if (value != 0 && exponent != 0) {
        if (exponent > 0)
            value *= std::pow(10.0, double(exponent));
        else
            value /= std::pow(10.0, -double(exponent));
    }
    out = negative ? -value : value;
    return int32_t(i);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int32_t readIntegerNumber(std::string_view text, int32_t& out) {
    size_t start = skipSpace(text);
    std::string_view rest = text.substr(start);
    if (rest.size() >= 3 && rest[0] == '0') {
        int base = 0;
        if (rest[1] == 'x' || rest[1] == 'X') base = 16;
        if (rest[1] == 'b' || rest[1] == 'B') base = 2;
        if (base != 0) {
            size_t i = 2;
            uint32_t value = 0;
            for (; i < rest.size(); ++i) {
                int digit = hexDigit(rest[i]);
                if (digit < 0 || digit >= base) break;
                // The value wraps in uint32, so "0xFFFFFFFF" reads as -1 once cast.
                value = value * uint32_t(base) + uint32_t(digit);
            }
            if (i > 2) {
                out = int32_t(value);
                return int32_t(start + i);
            }
            // "0x" without digits reads as the decimal 0 below.
        }
    }
    int32_t used = parseInteger(rest, out);
    // Leading blanks count only when a number follows; "  x" returns 0.
    return used == 0 ? 0 : int32_t(start) + used;
}

int32_t readRealNumber(std::string_view text, double& out) {
    size_t start = skipSpace(text);
    int32_t used = parseReal(text.substr(start), out);
    return used == 0 ? 0 : int32_t(start) + used;
}

}  // namespace penwick
