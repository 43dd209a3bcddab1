#pragma once
// A main panel the location buttons switch between: shown with Open, put away
// with Close. Only one is open at a time.

#include <string_view>

class IPanelToggle {
public:
    static constexpr std::string_view TypeName = "IPanelToggle";

    virtual ~IPanelToggle() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};
