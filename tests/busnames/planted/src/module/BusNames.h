#pragma once
// A planted header: two names, one of them missing from its list.
struct CommandName {
    const char* text;
};
struct EventName {
    const char* text;
};
namespace cmd {
inline constexpr CommandName kZeroAxis{"Zero Axis"};
inline constexpr CommandName kUnlisted{"Unlisted"};
}  // namespace cmd
namespace evt {
inline constexpr EventName kShowFlEvent{"Show FL Event"};
}  // namespace evt
inline constexpr CommandName kAllCommandNames[] = {cmd::kZeroAxis};
inline constexpr EventName kAllEventNames[] = {evt::kShowFlEvent};
