#pragma once
// Two texts kept together, e.g. the label of a choice and the name of the formula it stands for.
// Copies, assignment and destruction go member by member; the second dies first.

#include "string/QuickString.h"

struct QuickStringPair {
    QuickStringPair() = default;
    QuickStringPair(const QuickString& first, const QuickString& second) : mFirst(first), mSecond(second) {}

    QuickString mFirst;
    QuickString mSecond;
};
