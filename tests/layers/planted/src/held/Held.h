/*
 * Declares heldRing for callers such as top's sum.
 */
#pragma once
int heldRing();
