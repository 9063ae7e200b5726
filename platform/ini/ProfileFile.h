#pragma once
// Reads of profile files ("tarvo.ini", "Encoder.5Es"): lines of "[Section]" and "key=value".
// Section and key names compare without regard to ASCII case, the first matching section and the
// first matching key in it win, and blanks around names and values are ignored. A missing file,
// section or key gives the caller's default. Lines starting with ';' are comments.
//
// Nothing here allocates, and a file is read a bounded line at a time: a line longer than the line
// buffer is cut, never overrun.

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr std::size_t kProfileLineMax = 1024;

// The value's leading decimal integer (an optional sign, then digits; 0 when there is none), cut
// to 32 bits; the default when the key is absent.
int32_t profileReadInt(const char* path, const char* section, const char* key, int32_t defaultValue);

// At most size - 1 characters of the value (one pair of enclosing quotes removed) and a zero, or
// of the default when the key is absent. Returns the number of characters written.
std::size_t profileReadString(const char* path, const char* section, const char* key, const char* defaultValue,
                              char* out, std::size_t size);

// The same for a file in the unit's folder, named by a plain file name.
int32_t unitProfileReadInt(const char* fileName, const char* section, const char* key, int32_t defaultValue);
std::size_t unitProfileReadString(const char* fileName, const char* section, const char* key, const char* defaultValue,
                                  char* out, std::size_t size);

// The leading-integer rule on its own.
int32_t profileLeadingInt(const char* text);

// The readers of settings that refuse what they cannot take whole. Cut: the value's line was
// longer than a line or the value than out, so what was read is not what the file says; Bad: not
// a number.
enum class ProfileValue { Absent, Read, Cut, Bad };
// The whole value of a key of a unit file (at most size - 1 characters, one pair of enclosing
// quotes removed).
ProfileValue unitProfileReadWhole(const char* fileName, const char* section, const char* key, char* out,
                                  std::size_t size);
// One finite decimal number and nothing else, blanks around it and a comment after it (a blank,
// then ';') allowed; false (out untouched) for anything else, a number longer than any a setting
// needs included.
constexpr std::size_t kProfileNumberMax = 64;
bool profileParseNumber(const char* text, double& out);
// A key's value as such a number: Read with value set, Absent, or Bad (value untouched); text
// gets what the file holds, for the caller's message.
ProfileValue unitProfileReadNumber(const char* fileName, const char* section, const char* key, double& value,
                                   char* text, std::size_t size);

}  // namespace platform
