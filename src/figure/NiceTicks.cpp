#include "figure/NiceTicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Orv {

namespace {

// 10^n, exact for |n| <= 22 (every power of ten up to there is a double).
double powerOfTen(int n)
{
    double p = 1.0;
    for (int k = 0; k < std::abs(n); ++k)
        p *= 10.0;
    return n < 0 ? 1.0 / p : p;
}

// A step mantissa × 10^exponent with an integer mantissa (2.5 × 10^k is 25 × 10^(k−1)), so
// tick values are products of integers and one exact power of ten.
struct Step {
    long long mantissa;
    int exponent;
    double value() const { return tickValue(1); }
    double tickValue(long long k) const
    {
        const double units = static_cast<double>(k * mantissa);
        return exponent >= 0 ? units * powerOfTen(exponent) : units / powerOfTen(-exponent);
    }
    // The exponent of the step's last significant digit.
    int lastDigit() const
    {
        int e = exponent;
        for (long long m = mantissa; m % 10 == 0 && m != 0; m /= 10)
            ++e;
        return e;
    }
};

// "-0", "-0.00" and "-0e+00" lose their sign.
std::string withoutNegativeZero(std::string text)
{
    if (text.empty() || text[0] != '-')
        return text;
    for (size_t k = 1; k < text.size() && text[k] != 'e'; ++k) {
        if (text[k] >= '1' && text[k] <= '9')
            return text;
    }
    return text.substr(1);
}

std::string printed(const char* format, int digits, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, digits, value);
    return buffer;
}

// "1.500e-05" → "1.5e-05", "2.000e+07" → "2e+07".
std::string trimmedMantissa(const std::string& text)
{
    const size_t e = text.find('e');
    std::string mantissa = text.substr(0, e);
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0')
            mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.')
            mantissa.pop_back();
    }
    return mantissa + (e == std::string::npos ? std::string() : text.substr(e));
}

bool wantsScientific(double step, double largest)
{
    return largest >= 1e5 || (step > 0.0 && step < 1e-4 && largest < 1e-3);
}

// The label of `value` on ticks whose step's last significant digit is 10^lastDigit.
std::string formatOnStep(double value, int lastDigit, double step, double largest)
{
    if (wantsScientific(step, largest)) {
        if (value == 0.0)
            return "0";
        const int valueExponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        // One digit more than needed, in case log10 rounded down at a power of ten: the
        // extra digit is a zero and is trimmed with the rest.
        const int digits = std::max(0, valueExponent - lastDigit) + 1;
        return withoutNegativeZero(trimmedMantissa(printed("%.*e", digits, value)));
    }
    return withoutNegativeZero(printed("%.*f", std::max(0, -lastDigit), value));
}

std::string formatLoneValue(double value)
{
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e5 || (magnitude > 0.0 && magnitude < 1e-4))
        return withoutNegativeZero(trimmedMantissa(printed("%.*e", 5, value)));
    return withoutNegativeZero(printed("%.*g", 6, value));
}

// The integer multiples k of the step with lo <= k · step <= hi, allowing for the rounding of
// the division (0.3 / 0.1 is 2.9999999999999996, and 0.3 is a multiple of 0.1).
void multiplesWithin(double lo, double hi, double step, long long& first, long long& last)
{
    const double qLo = lo / step;
    const double qHi = hi / step;
    const double slackLo = 1e-9 + 1e-15 * std::fabs(qLo);
    const double slackHi = 1e-9 + 1e-15 * std::fabs(qHi);
    first = static_cast<long long>(std::ceil(qLo - slackLo));
    last = static_cast<long long>(std::floor(qHi + slackHi));
}

}  // namespace

std::string formatTickValue(double value, double step, double largest)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return formatLoneValue(value);
    // The exponent of the step's last significant digit, read from its shortest decimal form.
    int lastDigit = static_cast<int>(std::floor(std::log10(step)));
    while (lastDigit > -30) {
        const double q = step / powerOfTen(lastDigit);
        if (std::fabs(q - std::round(q)) <= 1e-6 * q)
            break;
        --lastDigit;
    }
    return formatOnStep(value, lastDigit, step, largest);
}

Ticks niceTicks(double lo, double hi, int targetCount)
{
    Ticks ticks;
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return ticks;
    if (lo > hi)
        std::swap(lo, hi);
    const double span = hi - lo;
    const double largestEnd = std::max(std::fabs(lo), std::fabs(hi));
    // A span beyond double range has no ticks either (lo and hi near ∓1.8e308).
    if (!std::isfinite(span))
        return ticks;
    if (span == 0.0 || span < 1e-12 * largestEnd) {
        const double middle = lo == hi ? lo : lo + span / 2.0;
        ticks.values.push_back(middle == 0.0 ? 0.0 : middle);
        ticks.labels.push_back(formatLoneValue(middle));
        return ticks;
    }
    const int target = std::clamp(targetCount, 4, 8);
    const int base = static_cast<int>(std::floor(std::log10(span)));

    bool found = false;
    Step best{1, 0};
    long long bestFirst = 0;
    long long bestLast = -1;
    auto consider = [&](const std::vector<long long>& mantissas, int mantissaShift) {
        for (int e = base + 1; e >= base - 2; --e) {
            for (auto m = mantissas.rbegin(); m != mantissas.rend(); ++m) {
                const Step step{*m, e + mantissaShift};
                long long first = 0;
                long long last = 0;
                multiplesWithin(lo, hi, step.value(), first, last);
                const long long count = last - first + 1;
                if (count < 4 || count > 8)
                    continue;
                // Larger steps come first: a tie keeps the larger one.
                if (!found || std::llabs(count - target) < std::llabs(bestLast - bestFirst + 1 - target)) {
                    found = true;
                    best = step;
                    bestFirst = first;
                    bestLast = last;
                }
            }
        }
    };
    consider({1, 2, 5}, 0);
    if (!found)
        consider({25}, -1);
    if (!found)
        return ticks;  // no span reaches here: a step of ratio <= 2 to the next always fits

    ticks.step = best.value();
    double largest = 0.0;
    for (long long k = bestFirst; k <= bestLast; ++k) {
        const double value = best.tickValue(k);
        ticks.values.push_back(value == 0.0 ? 0.0 : value);
        largest = std::max(largest, std::fabs(value));
    }
    for (double value : ticks.values)
        ticks.labels.push_back(formatOnStep(value, best.lastDigit(), ticks.step, largest));
    return ticks;
}

}  // namespace Orv
