#pragma once
// The wiring test's waiting list (WaitingList.cpp), for the other whole-program tests: a function
// that may still log "not connected" because the module that answers it is not built yet.

#include <string>
#include <vector>

bool isWaitingFunction(const std::string& function);

// The functions of the lines ending " not connected" that are not on the waiting list.
std::vector<std::string> unexpectedNotConnected(const std::vector<std::string>& lines);
