// The device clock: today's local date, which can be set for a run
// (--date YYYY-MM-DD) so that date-dependent behaviour can be exercised.
#pragma once
#include <optional>
#include <string>

namespace pe {

/// A calendar date.
struct Date {
    int year = 1970;
    int month = 1;  ///< 1 to 12.
    int day = 1;    ///< 1 to 31.
    bool operator==(const Date&) const = default;
};

class DeviceClock {
  public:
    DeviceClock();

    /// Today's date: the set one, else the device's local date.
    Date Today() const;
    /// Local day of the month (1 to 31).
    int DayOfMonth() const { return Today().day; }
    /// Fixes the date for the rest of the run.
    void SetDate(const Date& d) { fixed_ = d; }
    /// Parses "YYYY-MM-DD" and fixes that date; false (date unchanged) when invalid.
    bool SetDate(const std::string& yyyyMmDd);
    /// Goes back to the device's date.
    void ClearDate() { fixed_.reset(); }

    /// Parses "YYYY-MM-DD" (a real calendar date); nothing when invalid.
    static std::optional<Date> ParseDate(const std::string& text);

  private:
    std::optional<Date> fixed_;
};

}  // namespace pe
