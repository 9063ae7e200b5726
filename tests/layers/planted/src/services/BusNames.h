#pragma once
// A header of the lowest module that files another module's bus name under that module's heading.
struct CommandName {
    const char* text;
};
// The bus's send, as module/CommandBus.h declares it.
int CMD_Execute(CommandName name);
namespace cmd {

// top: its chime
inline constexpr CommandName kRing{"Ring"};

// relative: its value
inline constexpr CommandName kRelativeValue{"Relative Value"};

// declarer: its value
inline constexpr CommandName kDeclarerValue{"Declarer Value"};

}  // namespace cmd
