#pragma once
// A header of the lowest module that files another module's bus name under that module's heading.
struct CommandName {
    const char* text;
};
namespace cmd {

// top: its chime
inline constexpr CommandName kRing{"Ring"};

}  // namespace cmd
