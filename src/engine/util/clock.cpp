/*
 * Answers what day it is from one optional override: while a date is fixed it is returned as it
 * stands, otherwise each call asks the system again, so the answer can change at midnight.
 */
#include "engine/util/clock.h"

#include <cstdio>
#include <ctime>

namespace pe {

DeviceClock::DeviceClock() = default;

Date DeviceClock::Today() const {
    if (fixed_) return *fixed_;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

bool DeviceClock::SetDate(const std::string& yyyyMmDd) {
    auto d = ParseDate(yyyyMmDd);
    if (!d) return false;
    fixed_ = *d;
    return true;
}

std::optional<Date> DeviceClock::ParseDate(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // With only digits left, std::stoi below cannot throw or take a sign or blank.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    Date d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2))};
    if (d.month < 1 || d.month > 12 || d.day < 1) return std::nullopt;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Under this rule 2000-02-29 is accepted and 1900-02-29 refused.
    const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
    const int maxDay = kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
    if (d.day > maxDay) return std::nullopt;
    return d;
}

}  // namespace pe
