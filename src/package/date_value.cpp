#include "package/date_value.h"

#include "base/text.h"

#include <cstdint>
#include <limits>

namespace partora {
namespace {

/// The year is stored in sixteen bits; one beyond them cannot be kept, and makes the date empty.
constexpr int kFirstYear = std::numeric_limits<std::int16_t>::min(),
              kLastYear = std::numeric_limits<std::int16_t>::max();

constexpr int kDaysOfMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

bool IsLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

/// 0 for month 0, which only a date without a day may have.
int DaysOf(int month, int year)
{
    if (month == 0)
        return 0;
    return kDaysOfMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

}  // namespace

void DateValue::SetDate(int newMonth, int newDay, int newYear)
{
    const bool exists = newYear >= kFirstYear && newYear <= kLastYear && newMonth >= 0 && newMonth <= 12 &&
                        newDay >= 0 && newDay <= DaysOf(newMonth, newYear);
    *this = exists ? DateValue{newDay, newMonth, newYear} : DateValue{};
}

std::optional<std::string> DateValue::GetFieldText(const std::string& key, const std::string& prefix) const
{
    if (key == prefix + "-YMD")
        return Format("%4d/%02d/%02d", year, month, day);
    if (key == prefix + "-DMY")
        return Format("%02d/%02d/%04d", day, month, year);
    if (key == prefix + "-MDY")
        return Format("%02d/%02d/%04d", month, day, year);
    return std::nullopt;
}

}  // namespace partora
