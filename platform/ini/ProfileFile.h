#pragma once
// Reads of profile files ("tarvo.ini", "Encoder.5Es", the board's configuration files): lines of
// "[Section]" and "key=value". Section and key names compare without regard to ASCII case, a
// section named twice is read as one, the last line of a key given twice wins (each such key is
// logged once), and blanks around names and values are ignored. A UTF-8 byte-order mark before
// the first line is skipped, and a line ends at LF, CR LF or CR alone, as editors write them. A
// missing file, section or key gives the caller's default.
//
// One rule for every value of every file: a line starting with ';' is a comment, and so is what
// follows a ';' that opens a value or comes after a blank ("XMarks=5000 ; the mark, 2.5 mm on");
// one pair of quotes round the rest is removed, and a ';' inside them is text ("Name='a ; b'").
//
// A file is read whole and kept (outside the program's heap), and read again only when it may
// have changed, so a key costs a look in memory. Outside input: a file larger than
// kProfileFileMax, or one that is not a regular file, reads as missing; a line holding a NUL byte
// (what a power cut often leaves) or a byte-order mark past the file's first bytes (what joining
// two files leaves) is refused, never joined to the line after it, and one holding a '[' (what is
// left of a section's name) refuses with it the keys up to the next section, which are of no
// section known. Each of these is logged once, through the log hook, and so is each key given
// again, in the order the file repeats them.

#include <cstddef>
#include <cstdint>

namespace platform {

constexpr std::size_t kProfileFileMax = 1u << 20;
// The longest value a setting reader takes whole.
constexpr std::size_t kProfileLineMax = 1024;

// Where the reader's own lines go (a refused file or line); stderr while none is set.
using ProfileLogHook = void (*)(const char* line);
void setProfileLogHook(ProfileLogHook hook);
// A line of a settings reader's own (a value it refused) through the same hook.
void logProfileLine(const char* line);

// The value's leading decimal integer (an optional sign, then digits; 0 when there is none), cut
// to 32 bits; the default when the key is absent.
int32_t profileReadInt(const char* path, const char* section, const char* key, int32_t defaultValue);

// The value and a zero, or the default when the key is absent. A value longer than size - 1
// characters is refused, never cut (a cut file name or device name names another one): the
// default stands for it, and a line says so through the log hook. Returns the number of
// characters written (a default too long for out is cut).
std::size_t profileReadString(const char* path, const char* section, const char* key, const char* defaultValue,
                              char* out, std::size_t size);

// The same for a file in the unit's folder, named by a plain file name.
int32_t unitProfileReadInt(const char* fileName, const char* section, const char* key, int32_t defaultValue);
std::size_t unitProfileReadString(const char* fileName, const char* section, const char* key, const char* defaultValue,
                                  char* out, std::size_t size);

// The leading-integer rule on its own.
int32_t profileLeadingInt(const char* text);

// The readers of settings that refuse what they cannot take whole. Cut: the value is longer than
// out, so what was read is not what the file says; Bad: not a number.
enum class ProfileValue { Absent, Read, Cut, Bad };
// The whole value of a key of a unit file (at most size - 1 characters).
ProfileValue unitProfileReadWhole(const char* fileName, const char* section, const char* key, char* out,
                                  std::size_t size);
// One finite decimal number and nothing else, blanks around it allowed; false (out untouched) for
// anything else, a number longer than any a setting needs included.
constexpr std::size_t kProfileNumberMax = 64;
bool profileParseNumber(const char* text, double& out);
// A key's value as such a number: Read with value set, Absent, or Bad (value untouched); text
// gets what the file holds, for the caller's message.
ProfileValue unitProfileReadNumber(const char* fileName, const char* section, const char* key, double& value,
                                   char* text, std::size_t size);

}  // namespace platform
