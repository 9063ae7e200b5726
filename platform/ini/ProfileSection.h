#pragma once
// One section of a unit file ("tarvo.ini") as the simulated devices read their settings: each
// value is taken whole or refused, and each refusal is one line in problems, "<Section>: bad
// value for <key>: <text> (<why>), ignored", the caller's value kept. Values follow the profile
// files' one rule (ProfileFile.h): a " ;" comment after any value, lists included.

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

class ProfileSection {
public:
    ProfileSection(const char* section, std::vector<std::string>& problems, const char* fileName = "tarvo.ini");

    // The key's text; false when it is absent or empty. A value longer than kProfileLineMax reads
    // with " (cut)" after it, which no number or list takes.
    bool text(const char* key, std::string& out) const;
    // One number within [low, high], a whole one when whole is set; why is the refusal's reason.
    bool number(const char* key, double low, double high, bool whole, double& out, const char* why) const;
    // 0 or 1.
    bool flag(const char* key, bool& out) const;
    // Numbers separated by commas, least to most of them, each one as number takes it: all or none.
    bool numbers(const char* key, std::size_t least, std::size_t most, double low, double high, bool whole,
                 std::vector<double>& out, const char* why) const;
    void bad(const char* key, const std::string& text, const char* why) const;

private:
    const char* mSection;
    std::vector<std::string>& mProblems;
    const char* mFile;
};

// One number within [low, high], whole when asked.
bool profileParseNumberIn(const std::string& text, double low, double high, bool whole, double& out);

}  // namespace platform
