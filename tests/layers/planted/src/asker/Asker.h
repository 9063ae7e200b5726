/*
 * Gives callers the text of cmd::kRing without their including its header.
 */
#pragma once
const char* askerName();
