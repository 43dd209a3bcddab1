#pragma once
// One formatted amount: the number, its short text and its scale word.

#include <string>
#include <utility>

namespace Verdalune::Utils {

class MoneyDetail {
public:
    MoneyDetail(double number, std::string formattednumber, std::string scale)
        : number_(number), formattedNumber_(std::move(formattednumber)), scale_(std::move(scale)) {}

    double Number() const { return number_; }
    const std::string& FormattedNumber() const { return formattedNumber_; }
    // The scale word ("million", ...) or empty; callers join it to the number without a space.
    const std::string& Scale() const { return scale_; }

private:
    double number_;
    std::string formattedNumber_;
    std::string scale_;
};

} // namespace Verdalune::Utils
